#!/usr/bin/python3
"""Large drawings of block inserts for the insert benchmarks, written by ezdxf.

  insert_drawings.py lines40 N PATH [DEPTH]  N inserts of a block of 40 lines
  insert_drawings.py plain N PATH [DEPTH]    N inserts of a block of a LINE and a CIRCLE
  insert_drawings.py empty PATH              a drawing with nothing in it

With DEPTH, the drawing also holds one insert of a tree of blocks DEPTH deep,
each holding two inserts of the block below (2^DEPTH lines), beside the rest.
The inserts lie on a square grid, a cell of 4 x 4 for each.
"""

import math
import sys

import ezdxf


def lines40(block):
    # A star of 20 spokes and the 20 sides of the polygon around it.
    corners = [(1.5 + 1.4 * math.cos(k * math.pi / 10), 1.5 + 1.4 * math.sin(k * math.pi / 10))
               for k in range(20)]
    for k in range(20):
        block.add_line((1.5, 1.5), corners[k])
        block.add_line(corners[k], corners[(k + 1) % 20])


def plain(block):
    block.add_line((0, 0), (1, 0))
    block.add_circle((0.5, 0.5), 0.4)


def tree(doc, depth):
    bottom = doc.blocks.new("T0")
    bottom.add_line((0, 0), (1, 1))
    for k in range(1, depth + 1):
        block = doc.blocks.new("T%d" % k)
        block.add_blockref("T%d" % (k - 1), (0, 0))
        block.add_blockref("T%d" % (k - 1), (1, 0))
    return "T%d" % depth


def write(kind, count, path, depth):
    doc = ezdxf.new("R2000")
    modelspace = doc.modelspace()
    if kind != "empty":
        block = doc.blocks.new("B")
        (lines40 if kind == "lines40" else plain)(block)
        side = int(math.ceil(math.sqrt(count)))
        for i in range(count):
            modelspace.add_blockref("B", (4 * (i % side), 4 * (i // side)))
    if depth:
        modelspace.add_blockref(tree(doc, depth), (-10, -10))
    doc.saveas(path)


if __name__ == "__main__":
    if sys.argv[1] == "empty":
        write("empty", 0, sys.argv[2], 0)
    else:
        write(sys.argv[1], int(sys.argv[2]), sys.argv[3], int(sys.argv[4]) if len(sys.argv) > 4 else 0)
