#!/usr/bin/env python3
"""Writes the named test shapes as DXF R12 (ASCII) files next to this script.

Run it again after changing a shape; the files are kept in the repository.
"""
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))


def group(code, value):
    if isinstance(value, float):
        value = f"{value:.10g}"
    return f"{code:>3}\n{value}\n"


def header():
    return "".join([group(0, "SECTION"), group(2, "HEADER"), group(9, "$ACADVER"), group(1, "AC1009"),
                    group(0, "ENDSEC"), group(0, "SECTION"), group(2, "ENTITIES")])


def footer():
    return group(0, "ENDSEC") + group(0, "EOF")


def polyline(vertices, layer="0"):
    """A closed POLYLINE through (x, y, bulge) vertices."""
    out = [group(0, "POLYLINE"), group(8, layer), group(66, 1), group(10, 0.0), group(20, 0.0), group(30, 0.0),
           group(70, 1)]
    for x, y, bulge in vertices:
        out += [group(0, "VERTEX"), group(8, layer), group(10, float(x)), group(20, float(y)), group(30, 0.0)]
        if bulge:
            out.append(group(42, float(bulge)))
    out += [group(0, "SEQEND"), group(8, layer)]
    return "".join(out)


def line(a, b, layer="0"):
    return "".join([group(0, "LINE"), group(8, layer), group(10, float(a[0])), group(20, float(a[1])),
                    group(30, 0.0), group(11, float(b[0])), group(21, float(b[1])), group(31, 0.0)])


def arc(c, r, start, end, layer="0"):
    """Counter-clockwise from start to end degrees."""
    return "".join([group(0, "ARC"), group(8, layer), group(10, float(c[0])), group(20, float(c[1])),
                    group(30, 0.0), group(40, float(r)), group(50, float(start)), group(51, float(end))])


def circle_vertices(cx, cy, r):
    return [(cx + r, cy, 1.0), (cx - r, cy, 1.0)]


def square_with_hole():
    return polyline([(0, 0, 0), (60, 0, 0), (60, 60, 0), (0, 60, 0)]) + polyline(circle_vertices(30, 30, 12))


def airfoil(chord=120.0, thickness=0.12, n=40):
    def half(x):
        return 5 * thickness * (0.2969 * math.sqrt(x) - 0.1260 * x - 0.3516 * x ** 2 + 0.2843 * x ** 3
                                - 0.1036 * x ** 4)
    pts = []
    for i in range(n):
        x = 0.5 * (1 + math.cos(math.pi * i / n))
        pts.append((chord * x, chord * half(x), 0))
    for i in range(n):
        x = 0.5 * (1 - math.cos(math.pi * i / n))
        pts.append((chord * x, -chord * half(x), 0))
    return polyline(pts)


def wavy_ring(n=90):
    outer = []
    for k in range(n):
        a = 2 * math.pi * k / n
        r = 50 + 5 * math.sin(6 * a)
        outer.append((r * math.cos(a), r * math.sin(a), 0.05 if k % 2 else -0.05))
    return polyline(outer) + polyline(circle_vertices(0, 0, 20))


def traced_outline(n=300):
    # A dense outline as a tracer gives it: small steps with a little noise.
    rnd = random.Random(7)
    pts = []
    for k in range(n):
        a = 2 * math.pi * k / n
        r = 40 + 6 * math.sin(3 * a) + 2 * math.sin(11 * a) + rnd.uniform(-0.05, 0.05)
        pts.append((round(r * math.cos(a), 3), round(r * math.sin(a), 3), 0))
    return polyline(pts)


def arcs_and_lines():
    # A rounded rectangle and a slot, of loose LINE and ARC entities.
    w, h, r = 80.0, 40.0, 8.0
    out = [line((r, 0), (w - r, 0)), arc((w - r, r), r, 270, 360), line((w, r), (w, h - r)),
           arc((w - r, h - r), r, 0, 90), line((w - r, h), (r, h)), arc((r, h - r), r, 90, 180),
           line((0, h - r), (0, r)), arc((r, r), r, 180, 270)]
    out += [line((20, 15), (60, 15)), arc((60, 20), 5, 270, 90), line((60, 25), (20, 25)), arc((20, 20), 5, 90, 270)]
    return "".join(out)


SHAPES = {"square_with_hole": square_with_hole, "airfoil": airfoil, "wavy_ring": wavy_ring,
          "traced_outline": traced_outline, "arcs_and_lines": arcs_and_lines}

if __name__ == "__main__":
    for name, make in SHAPES.items():
        with open(os.path.join(HERE, name + ".dxf"), "w", newline="\r\n") as f:
            f.write(header() + make() + footer())
