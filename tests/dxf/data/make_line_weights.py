#!/usr/bin/python3
"""Writes line_weights.dxf: lines of every kind of DXF line weight (widths,
by layer, by block, the default) on a layer with a weight of its own, and a
dimension whose style gives its lines weights, as ezdxf writes them
(DXF R2000)."""

import os
import sys

import ezdxf

doc = ezdxf.new("R2000")
doc.layers.add("Thick", lineweight=35)
style = doc.dimstyles.new("Weights")
style.dxf.dimlwd = 50
style.dxf.dimlwe = 18

msp = doc.modelspace()
for i, weight in enumerate((-1, 0, 9, 13, 25, 53, 211, -2, -3)):
    msp.add_line((0, i), (10, i), dxfattribs={"layer": "Thick", "lineweight": weight})
msp.add_linear_dim(base=(5, 20), p1=(0, 15), p2=(10, 15), dimstyle="Weights").render()

doc.saveas(os.path.join(os.path.dirname(os.path.abspath(sys.argv[0])), "line_weights.dxf"))
