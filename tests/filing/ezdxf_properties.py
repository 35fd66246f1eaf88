#!/usr/bin/python3
# Reads a DXF file with ezdxf, an independent reader, and prints the common properties of every
# entity of its blocks and spaces (polyline vertices included), and the views of its viewport
# table, one line each:
#   ENTITY <dxf name> <layer> <colour> <line type> <line weight>
#   VPORT <name> <height> <aspect ratio>
# or "ERROR <reason>" when the file does not open.
import sys

import ezdxf


def entities(doc):
    for block in doc.blocks:
        for entity in block:
            yield entity
            if entity.dxftype() == "POLYLINE":
                yield from entity.vertices


try:
    doc = ezdxf.readfile(sys.argv[1])
except Exception as error:
    print("ERROR", type(error).__name__, str(error).replace("\n", " "))
    sys.exit(0)
for entity in entities(doc):
    a = entity.dxf
    print("ENTITY", entity.dxftype(), a.get("layer", "0"), a.get("color", 256), a.get("linetype", "BYLAYER"),
          a.get("lineweight", -1))
for vport in doc.viewports:
    print("VPORT", vport.dxf.name, repr(vport.dxf.get("height", 0.0)), repr(vport.dxf.get("aspect_ratio", 0.0)))
sys.stdout.flush()
