# Writes drawings of kinds as other readers draw them, with ezdxf (python3-ezdxf), into
# the folder given (this one by default). Run: /usr/bin/python3 kinds-as-drawn.py [folder]
#   arc-dimension.dxf       an arc about (50,50) of radius 30 from 0 to 90 degrees and an arc length
#                           dimension of it 40 from the centre, with its block (*D1), text and
#                           arrows 5 high; the same dimension about (150,50) without a block
#   two-line-attributes.dxf a block B of a circle of radius 20 and a definition TAG whose default
#                           is "DEF1\PDEF2", inserted at (50,50) with the attribute "FIRST\PSECOND"
#                           8 high, its paragraph's top left at (35,60); the definition of the tag
#                           NOTE with a two-line default outside any block, at (150,60)
#   mpolygons.dxf           a solid polygon (fill colour 5) of the square frame (0,0)-(80,80) about
#                           the hole (20,20)-(60,60), and the same frame at (100,0) under ANSI31
#   jogged-radius.dxf       a circle about (50,50) of radius 40 and its jogged radius dimension, with
#                           its block (the jog from the shown centre (80,20) up to (80,48), across to
#                           (62,62), along the radius to the chord point at 45 degrees, an arrowhead
#                           and "R40"); the same dimension about (150,50) without a block
import os
import sys

import ezdxf
from ezdxf.entities import MText
from ezdxf.math import Vec3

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


def mpolygons():
    doc = ezdxf.new("R2018", setup=True)
    msp = doc.modelspace()
    for x, pattern in ((0, None), (100, "ANSI31")):
        polygon = msp.add_mpolygon(color=7, fill_color=5)
        polygon.paths.add_polyline_path([(x, 0), (x + 80, 0), (x + 80, 80), (x, 80)], is_closed=True)
        polygon.paths.add_polyline_path([(x + 20, 20), (x + 60, 20), (x + 60, 60), (x + 20, 60)], is_closed=True)
        if pattern:
            polygon.set_pattern_fill(pattern, scale=1.0)
    doc.saveas(os.path.join(folder, "mpolygons.dxf"))


def jogged_radius():
    doc = ezdxf.new("R2018", setup=True)
    msp = doc.modelspace()
    for x, with_block in ((0, True), (100, False)):
        centre = Vec3(x + 50, 50)
        chord, shown_centre, jog, bend = centre + Vec3(28.28427, 28.28427), centre + Vec3(30, -30), \
            centre + Vec3(30, -2), centre + Vec3(12, 12)
        msp.add_circle(centre, 40)
        attribs = {"dimstyle": "Standard", "dimtype": 9 | 32, "defpoint": centre, "chord_point": chord,
                   "override_center": shown_centre, "jog_point": jog}
        if with_block:
            block = doc.blocks.new_anonymous_block("D")
            for start, end in ((shown_centre, jog), (jog, bend), (bend, chord)):
                block.add_line(start, end)
            along, across = (chord - bend).normalize(), Vec3(-0.7071, 0.7071)
            block.add_solid([chord, chord - along * 8 + across * 2, chord - along * 8 - across * 2])
            block.add_mtext("R40", dxfattribs={"char_height": 10, "insert": centre + Vec3(-28, 36)})
            attribs.update(geometry=block.name, text_midpoint=centre + Vec3(-12, 31))
        msp.new_entity("LARGE_RADIAL_DIMENSION", attribs)
    doc.saveas(os.path.join(folder, "jogged-radius.dxf"))


arc_dimension()
two_line_attributes()
mpolygons()
jogged_radius()
