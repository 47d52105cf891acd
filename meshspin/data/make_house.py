#!/usr/bin/env python3
"""Writes meshspin's mesh: a house with a pitched roof, a chimney at the back
right, a porch door at the front left and windows, built from flat faces.

Each face's vertices carry its binormal, the face normal crossed with a
per-face hint direction (the texture-space "u" axis projected on the face);
the shaders colour the house from them. Run from anywhere:
    python3 meshspin/data/make_house.py
"""
import math
import os
import sys

USAGE = """usage: make_house.py
Writes position.txt, binormal.txt and triangles.txt beside this script."""
if sys.argv[1:] in (["-h"], ["--help"]):
    print(USAGE)
    sys.exit(0)
if sys.argv[1:]:
    print(f"make_house.py: takes no arguments\n{USAGE}", file=sys.stderr)
    sys.exit(2)

OUT = os.path.dirname(os.path.abspath(__file__))
DEFAULT_HINT = (1.0, 1.0, 1.0)
CELL = 10.0  # faces are split into cells of about this size

positions, binormals, triangles = [], [], []


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def unit(v):
    length = math.sqrt(sum(x * x for x in v))
    return tuple(x / length for x in v)


def lerp(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def quad(p0, p1, p3, hint=DEFAULT_HINT):
    """The parallelogram p0, p1, p0 + (p1 - p0) + (p3 - p0), p3, counter-clockwise
    seen from outside, split into a grid of cells."""
    u, v = sub(p1, p0), sub(p3, p0)
    normal = unit(cross(u, v))
    binormal = unit(cross(normal, hint))
    nu = max(1, round(math.sqrt(sum(x * x for x in u)) / CELL))
    nv = max(1, round(math.sqrt(sum(x * x for x in v)) / CELL))
    base = len(positions)
    for j in range(nv + 1):
        for i in range(nu + 1):
            positions.append(tuple(p0[k] + u[k] * i / nu + v[k] * j / nv for k in range(3)))
            binormals.append(binormal)
    for j in range(nv):
        for i in range(nu):
            a = base + j * (nu + 1) + i
            b, c, d = a + 1, a + nu + 2, a + nu + 1
            triangles.extend([(a, b, c), (a, c, d)])


def triangle(p0, p1, p2, levels, hint=DEFAULT_HINT):
    """The triangle p0, p1, p2 (counter-clockwise seen from outside), split
    into levels * levels smaller ones."""
    normal = unit(cross(sub(p1, p0), sub(p2, p0)))
    binormal = unit(cross(normal, hint))
    rows = []
    for j in range(levels + 1):
        left, right = lerp(p0, p2, j / levels), lerp(p1, p2, j / levels)
        count = levels - j
        row = []
        for i in range(count + 1):
            row.append(len(positions))
            positions.append(lerp(left, right, i / count) if count else left)
            binormals.append(binormal)
        rows.append(row)
    for j in range(levels):
        for i in range(levels - j):
            triangles.append((rows[j][i], rows[j][i + 1], rows[j + 1][i]))
            if i + 1 < levels - j:
                triangles.append((rows[j][i + 1], rows[j + 1][i + 1], rows[j + 1][i]))


def box(x0, x1, y0, y1, z0, z1, skip=(), hints=None):
    """An axis-aligned box; skip names faces left out (+x, -x, +y, -y, +z, -z)."""
    hints = hints or {}
    faces = {
        "+z": ((x0, y0, z1), (x1, y0, z1), (x0, y1, z1)),
        "-z": ((x1, y0, z0), (x0, y0, z0), (x1, y1, z0)),
        "+x": ((x1, y0, z1), (x1, y0, z0), (x1, y1, z1)),
        "-x": ((x0, y0, z0), (x0, y0, z1), (x0, y1, z0)),
        "+y": ((x0, y1, z1), (x1, y1, z1), (x0, y1, z0)),
        "-y": ((x0, y0, z0), (x1, y0, z0), (x0, y0, z1)),
    }
    for name, (p0, p1, p3) in faces.items():
        if name not in skip:
            quad(p0, p1, p3, hints.get(name, DEFAULT_HINT))


WINDOW = (1.0, -1.0, 0.0)  # pale yellow panes on the front
SIDE_WINDOW = (0.0, 1.0, -1.0)  # pale cyan panes on the right side
DOOR = (-1.0, 0.0, 0.0)  # purple door
ROOF = (0.0, 0.0, 1.0)  # pink roof

# Walls (the roof covers the top).
box(-40, 40, -40, 5, -25, 25, skip=("+y",))
# Roof: two slopes meeting at the ridge (y 30, z 0) and the two gables.
quad((-40, 5, 25), (40, 5, 25), (-40, 30, 0), ROOF)
quad((40, 5, -25), (-40, 5, -25), (40, 30, 0), ROOF)
triangle((40, 5, 25), (40, 5, -25), (40, 30, 0), 4)
triangle((-40, 5, -25), (-40, 5, 25), (-40, 30, 0), 4)
# Chimney on the back slope, right.
box(18, 28, 10, 38, -16, -8, skip=("-y",))
# Porch with its door at the front, left.
box(-28, -8, -40, -12, 25, 31, skip=("-z", "-y"), hints={"+z": DOOR})
# Two front windows on the right and one on the right side.
box(2, 14, -24, -6, 25, 26.5, skip=("-z",), hints={"+z": WINDOW})
box(22, 34, -24, -6, 25, 26.5, skip=("-z",), hints={"+z": WINDOW})
box(40, 41.5, -24, -6, -10, 10, skip=("-x",), hints={"+x": SIDE_WINDOW})


def number(x):
    text = f"{x:.4f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def write_floats(name, vectors):
    with open(os.path.join(OUT, name), "w") as f:
        f.write(f"{3 * len(vectors)}\n")
        for v in vectors:
            f.write(" ".join(number(x) for x in v) + "\n")


write_floats("position.txt", positions)
write_floats("binormal.txt", binormals)
with open(os.path.join(OUT, "triangles.txt"), "w") as f:
    f.write(f"{len(triangles)}\n")
    for t in triangles:
        f.write(" ".join(str(i) for i in t) + "\n")
print(f"{len(positions)} vertices, {len(triangles)} triangles")
