# Writes drawings of kinds as other readers draw them, with ezdxf (python3-ezdxf), into
# the folder given (this one by default). Run: /usr/bin/python3 kinds-as-drawn.py [folder]
#   arc-dimension.dxf       an arc about (50,50) of radius 30 from 0 to 90 degrees and an arc length
#                           dimension of it 40 from the centre, with its block (*D1), text and
#                           arrows 5 high; the same dimension about (150,50) without a block
#   two-line-attributes.dxf a block B of a circle of radius 20 and a definition TAG whose default
#                           is "DEF1\PDEF2", inserted at (50,50) with the attribute "FIRST\PSECOND"
#                           8 high, its paragraph's top left at (35,60); the definition of the tag
#                           NOTE with a two-line default outside any block, at (150,60)
import os
import sys

import ezdxf
from ezdxf.entities import MText

folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
SIZES = {"dimtxt": 5, "dimasz": 5}


def arc_dimension():
    doc = ezdxf.new("R2018", setup=True)
    msp = doc.modelspace()
    msp.add_arc((50, 50), 30, 0, 90)
    msp.add_arc_dim_3p(base=(50 + 40 * 0.7071, 50 + 40 * 0.7071), center=(50, 50), p1=(80, 50), p2=(50, 80),
                       override=SIZES).render()
    bare = msp.add_arc_dim_3p(base=(150 + 40 * 0.7071, 50 + 40 * 0.7071), center=(150, 50), p1=(180, 50),
                              p2=(150, 80), override=SIZES)
    bare.dimension.dxf.discard("geometry")
    doc.saveas(os.path.join(folder, "arc-dimension.dxf"))


def paragraph(text, insert, height, width):
    mtext = MText.new(dxfattribs={"char_height": height, "insert": insert, "width": width})
    mtext.text = text
    return mtext


def two_line_attributes():
    doc = ezdxf.new("R2018", setup=True)
    block = doc.blocks.new("B")
    block.add_circle((0, 0), 20)
    block.add_attdef("TAG", (-15, 10), dxfattribs={"height": 8}).set_mtext(
        paragraph("DEF1\\PDEF2", (-15, 10), 8, 40))
    msp = doc.modelspace()
    reference = msp.add_blockref("B", (50, 50))
    reference.add_attrib("TAG", "FIRST", (35, 60), dxfattribs={"height": 8}).set_mtext(
        paragraph("FIRST\\PSECOND", (35, 60), 8, 60))
    msp.add_attdef("NOTE", (150, 60), dxfattribs={"height": 8}).set_mtext(
        paragraph("ONE\\PTWO", (150, 60), 8, 60))
    doc.saveas(os.path.join(folder, "two-line-attributes.dxf"))


arc_dimension()
two_line_attributes()
