#!/usr/bin/python3
"""MTEXTs written by ezdxf and the lines ezdxf reads from them.

  ezdxf_mtext.py make PATH   writes MTEXTs of several paragraphs (rotations,
                             direction vectors, every attachment point, empty
                             paragraphs, seen from below) in the modelspace
                             and in a block under turned, stretched and
                             mirrored inserts; prints the lines of each
  ezdxf_mtext.py texts PATH  prints every TEXT of the file's modelspace,
                             inserts expanded
  ezdxf_mtext.py plain PATH  reads MTEXT contents, one a line in hex of
                             their UTF-8, and prints for each the lines of
                             ezdxf's plain text: their count, then each in
                             hex ("-" for an empty one), or ERROR when ezdxf
                             fails on it

A line is printed "text x y along up height": its baseline's reference
point (left end, centre or right end as the attachment says), the
directions in degrees in which its glyphs advance and stand (a text seen
from below or mirrored has them at other than 90 degrees apart
counter-clockwise) and its capitals' height. An MTEXT's lines are those of ezdxf's
plain text split at paragraphs (its inline codes read by ezdxf's MTEXT
parser, a column break a new line), laid out as ezdxf's drawing add-on
lays them (baselines 5/3 of the height apart times the spacing factor) in
the MTEXT's own UCS; the bottom is taken at the last baseline (the descender
ezdxf adds there is a font's). Empty lines are not printed.
"""

import math
import sys

import ezdxf
from ezdxf.math import Vec3
from ezdxf.tools.text import plain_mtext


def mtext_lines(m):
    cap = m.dxf.char_height
    spacing = cap * 5.0 / 3.0 * m.dxf.get("line_spacing_factor", 1.0)
    lines = m.plain_text(split=True, fast=False)
    n = len(lines)
    vertical = (m.dxf.get("attachment_point", 1) - 1) // 3
    ucs = m.ucs()
    for k, text in enumerate(lines):
        if not text.strip():
            continue
        y = -cap - k * spacing
        if vertical == 1:
            y += (cap + (n - 1) * spacing) / 2.0
        elif vertical == 2:
            y = (n - 1 - k) * spacing
        p = ucs.to_wcs((0, y, 0))
        print(text, p.x, p.y, degrees(ucs.ux), degrees(ucs.uy), cap)


def degrees(v):
    return math.degrees(math.atan2(v.y, v.x))


def add(space, text, insert, attachment, **attribs):
    attribs.update({"insert": insert, "char_height": 2.5, "attachment_point": attachment})
    return space.add_mtext(text, dxfattribs=attribs)


def make(path):
    doc = ezdxf.new("R2010")
    msp = doc.modelspace()
    add(msp, "FIRST\\PSECOND\\PTHIRD", (0, 0), 1)
    add(msp, "ROTA\\PROTB", (40, 0), 5, rotation=30)
    add(msp, "DIRA\\PDIRB", (80, 0), 9, text_direction=(math.cos(0.5), math.sin(0.5), 0))
    # Both given: the direction wins.
    add(msp, "BOTHA\\PBOTHB", (120, 0), 3, rotation=80, text_direction=(0, 1, 0))
    add(msp, "\\PLEADA\\P\\PLEADB", (160, 0), 7)
    # Inline codes: a stroke, a column break, a stack, a special character.
    add(msp, "\\LCODES\\l\\NA\\S1/2;B%%c", (200, 0), 4)
    for a in range(1, 10):
        add(msp, "AT%dA\\PAT%dB\\PAT%dC" % (a, a, a), (30 * a, 60), a, rotation=35 * a,
            line_spacing_factor=1.0 + 0.25 * (a % 3))
    block = doc.blocks.new("M", base_point=(1, 2))
    add(block, "BLKA\\PBLKB\\PBLKC", (5, 3), 4)
    add(block, "UPA\\PUPB", (-4, 6), 8, rotation=90)
    add(block, "BNEGA\\PBNEGB", (2, -5), 3, extrusion=(0, 0, -1))
    # Seen from below: without a rotation, with one, with a direction.
    below = {"extrusion": (0, 0, -1)}
    add(msp, "NEGA\\PNEGB", (0, 120), 1, **below)
    add(msp, "NEGROTA\\PNEGROTB", (40, 120), 5, rotation=30, **below)
    add(msp, "NEGDIRA\\PNEGDIRB", (80, 120), 9, text_direction=(math.cos(0.5), math.sin(0.5), 0), **below)
    inserts = [((0, -60), 2, 2, 40, {}), ((60, -60), 3, 0.5, 25, {}), ((120, -60), -1, 1, 15, {}),
               ((180, -60), 1, -1, 0, {}), ((240, -60), 1, 1, 20, below), ((300, -60), -2, 0.5, 0, {})]
    for place, sx, sy, r, more in inserts:
        msp.add_blockref("M", place, dxfattribs={"xscale": sx, "yscale": sy, "rotation": r, **more})
    doc.saveas(path)
    for e in msp:
        if e.dxftype() == "MTEXT":
            mtext_lines(e)
        elif e.dxftype() == "INSERT":
            for v in e.virtual_entities():
                mtext_lines(v)


def text_line(t):
    halign = t.dxf.get("halign", 0)
    p = t.dxf.insert if halign == 0 and t.dxf.get("valign", 0) == 0 else t.dxf.align_point
    ocs = t.ocs()
    p = ocs.to_wcs(p)
    r = math.radians(t.dxf.rotation)
    flags = t.dxf.get("text_generation_flag", 0)
    along = ocs.to_wcs(Vec3(math.cos(r), math.sin(r), 0)) * (-1 if flags & 2 else 1)
    up = ocs.to_wcs(Vec3(-math.sin(r), math.cos(r), 0)) * (-1 if flags & 4 else 1)
    print(t.dxf.text, p.x, p.y, degrees(along), degrees(up), t.dxf.height)


def texts(path):
    doc = ezdxf.readfile(path)
    for e in doc.modelspace():
        if e.dxftype() == "TEXT":
            text_line(e)
        elif e.dxftype() == "INSERT":
            for v in e.virtual_entities():
                if v.dxftype() == "TEXT":
                    text_line(v)


def plain(path):
    for line in open(path):
        try:
            lines = plain_mtext(bytes.fromhex(line.strip()).decode("utf-8"), split=True)
        except Exception:  # ezdxf's parser fails on a stack ending in a backslash
            print("ERROR")
            continue
        print(len(lines), " ".join(p.encode("utf-8").hex() or "-" for p in lines))


if __name__ == "__main__":
    {"make": make, "texts": texts, "plain": plain}[sys.argv[1]](sys.argv[2])
