#!/usr/bin/env python3
"""Reads a DXF file with ezdxf and prints what it holds, one item a line, for
the tests to compare with the drawing of a script:

    audit ERRORS FIXES
    long LINE LENGTH
    extent XMIN YMIN XMAX YMAX
    view CX CY HEIGHT ASPECT DX DY DZ TX TY TZ TWIST LLX LLY URX URY
    style NAME FONT
    layer NAME COLOUR
    line LAYER X1 Y1 X2 Y2 [COLOUR]   (the colour only where not BYLAYER)
    text LAYER STYLE X Y HEIGHT HALIGN VALIGN ALIGNX ALIGNY TEXT
    polyline LAYER X Y X Y ...
    other TYPE

Numbers are Python's repr of the doubles ezdxf read; TEXT is the text with
its caret forms (^ for a caret) and its \\U+XXXX forms decoded, as the
readers of DXF show it. "long" names each line of the file that is longer
than the 255 characters AutoCAD reads; "view" is the *ACTIVE viewport (its
centre, height, aspect, direction, target, twist and corners). Exits 2 when
ezdxf can not read the file.
"""
import sys

import ezdxf
from ezdxf.tools.text import caret_decode


def main():
    with open(sys.argv[1], "rb") as raw:
        for number, line in enumerate(raw.read().split(b"\n"), 1):
            if len(line.rstrip(b"\r")) > 255:
                print("long", number, len(line))
    try:
        doc = ezdxf.readfile(sys.argv[1])
    except (IOError, ezdxf.DXFStructureError) as error:
        print("unreadable:", error)
        return 2
    auditor = doc.audit()
    print("audit", len(auditor.errors), len(auditor.fixes))
    for error in auditor.errors:
        print("error", error)
    low, high = doc.header.get("$EXTMIN"), doc.header.get("$EXTMAX")
    print("extent", repr(low[0]), repr(low[1]), repr(high[0]), repr(high[1]))
    for vport in doc.viewports:
        if vport.dxf.name.upper() != "*ACTIVE":
            continue
        d = vport.dxf
        print("view", *(repr(v) for v in (
            d.center[0], d.center[1], d.height, d.aspect_ratio,
            d.direction[0], d.direction[1], d.direction[2],
            d.target[0], d.target[1], d.target[2], d.view_twist,
            d.lower_left[0], d.lower_left[1], d.upper_right[0], d.upper_right[1])))
    for layer in doc.layers:
        print("layer", layer.dxf.name, layer.dxf.color)
    for style in doc.styles:
        print("style", style.dxf.name, style.dxf.font)
    for e in doc.modelspace():
        kind = e.dxftype()
        if kind == "LINE":
            s, t = e.dxf.start, e.dxf.end
            colour = [] if e.dxf.color == 256 else [e.dxf.color]
            print("line", e.dxf.layer, repr(s.x), repr(s.y), repr(t.x), repr(t.y), *colour)
        elif kind == "TEXT":
            p, a = e.dxf.insert, e.dxf.get("align_point", e.dxf.insert)
            print("text", e.dxf.layer, e.dxf.get("style", "STANDARD"), repr(p.x), repr(p.y), repr(e.dxf.height),
                  e.dxf.halign, e.dxf.valign, repr(a.x), repr(a.y),
                  ezdxf.decode_dxf_unicode(caret_decode(e.dxf.text)))
        elif kind == "POLYLINE":
            numbers = []
            for v in e.points():
                numbers += [repr(v.x), repr(v.y)]
            print("polyline", e.dxf.layer, " ".join(numbers))
        else:
            print("other", kind)
    return 0


if __name__ == "__main__":
    sys.exit(main())
