#!/usr/bin/python3
# Pictures of drawings beside another reader's: ezdxf (Debian's python3-ezdxf) writes a drawing that
# holds one entity of each kind the program draws, and a handful of shapes as real drawings hold
# them, each in a cell of its own; its drawing add-on (with matplotlib) draws the same views the
# program showed, and the lit pixels of each cell are compared.
#
#   ezdxf_pictures.py write FOLDER
#       Writes FOLDER/pictures.dxf and prints one line per view the program is to show and grab:
#       "view <index> <x0>,<y0> <x1>,<y1>", the corners of a window in world units, then
#       "sheet" and the sheet's views the same way.
#   ezdxf_pictures.py kinds FOLDER
#       Prints, for every kind of graphical entity ezdxf writes (from ezdxf's own registry of entity
#       classes), the cells that hold one, each as "<kind>\t<check>\t<cell>" (a cell compared as
#       "none" is one of a kind the program keeps and does not draw); "<kind>\t-\t-" for a kind no
#       cell holds, and "<kind>\tunwritable\t<why>" for one of those that ezdxf cannot write.
#   ezdxf_pictures.py cells view|sheet
#       Prints each cell of model space (view) or of the sheet as "<x>,<y> <kind>", the corner
#       (0, 0) of the cell first.
#   ezdxf_pictures.py compare FOLDER
#       Reads the program's output FOLDER/program-output.txt (its "probe view" reports, one after
#       each zoom, those of the pictures first) and its grabs FOLDER/program-<index>.png; draws each view with ezdxf into
#       FOLDER/ezdxf-<index>.png, over the same window at the same scale, and prints one line per
#       cell: "same <kind> ..." or "differs <kind>: ...", and "loose <kind>: ..." for a cell whose
#       comparison would let a quarter of its shape go missing unseen.
#
# Cells are compared by blocks of pixels: a cell is cut into a grid of blocks and a block is lit
# when one of its pixels differs from the picture's background. Fonts, line weights and curve
# flattening differ between readers, so each lit block of one picture only has to lie within a
# block of a lit block of the other; a cell differs when too few do, when what one draws is much
# wider or higher than what the other does, or when only one of the two draws anything in it. The
# shares are tight enough that a quarter of a shape missing fails: each cell is tried with a
# quarter of ezdxf's picture taken away (an end of a long shape, a sector of a round one). A cell
# that passes only with a defect of ezdxf's excused names the defect.
import math
import re
import sys
from typing import Callable, NamedTuple, Optional

import ezdxf
import numpy as np
from ezdxf.enums import TextEntityAlignment
from ezdxf.math import Vec3

CELL = 100.0
PER_ROW = 3
# Blocks across a cell, and the part of the lit blocks of each picture that must lie beside a lit
# block of the other: of ezdxf's, whatever the cell (a quarter of a shape missing leaves less than
# nine in ten); of the program's, in cells compared as they are.
GRID = 30
COVERED = 0.93
BESIDE = 0.93
# The part of the program's lit blocks that must lie beside ezdxf's in a cell of text: ezdxf draws
# the shape fonts of the drawing's styles in a narrower TrueType face, so the program's letters
# reach past its.
TEXT_BESIDE = 0.75
# The same, in a cell compared by its shape alone.
SHAPE_AGREEMENT = 0.75
# How much wider or higher (in blocks, and one more) what one picture draws in a cell may be: the
# fonts of the two readers differ in width by up to a half.
SPAN_RATIO = 1.6
# The edge of a cell left out of the comparison, in drawing units.
INSET = 5.0
# A pixel whose largest channel differs from the background's by more than this is lit.
LIT = 60

ROUNDED_TURN = 6.28318530718  # 2 pi as older writers save it, 12 digits
EIGHT_DECIMALS_TURN = 6.28318531  # 2 pi as writers that keep 8 decimals save it
# Text and arrows of dimensions large enough to see in a cell; of radius and diameter dimensions,
# which are little besides their text, large enough that a quarter of them is many blocks.
DIMENSION_SIZES = {"dimtxt": 6, "dimasz": 6}
LARGE_DIMENSION_SIZES = {"dimtxt": 12, "dimasz": 8}
# Words enough for three columns of a paragraph text 60 units high.
COLUMN_TEXT = " ".join(f"Word{n}" for n in range(1, 19))
# The point style: a cross of 60 units, large enough that a quarter of it is many blocks.
POINT_MODE, POINT_SIZE = 3, 60


def cell_origin(page, index):
    """The lower left corner of the cell of that index on the page: cells go right along a row,
    rows go down."""
    per_row = page.per_row
    return page.base + Vec3((index % per_row) * CELL, -(index // per_row) * CELL, 0)


def parts_block(doc):
    """A block of curves and a text, for references placed as they are, mirrored and turned."""
    if "PARTS" not in doc.blocks:
        parts = doc.blocks.new("PARTS")
        parts.add_arc((0, 0), 15, 0, 120)
        parts.add_ellipse((10, -15), major_axis=(15, 0), ratio=0.5, start_param=0, end_param=math.pi)
        parts.add_lwpolyline([(-30, -30, 0.6), (0, -30, 0), (0, -20, 0)], format="xyb")
        parts.add_text("Part", dxfattribs={"height": 8}).set_placement((-30, 10))
        parts.add_circle((25, 20), 6)
    return "PARTS"


# How a cell is compared: its shape and size; a text's, whose letters ezdxf draws narrower; its
# shape alone; or only that the program draws something a quarter of the cell across or more. All
# but the first two need the defect of ezdxf's that they excuse. A cell of a kind the program
# keeps and does not draw (the README's list) is the same when neither draws anything (NONE).
SAME, TEXT, SHAPE, DRAWN, NONE = "same", "text", "shape", "drawn", "none"


class Cell(NamedTuple):
    kind: str
    make: Callable  # make(doc, layout, at) draws the cell's entities
    check: str
    excuse: Optional[str]  # the defect of ezdxf's that the check or the reference works round
    # What ezdxf is given in place of make, where its picture of the cell's own entities would be
    # wrong by a defect of its own (the excuse names it); None for make itself.
    reference: Optional[Callable]


def registrar(cells):
    """A decorator that adds the function it decorates to the cells."""
    def cell(kind, check=SAME, excuse=None, reference=None):
        if (check not in (SAME, TEXT, NONE) or reference) and not excuse:
            raise ValueError(f"the cell {kind} needs the defect of ezdxf's it excuses")

        def register(make):
            cells.append(Cell(kind, make, check, excuse, reference))
            return make
        return register
    return cell


class Page(NamedTuple):
    name: str  # what the program's view lines say: "view" for model space, "sheet" for Layout1
    base: Vec3  # the lower left corner of the first cell
    cells: list
    per_row: int


def model_cells():
    """The cells of model space; make(doc, layout, at) gets at(x, y), a point of the cell, whose
    corners are (0, 0) and (100, 100)."""
    cells = []
    cell = registrar(cells)

    @cell("LINE")
    def _(doc, msp, at):
        msp.add_line(at(10, 10), at(90, 80))

    @cell("CIRCLE")
    def _(doc, msp, at):
        msp.add_circle(at(50, 50), 35)

    @cell("ARC")
    def _(doc, msp, at):
        msp.add_arc(at(50, 50), 35, 30, 250)

    @cell("ARC of a whole turn")
    def _(doc, msp, at):
        msp.add_arc(at(50, 50), 35, 0, 360)

    @cell("ELLIPSE arc")
    def _(doc, msp, at):
        msp.add_ellipse(at(50, 50), major_axis=(40, 10), ratio=0.5, start_param=0.5, end_param=5.0)

    @cell("ELLIPSE of a rounded turn")
    def _(doc, msp, at):
        msp.add_ellipse(at(50, 50), major_axis=(40, 0), ratio=0.5, start_param=0, end_param=ROUNDED_TURN)

    @cell("ELLIPSE of a turn of eight decimals")
    def _(doc, msp, at):
        msp.add_ellipse(at(50, 50), major_axis=(40, 0), ratio=0.5, start_param=0, end_param=EIGHT_DECIMALS_TURN)

    @cell("ELLIPSE of a rounded turn from 1")
    def _(doc, msp, at):
        msp.add_ellipse(at(50, 50), major_axis=(30, 30), ratio=0.4, start_param=1.0,
                        end_param=1.0 + ROUNDED_TURN)

    # Ellipses as another program writes them, their ratio above 1: the curve their values
    # describe is that of the ellipse with the axes swapped, each parameter a quarter turn less.
    def ellipse_above_one(major, ratio, start, end):
        def make(doc, msp, at):
            ellipse = msp.add_ellipse(at(50, 50), major_axis=major, ratio=0.5, start_param=start, end_param=end)
            # ezdxf writes no ratio above 1: the file written gets it (make_ratios).
            RATIOS.append((ellipse.dxf.handle, ratio))

        def swapped(doc, msp, at):
            minor = Vec3(-major[1], major[0], 0) * ratio
            msp.add_ellipse(at(50, 50), major_axis=minor, ratio=1 / ratio, start_param=start - math.pi / 2,
                            end_param=end - math.pi / 2)
        return make, swapped

    above_one = "ezdxf draws an ellipse of a ratio above 1 with the ratio cut to 1, a circle of its major axis: " \
                "its picture is of the same curve with the axes swapped"
    for kind, major, ratio, start, end in (("ELLIPSE of a ratio above 1", (-15, -15), 2.0, 0.0, math.tau),
                                           ("ELLIPSE arc of a ratio above 1", (12, 0), 3.5, 0.5, 2.0)):
        make, swapped = ellipse_above_one(major, ratio, start, end)
        cell(kind, excuse=above_one, reference=swapped)(make)

    def point(doc, msp, at):
        msp.add_point(at(50, 50))

    def half_size_point(doc, msp, at):
        doc.header["$PDSIZE"] = POINT_SIZE / 2
        point(doc, msp, at)

    cell("POINT", excuse="ezdxf draws a point's cross twice the point size across (the square and circle "
                         "round it the size): its picture is of a point of half the size",
         reference=half_size_point)(point)

    @cell("LWPOLYLINE with bulges")
    def _(doc, msp, at):
        msp.add_lwpolyline([(*at(10, 30).vec2, -0.5), (*at(90, 30).vec2, 0), (*at(90, 90).vec2, -1),
                            (*at(30, 70).vec2, 0)], format="xyb")

    @cell("LWPOLYLINE wide")
    def _(doc, msp, at):
        msp.add_lwpolyline([at(10, 10).vec2, at(90, 30).vec2, at(50, 90).vec2],
                           dxfattribs={"const_width": 4})

    @cell("POLYLINE 2d")
    def _(doc, msp, at):
        msp.add_polyline2d([at(10, 10), at(50, 90), at(90, 10)])

    @cell("POLYLINE 3d")
    def _(doc, msp, at):
        msp.add_polyline3d([at(10, 10, 0), at(50, 90, 5), at(90, 10, 10)])

    @cell("POLYLINE mesh")
    def _(doc, msp, at):
        mesh = msp.add_polymesh((3, 3))
        for m in range(3):
            for n in range(3):
                mesh.set_mesh_vertex((m, n), at(20 + 30 * m, 20 + 30 * n, (m + n) % 2))

    @cell("POLYLINE faces")
    def _(doc, msp, at):
        msp.add_polyface().append_face([at(10, 10), at(90, 10), at(90, 90), at(10, 90)])

    @cell("MESH")
    def _(doc, msp, at):
        mesh = msp.add_mesh()
        with mesh.edit_data() as data:
            data.vertices = [at(10, 10), at(90, 10), at(90, 90), at(10, 90), at(40, 60, 40)]
            data.faces = [(0, 1, 4), (1, 2, 4), (2, 3, 4), (3, 0, 4)]

    @cell("SPLINE fit")
    def _(doc, msp, at):
        msp.add_spline([at(10, 50), at(35, 85), at(65, 15), at(90, 50)])

    @cell("SPLINE control")
    def _(doc, msp, at):
        msp.add_open_spline([at(10, 10), at(30, 90), at(70, 10), at(90, 90)], degree=3)

    @cell("SOLID")
    def _(doc, msp, at):
        msp.add_solid([at(10, 10), at(90, 10), at(10, 90), at(90, 90)])

    @cell("TRACE")
    def _(doc, msp, at):
        msp.add_trace([at(10, 40), at(90, 40), at(10, 60), at(90, 60)])

    @cell("3DFACE")
    def _(doc, msp, at):
        msp.add_3dface([at(10, 10), at(90, 20), at(80, 90), at(20, 80)])

    @cell("HATCH solid")
    def _(doc, msp, at):
        msp.add_hatch(color=7).paths.add_polyline_path([at(10, 10), at(90, 10), at(50, 90)], is_closed=True)

    @cell("HATCH pattern with arcs")
    def _(doc, msp, at):
        hatch = msp.add_hatch(color=7)
        hatch.set_pattern_fill("ANSI31", scale=1.0)
        edges = hatch.paths.add_edge_path(flags=1)
        edges.add_line(at(10, 10), at(60, 10))
        edges.add_arc(at(60, 40), 30, -90, 90)
        edges.add_line(at(60, 70), at(10, 70))
        edges.add_line(at(10, 70), at(10, 10))

    @cell("HATCH edges of a whole turn")
    def _(doc, msp, at):
        hatch = msp.add_hatch(color=7)
        hatch.paths.add_edge_path(flags=1).add_arc(at(30, 50), 20, 0, 360)
        hatch.paths.add_edge_path(flags=1).add_ellipse(at(72, 50), major_axis=(18, 0), ratio=0.6,
                                                       start_angle=0, end_angle=360)

    def framed_polygon(msp, at):
        """A polygon of a square frame about a square hole."""
        polygon = msp.add_mpolygon(color=7, fill_color=5)
        polygon.paths.add_polyline_path([at(10, 10), at(90, 10), at(90, 90), at(10, 90)], is_closed=True)
        polygon.paths.add_polyline_path([at(30, 30), at(70, 30), at(70, 70), at(30, 70)], is_closed=True)
        return polygon

    @cell("MPOLYGON")
    def _(doc, msp, at):
        framed_polygon(msp, at)

    @cell("MPOLYGON pattern")
    def _(doc, msp, at):
        framed_polygon(msp, at).set_pattern_fill("ANSI31", scale=1.0)

    for align in ("LEFT", "CENTER", "RIGHT", "MIDDLE", "TOP_LEFT", "TOP_CENTER", "TOP_RIGHT",
                  "MIDDLE_LEFT", "MIDDLE_CENTER", "MIDDLE_RIGHT", "BOTTOM_LEFT", "BOTTOM_CENTER",
                  "BOTTOM_RIGHT"):
        def text(doc, msp, at, align=align):
            msp.add_text("Align", dxfattribs={"height": 10}).set_placement(
                at(50, 50), align=TextEntityAlignment[align])
        cell("TEXT " + align.lower(), check=TEXT)(text)

    @cell("TEXT aligned", check=TEXT)
    def _(doc, msp, at):
        msp.add_text("Aligned", dxfattribs={"height": 10}).set_placement(
            at(10, 40), at(90, 60), align=TextEntityAlignment.ALIGNED)

    @cell("TEXT fit", check=TEXT)
    def _(doc, msp, at):
        msp.add_text("Fit", dxfattribs={"height": 10}).set_placement(
            at(10, 40), at(90, 40), align=TextEntityAlignment.FIT)

    # ezdxf draws no oblique angle of a text, so none is given here.
    @cell("TEXT turned and wide", check=TEXT)
    def _(doc, msp, at):
        msp.add_text("Wide", dxfattribs={"height": 10, "rotation": 30, "width": 1.5}).set_placement(at(20, 30))

    for flags, name in ((2, "backward"), (4, "upside down"), (6, "backward and upside down")):
        def text(doc, msp, at, flags=flags):
            msp.add_text("Back", dxfattribs={"height": 16, "text_generation_flag": flags}).set_placement(
                at(50, 50))
        cell("TEXT " + name, check=TEXT)(text)

    @cell("TEXT degree, diameter and plus-minus", check=TEXT)
    def _(doc, msp, at):
        msp.add_text("%%d%%c%%p", dxfattribs={"height": 10}).set_placement(at(10, 50))

    @cell("TEXT underline, overline and percent", check=TEXT)
    def _(doc, msp, at):
        msp.add_text("%%uU%%u%%oO%%o%%%", dxfattribs={"height": 10}).set_placement(at(10, 50))

    @cell("INSERT")
    def _(doc, msp, at):
        msp.add_blockref(parts_block(doc), at(50, 50))

    @cell("INSERT mirrored")
    def _(doc, msp, at):
        msp.add_blockref(parts_block(doc), at(50, 50), dxfattribs={"xscale": -1})

    @cell("INSERT upside down and turned")
    def _(doc, msp, at):
        msp.add_blockref(parts_block(doc), at(50, 50), dxfattribs={"yscale": -1.2, "xscale": 1.2, "rotation": 30})

    @cell("INSERT mirrored of a full ellipse and a whole-turn arc")
    def _(doc, msp, at):
        whole = doc.blocks.new("WHOLE")
        whole.add_ellipse((0, 0), major_axis=(30, 10), ratio=0.4, start_param=0, end_param=math.tau)
        whole.add_arc((20, 20), 12, 0, 360)
        msp.add_blockref("WHOLE", at(50, 50), dxfattribs={"xscale": -1.2, "yscale": 1.2, "rotation": 20})

    def rounded_in_block(doc, msp, at, turn=ROUNDED_TURN):
        doc.blocks.new("ROUNDED").add_ellipse((0, 0), major_axis=(30, 10), ratio=0.4, start_param=0,
                                               end_param=turn)
        msp.add_blockref("ROUNDED", at(50, 50), dxfattribs={"xscale": -1.2, "yscale": 1.2, "rotation": 20})

    cell("INSERT mirrored of a rounded ellipse",
         excuse="ezdxf draws nothing for a full ellipse with a rounded end parameter in a block: its "
                "picture is of the ellipse of an exact turn",
         reference=lambda doc, msp, at: rounded_in_block(doc, msp, at, math.tau))(rounded_in_block)

    @cell("INSERT with an attribute", check=TEXT)
    def _(doc, msp, at):
        tagged = doc.blocks.new("TAGGED")
        tagged.add_circle((0, 0), 20)
        tagged.add_attdef("TAG", (-15, -5), dxfattribs={"height": 8})
        msp.add_blockref("TAGGED", at(50, 50)).add_attrib("TAG", "A1", (at(35, 45)), dxfattribs={"height": 8})

    @cell("INSERT with a two-line attribute", check=TEXT)
    def _(doc, msp, at):
        block = doc.blocks.new("TWO_LINES")
        block.add_circle((0, 0), 30)
        block.add_attdef("TAG", (-25, 10), dxfattribs={"height": 10})
        attribute = msp.add_blockref("TWO_LINES", at(50, 50)).add_attrib("TAG", "FIRST", at(25, 70),
                                                                          dxfattribs={"height": 10})
        attribute.set_mtext(paragraph("FIRST\\PSECOND", at(25, 70), 10, 60))

    # An attribute definition outside a block shows its tag, and ezdxf its default: the two are
    # the same here.
    @cell("ATTDEF", check=TEXT)
    def _(doc, msp, at):
        msp.add_attdef("TAG", at(20, 45), dxfattribs={"height": 12, "text": "TAG"})

    @cell("INSERT of a grid of copies")
    def _(doc, msp, at):
        ring = doc.blocks.new("RING")
        ring.add_circle((0, 0), 12)
        ring.add_line((-12, 0), (12, 0))
        msp.add_blockref("RING", at(28, 28)).grid(size=(2, 2), spacing=(44, 44))

    @cell("DIMENSION linear")
    def _(doc, msp, at):
        msp.add_linear_dim(base=at(50, 70), p1=at(10, 30), p2=at(90, 30)).render()

    @cell("DIMENSION aligned")
    def _(doc, msp, at):
        msp.add_aligned_dim(p1=at(10, 10), p2=at(90, 60), distance=10).render()

    @cell("DIMENSION radius")
    def _(doc, msp, at):
        msp.add_radius_dim(center=at(20, 20), radius=20, angle=45, override=LARGE_DIMENSION_SIZES).render()

    @cell("DIMENSION diameter")
    def _(doc, msp, at):
        msp.add_diameter_dim(center=at(50, 50), radius=30, angle=30, override=LARGE_DIMENSION_SIZES).render()

    @cell("DIMENSION angular")
    def _(doc, msp, at):
        msp.add_angular_dim_2l(base=at(60, 60), line1=(at(10, 10), at(90, 10)),
                               line2=(at(10, 10), at(90, 90))).render()

    @cell("ARC_DIMENSION")
    def _(doc, msp, at):
        msp.add_arc(at(15, 15), 45, 0, 90)
        msp.add_arc_dim_3p(base=at(15 + 60 * 0.7071, 15 + 60 * 0.7071), center=at(15, 15), p1=at(60, 15),
                           p2=at(15, 60), override=DIMENSION_SIZES).render()

    # A jogged radius dimension of a circle of radius 40, with its block as another program writes
    # it: from the shown centre up to the jog, across to the radius, along it to the circle with
    # an arrowhead, and its text.
    @cell("LARGE_RADIAL_DIMENSION", check=TEXT)
    def _(doc, msp, at):
        msp.add_circle(at(50, 50), 40)
        chord, across = at(50 + 40 * 0.7071, 50 + 40 * 0.7071), Vec3(-0.7071, 0.7071, 0)
        shown_centre, jog, bend = at(80, 20), at(80, 48), at(62, 62)
        block = doc.blocks.new_anonymous_block("D")
        for start, end in ((shown_centre, jog), (jog, bend), (bend, chord)):
            block.add_line(start, end)
        along = (chord - bend).normalize()
        block.add_solid([chord, chord - along * 8 + across * 2, chord - along * 8 - across * 2])
        block.add_mtext("R40", dxfattribs={"char_height": 10, "insert": at(22, 86), "attachment_point": 1})
        msp.new_entity("LARGE_RADIAL_DIMENSION", {
            "geometry": block.name, "dimstyle": "Standard", "dimtype": 9 | 32, "defpoint": at(50, 50),
            "text_midpoint": at(38, 81), "chord_point": chord, "override_center": shown_centre, "jog_point": jog})

    @cell("OLE2FRAME", check=DRAWN, excuse="ezdxf fills the frame of an OLE object with one colour in place of "
                                            "the object, which it does not read")
    def _(doc, msp, at):
        from ezdxf.lldxf.tags import Tags
        from ezdxf.lldxf.types import DXFTag, DXFVertex
        frame = msp.new_entity("OLE2FRAME", {})
        frame.acdb_ole2frame = Tags([DXFTag(100, "AcDbOle2Frame"), DXFTag(70, 2), DXFTag(3, "Picture"),
                                     DXFVertex(10, at(10, 90)), DXFVertex(11, at(90, 10)), DXFTag(71, 2),
                                     DXFTag(72, 0), DXFTag(90, 0)])

    @cell("LEADER")
    def _(doc, msp, at):
        msp.add_leader([at(10, 10), at(50, 80), at(90, 80)])

    @cell("MULTILEADER")
    def _(doc, msp, at):
        builder = msp.add_multileader_mtext("Standard")
        builder.set_content("Leader", char_height=8)
        builder.add_leader_line(ezdxf.render.mleader.ConnectionSide.left, [at(10, 10)])
        builder.build(insert=at(40, 60).vec2)

    @cell("MLINE")
    def _(doc, msp, at):
        msp.add_mline([at(10, 20), at(50, 80), at(90, 20)], dxfattribs={"scale_factor": 10})

    @cell("MTEXT", check=TEXT)
    def _(doc, msp, at):
        msp.add_mtext("Paragraph\\Ptext", dxfattribs={"char_height": 8, "insert": at(10, 80), "width": 80})

    @cell("MTEXT degree, diameter and plus-minus", check=TEXT)
    def _(doc, msp, at):
        msp.add_mtext("%%d%%c%%p", dxfattribs={"char_height": 10, "insert": at(10, 60), "width": 80})

    @cell("MTEXT width factor", check=TEXT)
    def _(doc, msp, at):
        msp.add_mtext("\\W3;Wide", dxfattribs={"char_height": 8, "insert": at(5, 60), "width": 90})

    @cell("MTEXT width factor and oblique", check=TEXT)
    def _(doc, msp, at):
        msp.add_mtext("\\W2;WIDE\\P\\Q30;SLANT", dxfattribs={"char_height": 8, "insert": at(5, 70), "width": 90})

    # The first line indented by two letter heights, the others by five; one word to a line.
    @cell("MTEXT indented", check=TEXT)
    def _(doc, msp, at):
        msp.add_mtext("\\pxi-3,l5,t20;Indented words here", dxfattribs={"char_height": 8, "insert": at(5, 90), "width": 80})

    @cell("MTEXT static columns", check=TEXT)
    def _(doc, msp, at):
        msp.add_mtext_static_columns(["One " * 6, "Two " * 6, "Three " * 4], width=25, gutter_width=4,
                                     height=70, dxfattribs={"char_height": 5, "insert": at(5, 90)})

    @cell("MTEXT dynamic columns", check=TEXT)
    def _(doc, msp, at):
        msp.add_mtext_dynamic_auto_height_columns(COLUMN_TEXT, width=25, gutter_width=4, height=60, count=3,
                                                  dxfattribs={"char_height": 5, "insert": at(5, 90)})

    @cell("MTEXT dynamic columns of set heights", check=TEXT)
    def _(doc, msp, at):
        msp.add_mtext_dynamic_manual_height_columns(COLUMN_TEXT, width=25, gutter_width=4, heights=[70, 40, 70],
                                                    dxfattribs={"char_height": 5, "insert": at(5, 90)})

    @cell("ACAD_TABLE")
    def _(doc, msp, at):
        block = doc.blocks.new_anonymous_block("T")
        rows, columns, width, height = 3, 2, 40, 25
        for r in range(rows + 1):
            block.add_line((0, -r * height), (columns * width, -r * height))
        for c in range(columns + 1):
            block.add_line((c * width, 0), (c * width, -rows * height))
        for r in range(rows):
            for c in range(columns):
                block.add_mtext(f"R{r}C{c}", dxfattribs={"insert": (c * width + width / 2, -r * height - height / 2),
                                                         "char_height": 6, "attachment_point": 5})
        table = msp.add_blockref(block.name, at(10, 87.5))
        TABLES.append((table.dxf.handle, block.name, rows, columns, width, height))

    @cell("WIPEOUT", check=DRAWN, excuse="ezdxf draws no frame round a wipeout")
    def _(doc, msp, at):
        msp.add_wipeout([at(15, 15), at(85, 15), at(85, 85), at(15, 85)])

    return cells


def unbounded_cells():
    """Cells of lines without end, alone in rows of their own below the others, so that they reach
    through no other cell: a ray to the right, and a line through its cell both ways."""
    cells = []
    cell = registrar(cells)

    @cell("RAY")
    def _(doc, msp, at):
        msp.add_ray(at(20, 50), (1, 0, 0))

    @cell("XLINE")
    def _(doc, msp, at):
        msp.add_xline(at(50, 50), (1, 0, 0))

    return cells


def kept_cells():
    """Cells of the kinds the program keeps and saves but does not draw, one entity of each as
    ezdxf writes it: neither reader draws them."""
    cells = []
    cell = registrar(cells)

    def kept(kind):
        return cell("kept " + kind, check=NONE)

    for kind, add in (("3DSOLID", "add_3dsolid"), ("BODY", "add_body"), ("REGION", "add_region"),
                      ("SURFACE", "add_surface"), ("EXTRUDEDSURFACE", "add_extruded_surface"),
                      ("LOFTEDSURFACE", "add_lofted_surface"), ("REVOLVEDSURFACE", "add_revolved_surface"),
                      ("SWEPTSURFACE", "add_swept_surface")):
        def modeller_data(doc, msp, at, add=add):
            getattr(msp, add)().sat = ["modeller data"]
        kept(kind)(modeller_data)

    @kept("HELIX")
    def _(doc, msp, at):
        msp.add_helix(radius=30, pitch=10, turns=3).translate(*at(50, 50))

    @kept("SHAPE")
    def _(doc, msp, at):
        msp.add_shape("BOX", at(50, 50), size=30)

    @kept("TOLERANCE")
    def _(doc, msp, at):
        msp.new_entity("TOLERANCE", {"content": "{\\Fgdt;j}%%v0.5", "insert": at(10, 50), "dimstyle": "Standard"})

    @kept("LIGHT")
    def _(doc, msp, at):
        msp.new_entity("LIGHT", {"name": "Lamp", "location": at(50, 50, 50)})

    @kept("IMAGE")
    def _(doc, msp, at):
        msp.add_image(doc.add_image_def("photo.png", size_in_pixel=(64, 48)), insert=at(10, 10),
                      size_in_units=(64, 48))

    for kind, fmt, name in (("PDFUNDERLAY", "pdf", "1"), ("DWFUNDERLAY", "dwf", "Sheet"),
                            ("DGNUNDERLAY", "dgn", "default")):
        def underlay(doc, msp, at, fmt=fmt, name=name):
            msp.add_underlay(doc.add_underlay_def(f"plan.{fmt}", fmt=fmt, name=name), insert=at(10, 10), scale=0.5)
        kept(kind)(underlay)

    @kept("ACAD_PROXY_ENTITY")
    def _(doc, msp, at):
        msp.new_entity("ACAD_PROXY_ENTITY", {})

    return cells


# The ACAD_TABLE cells' references, which the written file makes tables of: (handle, block name,
# rows, columns, column width, row height). ezdxf writes no tables of its own.
TABLES = []


def paragraph(text, insert, height, width):
    """A paragraph text for a multi-line attribute."""
    from ezdxf.entities import MText
    mtext = MText.new(dxfattribs={"char_height": height, "insert": insert, "width": width})
    mtext.text = text
    return mtext


def make_tables(path, doc):
    """Makes each reference of TABLES a table in the file written, with the table's section of rows
    and columns after its placement, as another program writes one."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    for handle, name, rows, columns, width, height in TABLES:
        record = doc.block_records.get(name).dxf.handle
        table = (f"100\nAcDbTable\n280\n0\n343\n{record}\n11\n1.0\n21\n0.0\n31\n0.0\n"
                 f"90\n22\n91\n{rows}\n92\n{columns}\n93\n0\n94\n0\n95\n0\n96\n0\n"
                 + "".join(f"141\n{height}\n" for _ in range(rows))
                 + "".join(f"142\n{width}\n" for _ in range(columns)))
        insert = re.compile(r"(  0\nINSERT\n  5\n" + handle + r"\n(?:(?!  0\n).*\n)*?)(?=  0\n)")
        match = insert.search(text)
        entity = match.group(1).replace("INSERT\n", "ACAD_TABLE\n", 1)
        text = text[:match.start()] + entity + table + text[match.end():]
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


# The ellipses whose ratio the written file gives above 1: (handle, ratio).
RATIOS = []


def make_ratios(path):
    """Gives each ellipse of RATIOS its ratio in the file written, as another program writes it."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    for handle, ratio in RATIOS:
        ellipse = re.compile(r"(  0\nELLIPSE\n  5\n" + handle + r"\n(?:(?!  0\n).*\n)*? 40\n)[^\n]*\n")
        text = ellipse.sub(lambda m: m.group(1) + f"{ratio}\n", text, count=1)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def sheet_cells():
    """The cells of the sheet Layout1, in paper units."""
    cells = []
    cell = registrar(cells)

    @cell("sheet TEXT", check=TEXT)
    def _(doc, sheet, at):
        sheet.add_text("Sheet", dxfattribs={"height": 12}).set_placement(at(10, 45))

    @cell("sheet ELLIPSE of a rounded turn")
    def _(doc, sheet, at):
        sheet.add_ellipse(at(50, 50), major_axis=(40, 0), ratio=0.5, start_param=0, end_param=ROUNDED_TURN)

    @cell("sheet ARC of a whole turn")
    def _(doc, sheet, at):
        sheet.add_arc(at(50, 50), 35, 0, 360)

    @cell("sheet INSERT mirrored")
    def _(doc, sheet, at):
        sheet.add_blockref(parts_block(doc), at(50, 50), dxfattribs={"xscale": -1})

    @cell("sheet MTEXT", check=TEXT)
    def _(doc, sheet, at):
        sheet.add_mtext("On the\\Psheet", dxfattribs={"char_height": 10, "insert": at(10, 80), "width": 80})

    # A viewport as large as its cell, showing the model cell of the rounded ellipse at 1:1; its
    # frame lies on the cell's edge, outside the part compared.
    @cell("VIEWPORT")
    def _(doc, sheet, at):
        sheet.add_viewport(center=at(50, 50), size=(CELL, CELL), view_center_point=model_centre("ELLIPSE of a rounded turn"),
                           view_height=CELL)

    # The model cell of the bulged polyline turned by 30 degrees: the view's centre is given in the
    # turned frame.
    @cell("VIEWPORT twisted")
    def _(doc, sheet, at):
        centre = model_centre("LWPOLYLINE with bulges")
        viewport = sheet.add_viewport(center=at(50, 50), size=(CELL, CELL), view_center_point=centre.rotate_deg(30),
                                      view_height=CELL)
        viewport.dxf.view_twist_angle = 30

    return cells


def model_centre(kind):
    """The centre of the model cell of that kind."""
    page = pages()[0]
    return cell_origin(page, [c.kind for c in page.cells].index(kind)) + Vec3(CELL / 2, CELL / 2)


# Where the first cell of each page has its lower left corner: model space from the origin, lines
# without end far below, the sheet's cells within its paper.
MODEL_BASE = Vec3(0, 0, 0)
UNBOUNDED_BASE = Vec3(0, -5000, 0)
KEPT_BASE = Vec3(0, -7000, 0)
SHEET_BASE = Vec3(10, 210, 0)


def pages():
    """The pages of cells pictured, in the order the program shows them."""
    return (Page("view", MODEL_BASE, model_cells(), PER_ROW), Page("view", UNBOUNDED_BASE, unbounded_cells(), 1),
            Page("view", KEPT_BASE, kept_cells(), PER_ROW), Page("sheet", SHEET_BASE, sheet_cells(), PER_ROW))


def views_of(page):
    """The world windows that show the cells a row at a time, with a margin round the row."""
    rows = (len(page.cells) + page.per_row - 1) // page.per_row
    margin = 10.0
    for row in range(rows):
        bottom = page.base.y - row * CELL
        yield (page.base.x - margin, bottom - margin, page.base.x + PER_ROW * CELL + margin, bottom + CELL + margin)


def make_drawing(path, reference=False):
    """Writes the drawing of every page's cells; for ezdxf's own pictures (reference), each cell
    that has one is made by its reference instead."""
    TABLES.clear()
    RATIOS.clear()
    doc = ezdxf.new("R2018", setup=True)
    doc.header["$PDMODE"] = POINT_MODE
    doc.header["$PDSIZE"] = POINT_SIZE
    layouts = {"view": doc.modelspace(), "sheet": doc.layouts.get("Layout1")}
    # A sheet of 420 x 397 whose printable area's left and lower edges lie on the edges of the
    # cells, and its other edges beyond the views of the cells.
    layouts["sheet"].page_setup(size=(420, 397), margins=(10, 10, 10, 10), units="mm")
    CELL_KINDS.clear()
    for page in pages():
        for index, c in enumerate(page.cells):
            origin = cell_origin(page, index)
            make = c.reference if reference and c.reference else c.make
            before = set(doc.entitydb.keys())
            make(doc, layouts[page.name], lambda x, y, z=0.0, o=origin: o + Vec3(x, y, z))
            CELL_KINDS.append((c, {doc.entitydb[handle].dxftype() for handle in set(doc.entitydb.keys()) - before}))
    doc.saveas(path)
    make_tables(path, doc)
    make_ratios(path)


# Each cell of the drawing made last and the kinds of the entities it made (in blocks too).
CELL_KINDS = []


def written_kinds():
    """Every kind of graphical entity ezdxf writes, from its own registry of entity classes."""
    from ezdxf.entities import factory
    from ezdxf.entities.dxfgfx import DXFGraphic
    return sorted(name for name, cls in factory.ENTITY_CLASSES.items() if issubclass(cls, DXFGraphic))


def unwritable(kind, folder):
    """Why ezdxf cannot write a drawing that holds an entity of that kind made without values of
    its own; None when it can."""
    try:
        doc = ezdxf.new("R2018")
        doc.modelspace().new_entity(kind, {})
        doc.saveas(f"{folder}/kind.dxf")
        if not ezdxf.readfile(f"{folder}/kind.dxf").modelspace().query(kind):
            return "read back without it"
    except Exception as error:  # noqa: any failure of the write or the read says the same
        return f"{type(error).__name__}: {error}".replace("\n", " ")
    return None


def kinds(folder):
    """For each kind ezdxf writes, each cell that holds an entity of it: "<kind>\t<check>\t<cell>";
    "<kind>\t-\t-" for a kind no cell holds, and "<kind>\tunwritable\t<why>" for one of those
    that ezdxf cannot write."""
    make_drawing(f"{folder}/kinds.dxf")
    for kind in written_kinds():
        holding = [(c.check, c.kind) for c, made in CELL_KINDS if kind in made]
        for check, name in holding:
            print(f"{kind}\t{check}\t{name}")
        if not holding:
            why = unwritable(kind, folder)
            print(f"{kind}\tunwritable\t{why}" if why else f"{kind}\t-\t-")


def cells_of_page(name):
    """Each cell of the pages of that name as "<x>,<y> <kind>", its lower left corner first."""
    for page in pages():
        if page.name == name:
            for index, c in enumerate(page.cells):
                origin = cell_origin(page, index)
                print(f"{origin.x:g},{origin.y:g} {c.kind}")


def write(folder):
    make_drawing(f"{folder}/pictures.dxf")
    index = 0
    for page in pages():
        for x0, y0, x1, y1 in views_of(page):
            print(f"{page.name} {index} {x0:g},{y0:g} {x1:g},{y1:g}")
            index += 1


# --- pictures and their comparison ---

VIEW = re.compile(r"probe view: view origin ([-\d.e]+),([-\d.e]+) unit ([-\d.e]+) "
                  r"frame (-?\d+),(-?\d+) (\d+)x(\d+)")


def program_views(folder):
    with open(f"{folder}/program-output.txt", encoding="utf-8") as output:
        return [tuple(float(g) for g in m.groups()) for m in VIEW.finditer(output.read())]


def background(pixels):
    """The commonest colour of a picture: what is not drawn."""
    flat = pixels.reshape(-1, pixels.shape[-1])
    colours, counts = np.unique(flat, axis=0, return_counts=True)
    return colours[counts.argmax()]


def lit_pixels(pixels):
    pixels = pixels[:, :, :3].astype(np.int16)
    return (np.abs(pixels - background(pixels)).max(axis=2) > LIT)


def clipping_backend():
    """ezdxf's matplotlib backend with viewports clipped to their frames, which its own does not do:
    what a viewport draws is clipped when the viewport is done."""
    from ezdxf.addons.drawing.matplotlib import MatplotlibBackend
    from ezdxf.path import to_matplotlib_path
    from matplotlib.patches import PathPatch

    class ClippingBackend(MatplotlibBackend):
        clip = None
        before = frozenset()

        def set_clipping_path(self, path=None, scale=1.0):
            if path:
                self.clip = PathPatch(to_matplotlib_path([path]), transform=self.ax.transData)
                self.before = frozenset(id(a) for a in self.ax.get_children())
            elif self.clip is not None:
                for artist in self.ax.get_children():
                    if id(artist) not in self.before:
                        artist.set_clip_path(self.clip)
                self.clip = None
            return True

    return ClippingBackend


class EzdxfPictures:
    """A layout drawn once by ezdxf, pictured over one window after the other."""

    DPI = 100

    def __init__(self, doc, layout):
        import logging
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
        from ezdxf.addons.drawing import Frontend, RenderContext
        from ezdxf.addons.drawing.config import Configuration
        ClippingBackend = clipping_backend()

        # Fonts that the drawing's styles name and this machine lacks are replaced without a word.
        logging.getLogger("matplotlib.font_manager").setLevel(logging.ERROR)
        self.fig = plt.figure(dpi=self.DPI)
        self.ax = self.fig.add_axes([0, 0, 1, 1])
        self.ax.set_axis_off()
        # Lines without end are drawn far beyond any view.
        config = Configuration.defaults().with_changes(pdmode=POINT_MODE, pdsize=doc.header["$PDSIZE"],
                                                       infinite_line_length=1e6)
        Frontend(RenderContext(doc), ClippingBackend(self.ax), config=config).draw_layout(layout,
                                                                                          finalize=False)

    def picture(self, view, path):
        """Draws the view's window at its scale, as large as the program's frame."""
        x0, y0, unit, fx, fy, width, height = view
        self.fig.set_size_inches(width / self.DPI, height / self.DPI)
        self.ax.set_xlim((fx - x0) / unit, (fx + width - x0) / unit)
        self.ax.set_ylim((y0 - fy - height) / unit, (y0 - fy) / unit)
        self.ax.set_aspect("auto")
        self.fig.savefig(path, dpi=self.DPI, facecolor=self.ax.get_facecolor())


def read_picture(path):
    import matplotlib.image
    pixels = matplotlib.image.imread(path)
    if pixels.dtype != np.uint8:
        pixels = (pixels * 255).round().astype(np.uint8)
    return pixels


def blocks_of(lit, box):
    """The lit blocks of a cell: box is its pixel rectangle (left, top, right, bottom)."""
    left, top, right, bottom = box
    grid = np.zeros((GRID, GRID), dtype=bool)
    for row in range(GRID):
        for column in range(GRID):
            x0 = left + (right - left) * column // GRID
            x1 = left + (right - left) * (column + 1) // GRID
            y0 = top + (bottom - top) * row // GRID
            y1 = top + (bottom - top) * (row + 1) // GRID
            grid[row, column] = lit[y0:y1, x0:x1].any()
    return grid


def widened(grid):
    padded = np.pad(grid, 1)
    out = np.zeros_like(grid)
    for dy in (0, 1, 2):
        for dx in (0, 1, 2):
            out |= padded[dy:dy + grid.shape[0], dx:dx + grid.shape[1]]
    return out


def spans(grid):
    """How many columns and how many rows of blocks hold a lit block."""
    return int(grid.any(axis=0).sum()), int(grid.any(axis=1).sum())


def compare_cell(kind, ours, theirs, check):
    shown, drawn = int(ours.sum()), int(theirs.sum())
    if check == NONE:
        if drawn:
            return f"differs {kind}: ezdxf draws it ({drawn} blocks): draw it, and take it from the README's " \
                   f"list of kinds kept but not drawn"
        if shown:
            return f"differs {kind}: the program draws it ({shown} blocks): take it from the README's list of " \
                   f"kinds kept but not drawn"
        return f"same {kind}: drawn by neither"
    if check == DRAWN:
        width, height = spans(ours)
        words = f"{kind}: program {shown} blocks over {width} x {height}"
        return ("same " if max(width, height) >= GRID // 4 else "differs ") + words
    if not shown and not drawn:
        return f"differs {kind}: drawn by neither"
    if not shown:
        return f"differs {kind}: the program draws nothing, ezdxf {drawn} blocks"
    if not drawn:
        return f"differs {kind}: ezdxf draws nothing, the program {shown} blocks"
    ours_near = (ours & widened(theirs)).sum() / shown
    theirs_near = (theirs & widened(ours)).sum() / drawn
    (our_width, our_height), (their_width, their_height) = spans(ours), spans(theirs)
    words = f"{kind}: program {shown} blocks ({ours_near:.0%} beside ezdxf's) over {our_width} x " \
            f"{our_height}, ezdxf {drawn} blocks ({theirs_near:.0%} beside the program's) over " \
            f"{their_width} x {their_height}"
    # What is drawn covers about as wide and as high a part of the cell in both: a text drawn
    # with its codes spelt out runs on along the same line.
    stretched = check != SHAPE and any(max(a, b) > SPAN_RATIO * min(a, b) + 1
                                       for a, b in ((our_width, their_width), (our_height, their_height)))
    covered, beside = {SAME: (COVERED, BESIDE), TEXT: (COVERED, TEXT_BESIDE),
                       SHAPE: (SHAPE_AGREEMENT, SHAPE_AGREEMENT)}[check]
    if theirs_near < covered or ours_near < beside or stretched:
        return "differs " + words
    return "same " + words


def quarters_of(grid):
    """The grid with a quarter of its lit blocks taken away in each of the ways a quarter of a shape
    goes missing: an end of it along each axis it is long in, and, of a round shape, each sector of
    a quarter turn about its middle that holds about a quarter of it. (where, grid) each."""
    ys, xs = np.nonzero(grid)
    count = len(xs)
    if count < 4:
        return []
    quarter = int(np.ceil(count / 4))
    width, height = int(xs.max() - xs.min()) + 1, int(ys.max() - ys.min()) + 1
    longest = max(width, height)
    taken = []
    for where, key, span in (("left end", xs, width), ("right end", -xs, width), ("top end", ys, height),
                             ("bottom end", -ys, height)):
        if span >= 0.8 * longest:
            chosen = np.argsort(key, kind="stable")[:quarter]
            taken.append((where, ys[chosen], xs[chosen]))
    if min(width, height) >= 0.8 * longest:
        angles = np.arctan2(ys - ys.mean(), xs - xs.mean())
        for eighth in range(8):
            inside = (angles - eighth * np.pi / 4) % (2 * np.pi) < np.pi / 2
            if 0.2 * count <= inside.sum() <= 0.3 * count:
                taken.append((f"sector from {eighth * 45} degrees", ys[inside], xs[inside]))
    quarters = []
    for where, rows, columns in taken:
        damaged = grid.copy()
        damaged[rows, columns] = False
        # A piece gone, not the shape made thinner: most of what is taken lies beyond a block of
        # what is left.
        if (grid & ~damaged & ~widened(damaged)).sum() * 2 >= len(rows):
            quarters.append((where, damaged))
    return quarters


def loose(c, theirs):
    """The way of a quarter of ezdxf's picture going missing that the cell's comparison lets pass,
    or None: every cell compared by its picture must fail when a quarter is missing."""
    if c.check in (SHAPE, DRAWN, NONE):
        return None
    quarters = quarters_of(theirs)
    if not quarters:
        return "no quarter that can be taken"
    for where, damaged in quarters:
        if compare_cell(c.kind, damaged, theirs, c.check).startswith("same "):
            return where
    return None


def compare(folder):
    # ezdxf draws what it is given: the cells' own entities, or their references where it draws
    # those wrongly by a defect of its own.
    make_drawing(f"{folder}/reference.dxf", reference=True)
    doc = ezdxf.readfile(f"{folder}/reference.dxf")
    layouts = {"view": doc.modelspace(), "sheet": doc.layouts.get("Layout1")}
    # The views of the pictures come first; the program may report more views after them.
    views = program_views(folder)
    wanted = sum(len(list(views_of(page))) for page in pages())
    if len(views) < wanted:
        print(f"differs views: the program reported {len(views)} views of {wanted}")
        return
    index = 0
    drawn = {}
    for page in pages():
        if page.name not in drawn:
            drawn[page.name] = EzdxfPictures(doc, layouts[page.name])
        pictures = drawn[page.name]
        for row, _ in enumerate(views_of(page)):
            view = views[index]
            ezdxf_path = f"{folder}/ezdxf-{index}.png"
            pictures.picture(view, ezdxf_path)
            x0, y0, unit, fx, fy, width, height = view
            program = read_picture(f"{folder}/program-{index}.png")
            ours = lit_pixels(program[int(fy):int(fy + height), int(fx):int(fx + width)])
            theirs = lit_pixels(read_picture(ezdxf_path))
            for number in range(row * page.per_row, min(len(page.cells), (row + 1) * page.per_row)):
                c = page.cells[number]
                origin = cell_origin(page, number)
                # The cell without its edge, where a viewport's frame lies.
                left = round(x0 + (origin.x + INSET) * unit - fx)
                right = round(x0 + (origin.x + CELL - INSET) * unit - fx)
                top = round(y0 - (origin.y + CELL - INSET) * unit - fy)
                bottom = round(y0 - (origin.y + INSET) * unit - fy)
                box = (max(left, 0), max(top, 0), min(right, int(width)), min(bottom, int(height)))
                reference = blocks_of(theirs, box)
                line = compare_cell(c.kind, blocks_of(ours, box), reference, c.check)
                print(line + (f" (excused: {c.excuse})" if c.excuse else ""))
                where = loose(c, reference)
                if where:
                    print(f"loose {c.kind}: with the {where} of ezdxf's picture missing it compares the same")
            index += 1


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "write":
        write(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "compare":
        compare(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "cells":
        cells_of_page(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "kinds":
        kinds(sys.argv[2])
    else:
        sys.exit("usage: ezdxf_pictures.py write FOLDER | cells view|sheet | compare FOLDER | kinds FOLDER")
