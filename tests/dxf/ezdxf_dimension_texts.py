#!/usr/bin/python3
"""Linear dimensions as ezdxf renders them, for each linear scale factor
(DIMLFAC), zero suppression (DIMZIN) and number of decimals (DIMDEC) of a
table.

Writes the DXF file named on the command line: for every case two lines (600
and 1.3 units long), each measured by a dimension in a style of its own that
holds the case ("Z<n>") and by one in "Standard" that overrides it (the
entity's DSTYLE data). Prints one line per dimension in the file's order:
the case, the length, "style" or "override", and the text ezdxf put in the
dimension's block.
"""

import sys

import ezdxf

SCALES = (1.0, 100.0, 0.5)
ZEROS = (0, 8, 12)
DECIMALS = (2, 0)
LENGTHS = (600.0, 1.3)


def main(path):
    doc = ezdxf.new("R2010", setup=True)
    msp = doc.modelspace()
    y = 0.0
    case = 0
    for lfac in SCALES:
        for zin in ZEROS:
            for dec in DECIMALS:
                # A point for the decimal separator, which ezdxf's
                # "Standard" leaves to its default (a comma).
                values = {"dimlfac": lfac, "dimzin": zin, "dimdec": dec, "dimdsep": 46}
                style = doc.dimstyles.duplicate_entry("Standard", "Z%d" % case)
                for name, value in values.items():
                    style.dxf.set(name, value)
                for length in LENGTHS:
                    msp.add_line((0, y), (length, y))
                    for via, above in (("style", 5.0), ("override", 10.0)):
                        msp.add_linear_dim(
                            base=(0, y + above), p1=(0, y), p2=(length, y),
                            dimstyle="Z%d" % case if via == "style" else "Standard",
                            override=None if via == "style" else values).render()
                    y += 20.0
                case += 1
    doc.saveas(path)
    for dim in msp.query("DIMENSION"):
        get = dim.override().get
        block = doc.blocks.get(dim.dxf.geometry)
        texts = [e.plain_text() if e.dxftype() == "MTEXT" else e.dxf.text
                 for e in block if e.dxftype() in ("MTEXT", "TEXT")]
        length = abs(dim.dxf.defpoint3[0] - dim.dxf.defpoint2[0])
        via = "override" if dim.dxf.dimstyle == "Standard" else "style"
        print("lfac=%g zin=%d dec=%d length=%g %s\t%s" % (
            get("dimlfac"), get("dimzin"), get("dimdec"), length, via, "|".join(texts)))

if __name__ == "__main__":
    main(sys.argv[1])
