# Writes the drawings of AnnotationKindsEndToEndTest with ezdxf (python3-ezdxf), into the folder
# given (this one by default). Run: /usr/bin/python3 annotation-kinds.py [folder]
#   multileader.dxf     a multileader with "MLEADER TEXT" at (5,0) and its arrow at (-20,-15); a
#                       curved one with a block (a circle) as its content to the right; a
#                       multileader in a block inserted three times at y = -40, one of them
#                       mirrored and one on an off layer
#   table.dxf           a table of 3 rows and 2 columns, 20 by 8 each, from (10,30) down, its
#                       cells "R0C0" ... in the anonymous block *T1, written as another program
#                       writes it (ezdxf writes no tables of its own)
#   true-colour.dxf     on a white layer: a line from (0,0) to (20,0) in orange 255,128,0 (and
#                       ByLayer beside it), a solid from (0,5) to (10,10) in 0,128,255 with index 1,
#                       a block of a ByBlock line inserted in 0,200,0 at (0,20), and a line from
#                       (0,30) to (20,30) on a layer whose colour is 200,0,200
#   mtext-formats.dxf   a paragraph "{\C1;RED} plain" at (0,0) 2.5 high, "\H2x;BIG" at (0,-10),
#                       "\Lunder\l \Oover\o" at (0,-20), "1\S1/2;" at (0,-30) and one of the
#                       colour 0,0,255 by \c at (0,-40)
#   slanted-texts.dxf   the paragraph "\W2;WIDE \Q30;SLANT" 2 high at (-10,15), its last word the
#                       rightmost thing drawn; the text "BACK" 2 high at (-10,-8), twice as wide,
#                       slanted by 30 degrees and backward, the leftmost; a line from (0,0) to
#                       (20,0) and a circle about (5,5) of radius 3 between them
#   tall-paragraph.dxf  the paragraph "Top\PAg\Pjumpy" 2.5 high at (0,10), higher than wide,
#                       tails below its last line
#   attdef.dxf          an attribute definition tagged TAG1 at (0,0) 2.5 high outside any block
#   curved-hatch.dxf    a solid hatch bounded by half an ellipse and a spline, 100 wide
#   header-quirk.dxf    a line from (0,0) to (10,10) in a file whose header ends right after
#                       $HANDSEED and goes on with more variables after the ENDSEC, up to the
#                       next section, as an older writer does
import os
import re
import sys

import ezdxf
from ezdxf.math import Vec2
from ezdxf.render import mleader

folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))


def text_multileader(layout, insert, target, text="MLEADER TEXT"):
    ml = layout.add_multileader_mtext("Standard")
    ml.set_content(text, char_height=2.5, alignment=mleader.TextAlignment.left)
    ml.add_leader_line(mleader.ConnectionSide.left, [Vec2(target)])
    ml.build(insert=Vec2(insert))
    return ml


def multileader():
    doc = ezdxf.new('R2010')
    msp = doc.modelspace()
    text_multileader(msp, (5, 0), (-20, -15))
    mark = doc.blocks.new('MARK')
    mark.add_circle((0, 0), 2)
    ml = msp.add_multileader_block("Standard")
    ml.set_content(name='MARK', scale=1.0)
    ml.add_leader_line(mleader.ConnectionSide.left, [Vec2(50, -15), Vec2(45, -5)])
    ml.build(insert=Vec2(70, 0))
    ml.multileader.dxf.leader_type = 2  # a curve through the vertices
    doc.layers.add('OFF', color=1).off()
    inner = doc.blocks.new('LEADERS')
    text_multileader(inner, (5, 0), (-20, -15), "IN BLOCK")
    msp.add_blockref('LEADERS', (0, -40))
    msp.add_blockref('LEADERS', (-60, -40), dxfattribs={'xscale': -1})
    msp.add_blockref('LEADERS', (80, -40), dxfattribs={'layer': 'OFF'})
    doc.saveas(os.path.join(folder, 'multileader.dxf'))


def table():
    doc = ezdxf.new('R2010')
    msp = doc.modelspace()
    block = doc.blocks.new_anonymous_block('T')
    rows, cols, width, height = 3, 2, 20, 8
    for r in range(rows + 1):
        block.add_line((0, -r * height), (cols * width, -r * height))
    for c in range(cols + 1):
        block.add_line((c * width, 0), (c * width, -rows * height))
    for r in range(rows):
        for c in range(cols):
            block.add_mtext(f"R{r}C{c}", dxfattribs={
                'insert': (c * width + width / 2, -r * height - height / 2), 'char_height': 2.5,
                'attachment_point': 5})
    # ezdxf writes no tables: an insert of the block stands in for the table and becomes one in
    # the text of the file, with the table's section of rows and columns after its placement.
    msp.add_blockref(block.name, (10, 30))
    path = os.path.join(folder, 'table.dxf')
    doc.saveas(path)
    with open(path) as f:
        text = f.read()
    block_record = doc.block_records.get(block.name).dxf.handle
    table_part = (f"100\nAcDbTable\n280\n0\n343\n{block_record}\n11\n1.0\n21\n0.0\n31\n0.0\n"
                  f"90\n22\n91\n{rows}\n92\n{cols}\n93\n0\n94\n0\n95\n0\n96\n0\n"
                  + "".join(f"141\n{height}\n" for _ in range(rows))
                  + "".join(f"142\n{width}\n" for _ in range(cols)))
    insert = re.compile(r"(  0\nINSERT\n(?:(?!  0\n).*\n)*?100\nAcDbBlockReference\n(?:(?!  0\n).*\n)*?)(?=  0\n)")
    match = insert.search(text)
    entity = match.group(1).replace("INSERT\n", "ACAD_TABLE\n", 1)
    text = text[:match.start()] + entity + table_part + text[match.end():]
    with open(path, 'w') as f:
        f.write(text)


def true_colour():
    doc = ezdxf.new('R2010')
    msp = doc.modelspace()
    line = msp.add_line((0, 0), (20, 0))
    line.rgb = (255, 128, 0)
    solid = msp.add_solid([(0, 5), (10, 5), (0, 10), (10, 10)], dxfattribs={'color': 1})
    solid.rgb = (0, 128, 255)
    block = doc.blocks.new('BYBLOCK')
    block.add_line((0, 0), (20, 0), dxfattribs={'color': 0})
    insert = msp.add_blockref('BYBLOCK', (0, 20))
    insert.rgb = (0, 200, 0)
    layer = doc.layers.add('VIOLET', color=6)
    layer.rgb = (200, 0, 200)
    msp.add_line((0, 30), (20, 30), dxfattribs={'layer': 'VIOLET'})
    doc.saveas(os.path.join(folder, 'true-colour.dxf'))


def mtext_formats():
    doc = ezdxf.new('R2010')
    msp = doc.modelspace()
    for y, text in [(0, "{\\C1;RED} plain"), (-10, "\\H2x;BIG"), (-20, "\\Lunder\\l \\Oover\\o"),
                    (-30, "1\\S1/2;"), (-40, "{\\c16711680;BLUE}")]:
        msp.add_mtext(text, dxfattribs={'insert': (0, y), 'char_height': 2.5})
    doc.saveas(os.path.join(folder, 'mtext-formats.dxf'))


def slanted_texts():
    doc = ezdxf.new('R2010')
    msp = doc.modelspace()
    msp.add_mtext("\\W2;WIDE \\Q30;SLANT", dxfattribs={'insert': (-10, 15), 'char_height': 2})
    msp.add_text("BACK", dxfattribs={'insert': (-10, -8), 'height': 2, 'width': 2, 'oblique': 30,
                                     'text_generation_flag': 2})
    msp.add_line((0, 0), (20, 0))
    msp.add_circle((5, 5), 3)
    doc.saveas(os.path.join(folder, 'slanted-texts.dxf'))


def tall_paragraph():
    doc = ezdxf.new('R2010')
    doc.modelspace().add_mtext("Top\\PAg\\Pjumpy", dxfattribs={'insert': (0, 10), 'char_height': 2.5})
    doc.saveas(os.path.join(folder, 'tall-paragraph.dxf'))


def attdef():
    doc = ezdxf.new('R2010')
    doc.modelspace().add_attdef('TAG1', (0, 0), dxfattribs={'height': 2.5, 'prompt': 'Value?'})
    doc.saveas(os.path.join(folder, 'attdef.dxf'))


def curved_hatch():
    doc = ezdxf.new('R2010')
    hatch = doc.modelspace().add_hatch(color=7)
    path = hatch.paths.add_edge_path()
    # The upper half of an ellipse 100 wide and 60 high, closed by a spline below.
    path.add_ellipse((50, 0), major_axis=(50, 0), ratio=0.6, start_angle=0, end_angle=180)
    path.add_spline(control_points=[(0, 0), (30, -40), (70, -40), (100, 0)],
                    knot_values=[0, 0, 0, 0, 1, 1, 1, 1], degree=3)
    doc.saveas(os.path.join(folder, 'curved-hatch.dxf'))


def header_quirk():
    doc = ezdxf.new('R2000')
    doc.modelspace().add_line((0, 0), (10, 10))
    path = os.path.join(folder, 'header-quirk.dxf')
    doc.saveas(path)
    with open(path) as f:
        text = f.read()
    # The header ends right after $HANDSEED's value, and the variables that followed it go on
    # after that ENDSEC, up to the next section.
    seed = re.search(r"  9\n\$HANDSEED\n  5\n[0-9A-Fa-f]+\n", text)
    end = text.index("  0\nENDSEC\n", seed.end())
    text = text[:seed.end()] + "  0\nENDSEC\n" + text[seed.end():end] + text[end + len("  0\nENDSEC\n"):]
    with open(path, 'w') as f:
        f.write(text)


multileader()
table()
true_colour()
mtext_formats()
slanted_texts()
tall_paragraph()
attdef()
curved_hatch()
header_quirk()
