#!/usr/bin/python3
"""Writes the R12 fixtures of the kernel's DXF reader with ezdxf (Debian's
python3-ezdxf), in ASCII and in binary. Run it from anywhere to remake them;
the tests read the files only."""

import math
import os

import ezdxf
from ezdxf.math import BSpline

HERE = os.path.dirname(os.path.abspath(__file__))


def spline_fit_polyline(msp, frame, order, closed, layer):
    """A spline-fit POLYLINE: frame control points (flag 16) and a few fitted
    points (flag 8) computed by ezdxf's own B-spline."""
    flags = 4 | (1 if closed else 0)
    poly = msp.add_polyline2d([], dxfattribs={"layer": layer, "flags": flags,
                                               "smooth_type": 5 if order == 3 else 6})
    poly.append_vertices(frame, dxfattribs={"flags": 16})
    if not closed:
        spline = BSpline(frame, order=order)
        poly.append_vertices([(p.x, p.y) for p in spline.approximate(8)], dxfattribs={"flags": 8})
    return poly


def build():
    doc = ezdxf.new("R12")
    doc.appids.new("TAVROTEST")
    doc.layers.new("CLAMPS")
    msp = doc.modelspace()

    msp.add_line((0, 0), (10, 5), dxfattribs={"layer": "0", "color": 1})
    msp.add_circle((3, 4), 2.5, dxfattribs={"layer": "CLAMPS"})
    msp.add_arc((1, 1), 2, 350, 10, dxfattribs={"layer": "0"})
    msp.add_arc((-5, 2), 1.5, 30, 120, dxfattribs={"layer": "clamps", "color": 3})

    # Open polyline with bulges: a half circle from (10, 0) to (10, 10).
    msp.add_polyline2d([(0, 0, 0, 0, 0), (10, 0, 0, 0, 1), (10, 10, 0, 0, 0), (0, 10, 0, 0, 0)],
                       format="xyseb", dxfattribs={"layer": "0"})
    # Closed polyline of three vertices, every segment bulged.
    closed = msp.add_polyline2d([(0, 0, 0, 0, 0.5), (4, 0, 0, 0, -0.25), (2, 3, 0, 0, 0.1)],
                                format="xyseb", dxfattribs={"layer": "0"})
    closed.close(True)

    spline_fit_polyline(msp, [(0, 0), (1, 2), (3, 2), (4, 0), (6, 1)], 4, False, "0")
    spline_fit_polyline(msp, [(0, 0), (2, 0), (2, 2), (0, 2)], 3, True, "0")

    msp.add_3dface([(0, 0, 1), (1, 0, 1), (1, 1, 1)], dxfattribs={"layer": "0"})
    msp.add_3dface([(0, 0, 0), (2, 0, 0), (2, 2, 0), (0, 3, 0)], dxfattribs={"layer": "0"})
    msp.add_solid([(0, 0), (4, 0), (0, 4), (4, 4)], dxfattribs={"layer": "0"})
    msp.add_trace([(0, 0), (1, 0), (0, 1), (1, 1)], dxfattribs={"layer": "0"})
    msp.add_point((7, 7), dxfattribs={"layer": "0"})
    msp.add_text("hello", dxfattribs={"layer": "0", "insert": (1, 2), "height": 2.5})

    # Extended data on a line and on a polyline: the polyline keeps its vertices.
    line = msp.add_line((20, 0), (30, 0), dxfattribs={"layer": "0"})
    line.set_xdata("TAVROTEST", [(1000, "a line"), (1040, 2.5), (1070, 7)])
    poly = msp.add_polyline2d([(20, 20), (30, 20), (30, 30)], dxfattribs={"layer": "0"})
    poly.set_xdata("TAVROTEST", [(1000, "a polyline"), (1010, (1, 2, 3))])

    block = doc.blocks.new("MARK")
    block.add_circle((0, 0), 1)
    block.add_line((-1, 0), (1, 0))
    block.add_attdef("TAG", (0, -2), dxfattribs={"height": 0.5})
    other = doc.blocks.new("CROSS")
    other.add_line((-1, -1), (1, 1))
    other.add_line((-1, 1), (1, -1))

    ref = msp.add_blockref("MARK", (50, 50))
    ref.add_attrib("TAG", "first", (50, 48))
    msp.add_blockref("CROSS", (60, 60))
    msp.add_line((70, 70), (80, 80), dxfattribs={"layer": "0"})
    return doc


def main():
    doc = build()
    doc.saveas(os.path.join(HERE, "ezdxf_r12.dxf"))
    doc.saveas(os.path.join(HERE, "ezdxf_r12_binary.dxf"), fmt="bin")


if __name__ == "__main__":
    main()
