#!/usr/bin/env python3
"""Converts meshspin's saved frame (a 32-bit BMP, bottom row first) to PNG,
with the standard library only:
    python3 meshspin/tools/bmp_to_png.py build/meshspin/run/meshspin_result.bmp frame.png
The alpha byte is dropped: the clear colour has alpha 0 and would show as
transparent."""
import struct
import sys
import zlib


def read_bmp(path):
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        sys.exit(f"{path}: cannot read: {e.strerror}")
    if len(data) < 54 or data[:2] != b"BM":
        sys.exit(f"{path}: not a BMP file")
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    if bits != 32:
        sys.exit(f"{path}: {bits} bits per pixel, expected 32")
    if width <= 0 or height == 0 or offset + width * abs(height) * 4 > len(data):
        sys.exit(f"{path}: does not hold the {width} x {abs(height)} pixels it claims")
    rows = []
    for r in range(abs(height)):
        start = offset + r * width * 4
        row = bytearray()
        for i in range(start, start + width * 4, 4):
            b, g, red = data[i], data[i + 1], data[i + 2]
            row += bytes((red, g, b))
        rows.append(bytes(row))
    if height > 0:
        rows.reverse()
    return width, abs(height), rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    raw = b"".join(b"\x00" + row for row in rows)
    try:
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
            f.write(chunk(b"IEND", b""))
    except OSError as e:
        sys.exit(f"{path}: cannot write: {e.strerror}")


USAGE = """usage: bmp_to_png.py FRAME.bmp FRAME.png
Writes meshspin's saved frame FRAME.bmp as the PNG file FRAME.png."""


if __name__ == "__main__":
    args = sys.argv[1:]
    if args in (["-h"], ["--help"]):
        print(USAGE)
        sys.exit(0)
    if len(args) != 2 or any(a.startswith("-") for a in args):
        print(f"bmp_to_png.py: two file names expected\n{USAGE}", file=sys.stderr)
        sys.exit(2)
    write_png(args[1], *read_bmp(args[0]))
