#!/usr/bin/python3
"""Per-kind entity counts of DXF files as ezdxf reads them.

For each file named on the command line (or one per line on standard input)
prints one line: the path, a tab, then KIND=COUNT pairs separated by blanks
for the entities of the ENTITIES section and of every block together, or
"ERROR <message>" when ezdxf rejects the file.
"""

import collections
import sys

import ezdxf

KINDS = ("LINE", "POINT", "CIRCLE", "ELLIPSE", "TEXT", "MTEXT", "ARC", "SOLID", "INSERT", "POLYLINE",
         "LWPOLYLINE", "3DFACE", "SPLINE", "LEADER", "DIMENSION")


def counts(path):
    doc = ezdxf.readfile(path)
    found = collections.Counter()
    for block in doc.blocks:
        for entity in block:
            kind = entity.dxftype()
            if kind in KINDS:
                found[kind] += 1
    return found


def main(paths):
    for path in paths:
        try:
            found = counts(path)
            print(path + "\t" + " ".join(f"{k}={found[k]}" for k in KINDS if found[k]))
        except Exception as error:  # ezdxf rejects the file
            message = str(error).replace("\n", " ").replace("\t", " ")
            print(path + "\tERROR " + type(error).__name__ + ": " + message)
        sys.stdout.flush()


if __name__ == "__main__":
    main(sys.argv[1:] if len(sys.argv) > 1 else [line.rstrip("\n") for line in sys.stdin if line.strip()])
