#!/usr/bin/env python3
"""bmp_to_png.py: a saved frame becomes a PNG; a missing, unreadable or short
BMP is reported in one line with a non-zero status, never a traceback.
    bmp_to_png_test.py path/to/bmp_to_png.py"""
import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

if sys.argv[1:] in (["-h"], ["--help"]):
    print(f"usage: bmp_to_png_test.py TOOL\n{__doc__}")
    sys.exit(0)
if len(sys.argv) != 2 or sys.argv[1].startswith("-"):
    print(f"bmp_to_png_test.py: one argument, the tool's path\nusage: bmp_to_png_test.py TOOL",
          file=sys.stderr)
    sys.exit(2)
tool = sys.argv[1]


def bmp(pixels, claimed_width=2):
    """A one-row, 32-bit BMP as meshspin writes it (blue, green, red, alpha)."""
    info = struct.pack("<IiiHHIIiiII", 40, claimed_width, 1, 1, 32, 0, len(pixels), 0, 0, 0, 0)
    return b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54) + info + pixels


def convert(source, target):
    return subprocess.run([sys.executable, tool, str(source), str(target)],
                          capture_output=True, text=True)


failures = []
with tempfile.TemporaryDirectory() as d:
    d = Path(d)
    (d / "frame.bmp").write_bytes(bmp(bytes([1, 2, 3, 0, 4, 5, 6, 0])))
    r = convert(d / "frame.bmp", d / "frame.png")
    if r.returncode != 0 or r.stderr:
        failures.append(f"a whole frame was not converted: {r.stderr}")
    else:
        png = (d / "frame.png").read_bytes()
        idat = png.index(b"IDAT")
        size = struct.unpack(">I", png[idat - 4:idat])[0]
        rows = zlib.decompress(png[idat + 4:idat + 4 + size])
        if not png.startswith(b"\x89PNG\r\n\x1a\n") or rows != bytes([0, 3, 2, 1, 6, 5, 4]):
            failures.append(f"wrong PNG: {png!r}")

    (d / "short.bmp").write_bytes(bmp(bytes([1, 2, 3, 0])))
    (d / "folder").mkdir()
    for source in (d / "missing.bmp", d / "folder", d / "short.bmp"):
        r = convert(source, d / "out.png")
        lines = r.stderr.splitlines()
        if r.returncode == 0 or len(lines) != 1 or not lines[0].startswith(f"{source}: "):
            failures.append(f"{source.name}: status {r.returncode}, standard error:\n{r.stderr}")

for f in failures:
    print("FAILED:", f)
sys.exit(1 if failures else 0)
