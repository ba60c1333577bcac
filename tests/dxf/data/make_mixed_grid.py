#!/usr/bin/python3
"""Writes mixed_grid.dxf: a grid of many entities of the common kinds, texts
of every alignment and rotation, and inserts of blocks that hold texts and
inserts of other blocks, scaled, rotated and mirrored (DXF R2000)."""

import os
import sys

import ezdxf
from ezdxf.enums import TextEntityAlignment

doc = ezdxf.new("R2000", setup=["linetypes"])
doc.layers.add("Walls", color=1, linetype="DASHED")
doc.layers.add("Notes", color=3)
doc.styles.add("Narrow", font="arial.ttf").dxf.width = 0.6

leaf = doc.blocks.new("LEAF", base_point=(0, 0))
leaf.add_line((0, 0), (2, 0), dxfattribs={"color": 0})
leaf.add_arc((1, 0), 1, 0, 180, dxfattribs={"color": 0})
leaf.add_text("L", dxfattribs={"height": 0.8, "color": 0}).set_placement((1, 0.2), align=TextEntityAlignment.MIDDLE_CENTER)
pair = doc.blocks.new("PAIR", base_point=(0, 0))
pair.add_blockref("LEAF", (0, 0))
pair.add_blockref("LEAF", (3, 0), dxfattribs={"rotation": 90, "color": 0})
pair.add_circle((1.5, 1.5), 0.5, dxfattribs={"layer": "Walls"})
pair.add_text("pair", dxfattribs={"height": 0.5, "style": "Narrow"}).set_placement((0, 2))

msp = doc.modelspace()
aligns = list(TextEntityAlignment)
for i in range(480):
    x, y = (i % 24) * 12.0, (i // 24) * 9.0
    kind = i % 8
    attribs = {"layer": ("0", "Walls", "Notes")[i % 3], "color": (256, 1, 5, 0)[i % 4]}
    if kind == 0:
        msp.add_line((x, y), (x + 9, y + 3), dxfattribs=attribs)
    elif kind == 1:
        msp.add_circle((x + 4, y + 4), 1 + (i % 5) * 0.6, dxfattribs=attribs)
    elif kind == 2:
        msp.add_arc((x + 4, y + 4), 3, i % 360, (i * 7) % 360, dxfattribs=attribs)
    elif kind == 3:
        msp.add_lwpolyline([(x, y, 0.4), (x + 4, y + 2, 0), (x + 8, y, -0.6), (x + 8, y + 6, 0)],
                           format="xyb", close=i % 2 == 0, dxfattribs=attribs)
    elif kind == 4:
        text = msp.add_text("Rib %d" % i, dxfattribs={**attribs, "height": 1 + (i % 3), "rotation": (i * 13) % 360,
                                                       "style": "Narrow" if i % 2 else "Standard"})
        text.set_placement((x + 2, y + 2), (x + 9, y + 4), align=aligns[i % len(aligns)])
    elif kind == 5:
        msp.add_mtext("Spar %d\\Pline two" % i, dxfattribs={**attribs, "char_height": 1.2, "insert": (x, y + 6)})
    elif kind == 6:
        msp.add_blockref("LEAF", (x, y), dxfattribs={**attribs, "xscale": 1 + (i % 3), "rotation": i % 90})
    else:
        msp.add_blockref("PAIR", (x + 1, y + 1),
                         dxfattribs={**attribs, "xscale": -1 if i % 3 == 0 else 1.5, "rotation": (i * 11) % 360})

doc.saveas(os.path.join(os.path.dirname(os.path.abspath(sys.argv[0])), "mixed_grid.dxf"))
