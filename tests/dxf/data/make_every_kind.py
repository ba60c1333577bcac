#!/usr/bin/python3
"""Writes every_kind.dxf: each of the fifteen kinds the reader reads, with
layers, line types, a text style, a dimension style and blocks, as ezdxf
writes them (DXF R2000)."""

import math
import os
import sys

import ezdxf

doc = ezdxf.new("R2000", setup=["linetypes"])
doc.header["$LTSCALE"] = 1.0
doc.layers.add("Walls", color=1, linetype="DASHED")
doc.layers.add("Notes", color=3)
off = doc.layers.add("Off", color=4)
off.off()
frozen = doc.layers.add("Frozen", color=5)
frozen.freeze()
doc.styles.add("Notes", font="arial.ttf").dxf.width = 0.8
dimstyle = doc.dimstyles.new("Mine")
dimstyle.dxf.dimtxt = 3.5
dimstyle.dxf.dimasz = 2.5

part = doc.blocks.new("PART", base_point=(1, 1))
part.add_line((1, 1), (3, 1), dxfattribs={"color": 0})
part.add_circle((2, 2), 1, dxfattribs={"color": 0})

msp = doc.modelspace()
msp.add_line((0, 0), (10, 0), dxfattribs={"layer": "Walls"})
msp.add_point((5, 5), dxfattribs={"layer": "Notes", "color": 2})
msp.add_circle((20, 20), 5, dxfattribs={"lineweight": 50})
msp.add_ellipse((40, 0), major_axis=(10, 0), ratio=0.5, start_param=0, end_param=math.pi)
msp.add_text("Hello %%c 10", dxfattribs={"style": "Notes", "height": 2.5, "layer": "Notes"}).set_pos(
    (0, 30), (10, 30), align="MIDDLE_CENTER")
msp.add_mtext("{\\fArial;first}\\Psecond", dxfattribs={"char_height": 2, "insert": (0, 40)})
msp.add_arc((50, 50), 5, 350, 10)
msp.add_solid([(60, 0), (70, 0), (60, 10), (70, 10)], dxfattribs={"color": 6})
msp.add_blockref("PART", (80, 0), dxfattribs={"color": 1})
msp.add_blockref("PART", (90, 0), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 30})
msp.add_polyline2d([(0, 60), (10, 60), (10, 70)], close=True).vertices[1].dxf.bulge = 0.5
msp.add_lwpolyline([(20, 60, 0, 0, 0.5), (30, 60, 0, 0, 0), (30, 70, 0, 0, 0)], format="xyseb")
msp.add_3dface([(40, 60, 0), (50, 60, 0), (50, 70, 0), (40, 70, 0)])
msp.add_spline(fit_points=[(60, 60), (65, 65), (70, 60), (75, 65)])
msp.add_open_spline([(80, 60), (85, 70), (90, 60), (95, 70)], degree=3)
msp.add_leader([(100, 60), (105, 65), (110, 65)])
msp.add_linear_dim(base=(5, -5), p1=(0, 0), p2=(10, 0), dimstyle="Mine").render()
# A plain linear dimension type, without the flag of a block of its own.
msp.query("DIMENSION")[0].dxf.dimtype = 0
msp.add_line((0, 100), (10, 100), dxfattribs={"layer": "Off"})
msp.add_line((0, 110), (10, 110), dxfattribs={"layer": "Frozen"})

doc.saveas(os.path.join(os.path.dirname(os.path.abspath(sys.argv[0])), "every_kind.dxf"))
