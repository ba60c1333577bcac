#!/usr/bin/python3
"""ezdxf's reading of every DXF file of LibreCAD's installed library, as the
table DxfCorpusTest compares the import with.

  ezdxf_librecad.py [FOLDER [TABLE]]

FOLDER defaults to /usr/share/librecad, TABLE to data/librecad_ezdxf.tsv
beside this script. One line a file, tab separated: its path below FOLDER,
its size and the FNV-1a 64 hash of its bytes (in hex), so that the test
compares only the files the table was made from; then either "ERROR" and
ezdxf's message, or the entities of the ENTITIES section and of every block
as KIND=COUNT pairs separated by blanks, and the extents of the modelspace's
geometry as "minx miny maxx maxy" ("-" when it has none).

The extents are exact: lines, points, circles, arcs (of the span ezdxf's
arc_angle_span_deg gives), ellipses (their extremes found from their axes),
polylines with bulges, solids and leaders, and inserts through ezdxf's
virtual entities; splines by flattening to a billionth of the drawing's
size. Texts, hatches, images and dimensions are left out: their extents are
a font's, a pattern's or a picture's.
"""

import math
import os
import sys

import ezdxf
from ezdxf.math import Vec3, arc_angle_span_deg, bulge_to_arc, ellipse_param_span

FNV_BASIS = 0xCBF29CE484222325
FNV_PRIME = 0x100000001B3


def fnv(data):
    h = FNV_BASIS
    for b in data:
        h = ((h ^ b) * FNV_PRIME) & 0xFFFFFFFFFFFFFFFF
    return h


class Box:
    def __init__(self):
        self.lo = None
        self.hi = None

    def add(self, x, y):
        if self.lo is None:
            self.lo, self.hi = [x, y], [x, y]
            return
        self.lo = [min(self.lo[0], x), min(self.lo[1], y)]
        self.hi = [max(self.hi[0], x), max(self.hi[1], y)]

    def add_arc(self, cx, cy, r, start, span):
        """An arc from start (radians) counter-clockwise by span."""
        self.add(cx + r * math.cos(start), cy + r * math.sin(start))
        self.add(cx + r * math.cos(start + span), cy + r * math.sin(start + span))
        for k in range(-8, 9):
            a = k * math.pi / 2
            if start < a < start + span:
                self.add(cx + r * math.cos(a), cy + r * math.sin(a))

    def add_ellipse(self, c, u, v, start, span):
        """c + u cos t + v sin t for t from start by span."""
        def at(t):
            return c.x + u.x * math.cos(t) + v.x * math.sin(t), c.y + u.y * math.cos(t) + v.y * math.sin(t)

        self.add(*at(start))
        self.add(*at(start + span))
        for t0 in (math.atan2(v.x, u.x), math.atan2(v.y, u.y)):
            for k in range(-6, 7):
                t = t0 + k * math.pi
                if start < t < start + span:
                    self.add(*at(t))


def wcs_arc(e, start_deg, end_deg):
    """An OCS arc's centre and angles in the world, seen from above."""
    ocs = e.ocs()
    c = ocs.to_wcs(e.dxf.center)
    if e.dxf.extrusion.z < 0:
        start_deg, end_deg = 180.0 - end_deg, 180.0 - start_deg
    return c, start_deg, end_deg


def add_bulged(box, points, closed, ocs, below):
    """Vertices (x, y, bulge) in the OCS."""
    n = len(points)
    count = n if closed else n - 1
    for i in range(n):
        p = ocs.to_wcs(Vec3(points[i][0], points[i][1], 0))
        box.add(p.x, p.y)
    for i in range(count):
        x0, y0, b = points[i]
        x1, y1, _ = points[(i + 1) % n]
        if b == 0 or (x0 == x1 and y0 == y1):
            continue
        p0, p1 = ocs.to_wcs(Vec3(x0, y0, 0)), ocs.to_wcs(Vec3(x1, y1, 0))
        if below:
            b = -b
        centre, start, end, r = bulge_to_arc(p0, p1, b)
        box.add_arc(centre.x, centre.y, r, start, (end - start) % math.tau or math.tau)


def add_entity(box, e, splines):
    kind = e.dxftype()
    if kind == "LINE":
        box.add(e.dxf.start.x, e.dxf.start.y)
        box.add(e.dxf.end.x, e.dxf.end.y)
    elif kind == "POINT":
        box.add(e.dxf.location.x, e.dxf.location.y)
    elif kind == "CIRCLE":
        c = e.ocs().to_wcs(e.dxf.center)
        r = abs(e.dxf.radius)
        box.add(c.x - r, c.y - r)
        box.add(c.x + r, c.y + r)
    elif kind == "ARC":
        span = arc_angle_span_deg(e.dxf.start_angle, e.dxf.end_angle)
        if span > 0:
            c, start, _ = wcs_arc(e, e.dxf.start_angle, e.dxf.end_angle)
            box.add_arc(c.x, c.y, abs(e.dxf.radius), math.radians(start), math.radians(span))
    elif kind == "ELLIPSE":
        t = e.construction_tool()
        span = ellipse_param_span(t.start_param, t.end_param)
        box.add_ellipse(t.center, t.major_axis, t.minor_axis, t.start_param, span)
    elif kind == "LWPOLYLINE":
        points = [(x, y, b) for x, y, _, _, b in e.get_points("xyseb")]
        add_bulged(box, points, e.closed, e.ocs(), e.dxf.extrusion.z < 0)
    elif kind == "POLYLINE" and e.is_2d_polyline:
        points = [(v.dxf.location.x, v.dxf.location.y, v.dxf.get("bulge", 0)) for v in e.vertices]
        add_bulged(box, points, e.is_closed, e.ocs(), e.dxf.extrusion.z < 0)
    elif kind == "POLYLINE":
        for v in e.vertices:
            box.add(v.dxf.location.x, v.dxf.location.y)
    elif kind in ("SOLID", "3DFACE"):
        for p in e.wcs_vertices():
            box.add(p.x, p.y)
    elif kind == "LEADER":
        for p in e.vertices:
            box.add(p.x, p.y)
    elif kind == "SPLINE":
        splines.append(e)
    elif kind == "INSERT":
        for v in e.virtual_entities():
            add_entity(box, v, splines)


def extents(doc):
    box = Box()
    splines = []
    for e in doc.modelspace():
        add_entity(box, e, splines)
    if splines:
        # Flattened to a billionth of the size the rest gives (or of the
        # splines' control points when they are all).
        rough = Box()
        for s in splines:
            for p in s.control_points or s.fit_points:
                rough.add(p[0], p[1])
        ref = box if box.lo else rough
        size = max(ref.hi[0] - ref.lo[0], ref.hi[1] - ref.lo[1], 1.0)
        for s in splines:
            for p in s.construction_tool().flattening(size * 1e-9, segments=16):
                box.add(p.x, p.y)
    return box


def reading(path):
    doc = ezdxf.readfile(path)
    counts = {}
    for block in doc.blocks:
        for e in block:
            counts[e.dxftype()] = counts.get(e.dxftype(), 0) + 1
    box = extents(doc)
    pairs = " ".join("%s=%d" % (k, counts[k]) for k in sorted(counts))
    where = "-" if box.lo is None else "%r %r %r %r" % (box.lo[0], box.lo[1], box.hi[0], box.hi[1])
    return pairs + "\t" + where


def main(folder, table):
    paths = []
    for root, _, names in os.walk(folder):
        for name in names:
            if name.lower().endswith(".dxf"):
                paths.append(os.path.join(root, name))
    with open(table, "w") as out:
        for path in sorted(paths):
            data = open(path, "rb").read()
            head = "%s\t%d\t%016x" % (os.path.relpath(path, folder), len(data), fnv(data))
            try:
                out.write(head + "\t" + reading(path) + "\n")
            except Exception as error:  # ezdxf rejects the file
                message = str(error).replace("\n", " ").replace("\t", " ")
                out.write(head + "\tERROR\t" + type(error).__name__ + ": " + message + "\n")


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    main(sys.argv[1] if len(sys.argv) > 1 else "/usr/share/librecad",
         sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "data", "librecad_ezdxf.tsv"))
