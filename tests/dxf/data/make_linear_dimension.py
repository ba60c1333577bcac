#!/usr/bin/python3
"""Writes linear_dimension.dxf: a 40-unit line and the linear dimension of
it, as ezdxf writes and renders them in DXF R2010 with its default
dimension style (the measurement as "<>", the arrows by the style)."""

import os
import sys

import ezdxf

doc = ezdxf.new("R2010")
msp = doc.modelspace()
msp.add_line((0, 0), (40, 0))
msp.add_linear_dim(base=(20, 10), p1=(0, 0), p2=(40, 0)).render()

doc.saveas(os.path.join(os.path.dirname(os.path.abspath(sys.argv[0])), "linear_dimension.dxf"))
