#!/usr/bin/python3
"""Writes ezdxf_style_dimension_r2010.dxf and ezdxf_style_dimension_r12.dxf:
a 4-unit line and its linear dimension in ezdxf's own "EZDXF" dimension
style, as ezdxf writes and renders them: the text placed by the user at the
text point (DIMUPT, R2010 only) and architectural ticks at both ends, named
by the handle of their block record "_ARCHTICK" (R2010) or by the name
"ARCHTICK" (R12)."""

import os
import sys

import ezdxf

here = os.path.dirname(os.path.abspath(sys.argv[0]))
for version in ("R2010", "R12"):
    doc = ezdxf.new(version, setup=True)
    msp = doc.modelspace()
    msp.add_line((0, 0), (4, 0))
    msp.add_linear_dim(base=(2, 1), p1=(0, 0), p2=(4, 0), dimstyle="EZDXF").render()
    doc.saveas(os.path.join(here, "ezdxf_style_dimension_%s.dxf" % version.lower()))
