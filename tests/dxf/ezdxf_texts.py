#!/usr/bin/python3
"""The TEXTs of a DXF file as ezdxf reads them, one line each in the file's
order, fields separated by tabs: the text, the insertion point and the
alignment point (x y), the height, the rotation, the width factor and the
oblique angle, the text generation flags, the horizontal and the vertical
alignment, the style's name and the font of that style as the file's table
gives it. ATTRIBs follow the TEXTs, as "ATTRIB" and the same fields.
"""

import sys

import ezdxf


def fields(doc, text):
    dxf = text.dxf
    style = doc.styles.get(dxf.style) if doc.styles.has_entry(dxf.style) else None
    return [
        dxf.text,
        "%.9g %.9g" % (dxf.insert[0], dxf.insert[1]),
        "%.9g %.9g" % (dxf.align_point[0], dxf.align_point[1]) if dxf.hasattr("align_point") else "-",
        "%.9g" % dxf.height,
        "%.9g" % dxf.rotation,
        "%.9g" % dxf.width,
        "%.9g" % dxf.oblique,
        "%d" % dxf.text_generation_flag,
        "%d" % dxf.halign,
        "%d" % dxf.valign,
        dxf.style,
        style.dxf.font if style is not None else "-",
    ]


def main(path):
    doc = ezdxf.readfile(path)
    msp = doc.modelspace()
    for text in msp.query("TEXT"):
        print("\t".join(fields(doc, text)))
    for insert in msp.query("INSERT"):
        for attrib in insert.attribs:
            print("\t".join(["ATTRIB"] + fields(doc, attrib)))


if __name__ == "__main__":
    main(sys.argv[1])
