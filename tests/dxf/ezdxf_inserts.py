#!/usr/bin/python3
"""Drawings of block inserts written by ezdxf, and what ezdxf expands them to.

  ezdxf_inserts.py plain N PATH   N inserts of a block holding a LINE and a CIRCLE
  ezdxf_inserts.py wide N M PATH  N inserts of a block of M LINEs
  ezdxf_inserts.py nested PATH    60 inserts of a row of 12 cells, each cell of 5
                                  holes (a CIRCLE and two LINEs) and an outline
  ezdxf_inserts.py count PATH     prints the entities the modelspace INSERTs expand
                                  to, nested INSERTs expanded in turn
"""

import sys

import ezdxf


def plain(count, path):
    doc = ezdxf.new("R2000")
    block = doc.blocks.new("B")
    block.add_line((0, 0), (1, 0))
    block.add_circle((0.5, 0.5), 0.4)
    modelspace = doc.modelspace()
    side = int(count**0.5) + 1
    for i in range(count):
        modelspace.add_blockref("B", (2 * (i % side), 2 * (i // side)))
    doc.saveas(path)


def wide(count, lines, path):
    doc = ezdxf.new("R2000")
    block = doc.blocks.new("W")
    for k in range(lines):
        block.add_line((0, 0.01 * k), (1, 0.01 * k))
    modelspace = doc.modelspace()
    side = int(count**0.5) + 1
    for i in range(count):
        modelspace.add_blockref("W", (2 * (i % side), 2 * (i // side)))
    doc.saveas(path)


def nested(path):
    doc = ezdxf.new("R2000")
    hole = doc.blocks.new("HOLE")
    hole.add_circle((0, 0), 1)
    hole.add_line((-1, 0), (1, 0))
    hole.add_line((0, -1), (0, 1))
    cell = doc.blocks.new("CELL")
    cell.add_lwpolyline([(0, 0), (12, 0), (12, 4), (0, 4)], close=True)
    for k in range(5):
        cell.add_blockref("HOLE", (2 + 2 * k, 2))
    row = doc.blocks.new("ROW")
    row.add_line((0, -1), (150, -1))
    for k in range(12):
        row.add_blockref("CELL", (12.5 * k, 0), dxfattribs={"rotation": 0.5 * k})
    modelspace = doc.modelspace()
    for k in range(60):
        modelspace.add_blockref("ROW", (0, 6 * k), dxfattribs={"xscale": 1 + k % 3, "yscale": 1})
    doc.saveas(path)


def expanded(insert):
    found = 0
    for entity in insert.virtual_entities():
        found += expanded(entity) if entity.dxftype() == "INSERT" else 1
    return found


def count(path):
    doc = ezdxf.readfile(path)
    print(sum(expanded(insert) for insert in doc.modelspace().query("INSERT")))


if __name__ == "__main__":
    if sys.argv[1] == "plain":
        plain(int(sys.argv[2]), sys.argv[3])
    elif sys.argv[1] == "wide":
        wide(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4])
    elif sys.argv[1] == "nested":
        nested(sys.argv[2])
    else:
        count(sys.argv[2])
