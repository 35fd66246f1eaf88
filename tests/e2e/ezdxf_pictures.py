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
#   ezdxf_pictures.py cells view|sheet
#       Prints each cell of model space (view) or of the sheet as "<x>,<y> <kind>", the corner
#       (0, 0) of the cell first.
#   ezdxf_pictures.py compare FOLDER
#       Reads FOLDER/pictures.dxf, the program's output FOLDER/program-output.txt (its "probe view"
#       reports, one after each zoom) and its grabs FOLDER/program-<index>.png; draws each view
#       with ezdxf into FOLDER/ezdxf-<index>.png, over the same window at the same scale, and
#       prints one line per cell: "same <kind> ..." or "differs <kind>: ...".
#
# Cells are compared by blocks of pixels: a cell is cut into a grid of blocks and a block is lit
# when one of its pixels differs from the picture's background. Fonts, line weights and curve
# flattening differ between readers, so each lit block of one picture only has to lie within a
# block of a lit block of the other; a cell differs when too few do, when what one draws is much
# wider or higher than what the other does, or when only one of the two draws anything in it.
import math
import re
import sys

import ezdxf
import numpy as np
from ezdxf.enums import TextEntityAlignment
from ezdxf.math import Vec3

CELL = 100.0
PER_ROW = 3
# Blocks across a cell, and the part of the lit blocks of each picture that must lie beside a lit
# block of the other.
GRID = 20
AGREEMENT = 0.75
# How much wider or higher (in blocks, and one more) what one picture draws in a cell may be: the
# fonts of the two readers differ in width by up to a half.
SPAN_RATIO = 1.6
# The edge of a cell left out of the comparison, in drawing units.
INSET = 5.0
# A pixel whose largest channel differs from the background's by more than this is lit.
LIT = 60

ROUNDED_TURN = 6.28318530718  # 2 pi as older writers save it, 12 digits
# Text and arrows of radius and diameter dimensions large enough to see in a cell.
DIMENSION_SIZES = {"dimtxt": 6, "dimasz": 6}
# Words enough for three columns of a paragraph text 60 units high.
COLUMN_TEXT = " ".join(f"Word{n}" for n in range(1, 19))
# The point style: a cross of 20 units.
POINT_MODE, POINT_SIZE = 3, 20


def cell_origin(base, index):
    return base + Vec3((index % PER_ROW) * CELL, -(index // PER_ROW) * CELL, 0)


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


# How a cell is compared: its shape and size, its shape alone, or only that the program draws
# something a quarter of the cell across or more (where ezdxf is no reference: it draws nothing
# for a full ellipse with a rounded end parameter inside a block).
SAME, SHAPE, DRAWN = "same", "shape", "drawn"


def registrar(cells):
    """A decorator that adds the function it decorates to the cells as (kind, make, check)."""
    def cell(kind, check=SAME):
        def register(make):
            cells.append((kind, make, check))
            return make
        return register
    return cell


def model_cells():
    """(kind, make(doc, layout, at), check) for each cell of model space; at(x, y) is a point of
    the cell, whose corners are (0, 0) and (100, 100)."""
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

    @cell("ELLIPSE of a rounded turn from 1")
    def _(doc, msp, at):
        msp.add_ellipse(at(50, 50), major_axis=(30, 30), ratio=0.4, start_param=1.0,
                        end_param=1.0 + ROUNDED_TURN)

    # How large a point style's mark is drawn differs between readers.
    @cell("POINT", check=SHAPE)
    def _(doc, msp, at):
        msp.add_point(at(50, 50))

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

    for align in ("LEFT", "CENTER", "RIGHT", "MIDDLE", "TOP_LEFT", "TOP_CENTER", "TOP_RIGHT",
                  "MIDDLE_LEFT", "MIDDLE_CENTER", "MIDDLE_RIGHT", "BOTTOM_LEFT", "BOTTOM_CENTER",
                  "BOTTOM_RIGHT"):
        def text(doc, msp, at, align=align):
            msp.add_text("Align", dxfattribs={"height": 10}).set_placement(
                at(50, 50), align=TextEntityAlignment[align])
        cell("TEXT " + align.lower())(text)

    @cell("TEXT aligned")
    def _(doc, msp, at):
        msp.add_text("Aligned", dxfattribs={"height": 10}).set_placement(
            at(10, 40), at(90, 60), align=TextEntityAlignment.ALIGNED)

    @cell("TEXT fit")
    def _(doc, msp, at):
        msp.add_text("Fit", dxfattribs={"height": 10}).set_placement(
            at(10, 40), at(90, 40), align=TextEntityAlignment.FIT)

    # ezdxf draws no oblique angle of a text, so none is given here.
    @cell("TEXT turned and wide")
    def _(doc, msp, at):
        msp.add_text("Wide", dxfattribs={"height": 10, "rotation": 30, "width": 1.5}).set_placement(at(20, 30))

    for flags, name in ((2, "backward"), (4, "upside down"), (6, "backward and upside down")):
        def text(doc, msp, at, flags=flags):
            msp.add_text("Back", dxfattribs={"height": 16, "text_generation_flag": flags}).set_placement(
                at(50, 50))
        cell("TEXT " + name)(text)

    @cell("TEXT degree, diameter and plus-minus")
    def _(doc, msp, at):
        msp.add_text("%%d%%c%%p", dxfattribs={"height": 10}).set_placement(at(10, 50))

    @cell("TEXT underline, overline and percent")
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

    @cell("INSERT mirrored of a rounded ellipse", check=DRAWN)
    def _(doc, msp, at):
        doc.blocks.new("ROUNDED").add_ellipse((0, 0), major_axis=(30, 10), ratio=0.4, start_param=0,
                                               end_param=ROUNDED_TURN)
        msp.add_blockref("ROUNDED", at(50, 50), dxfattribs={"xscale": -1.2, "yscale": 1.2, "rotation": 20})

    @cell("INSERT with an attribute")
    def _(doc, msp, at):
        tagged = doc.blocks.new("TAGGED")
        tagged.add_circle((0, 0), 20)
        tagged.add_attdef("TAG", (-15, -5), dxfattribs={"height": 8})
        msp.add_blockref("TAGGED", at(50, 50)).add_attrib("TAG", "A1", (at(35, 45)), dxfattribs={"height": 8})

    @cell("DIMENSION linear")
    def _(doc, msp, at):
        msp.add_linear_dim(base=at(50, 70), p1=at(10, 30), p2=at(90, 30)).render()

    @cell("DIMENSION aligned")
    def _(doc, msp, at):
        msp.add_aligned_dim(p1=at(10, 10), p2=at(90, 60), distance=10).render()

    @cell("DIMENSION radius")
    def _(doc, msp, at):
        msp.add_radius_dim(center=at(50, 50), radius=30, angle=45, override=DIMENSION_SIZES).render()

    @cell("DIMENSION diameter")
    def _(doc, msp, at):
        msp.add_diameter_dim(center=at(50, 50), radius=30, angle=30, override=DIMENSION_SIZES).render()

    @cell("DIMENSION angular")
    def _(doc, msp, at):
        msp.add_angular_dim_2l(base=at(60, 60), line1=(at(10, 10), at(90, 10)),
                               line2=(at(10, 10), at(90, 90))).render()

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

    @cell("MTEXT")
    def _(doc, msp, at):
        msp.add_mtext("Paragraph\\Ptext", dxfattribs={"char_height": 8, "insert": at(10, 80), "width": 80})

    @cell("MTEXT degree, diameter and plus-minus")
    def _(doc, msp, at):
        msp.add_mtext("%%d%%c%%p", dxfattribs={"char_height": 10, "insert": at(10, 60), "width": 80})

    @cell("MTEXT width factor")
    def _(doc, msp, at):
        msp.add_mtext("\\W3;Wide", dxfattribs={"char_height": 8, "insert": at(5, 60), "width": 90})

    @cell("MTEXT width factor and oblique")
    def _(doc, msp, at):
        msp.add_mtext("\\W2;WIDE\\P\\Q30;SLANT", dxfattribs={"char_height": 8, "insert": at(5, 70), "width": 90})

    @cell("MTEXT static columns")
    def _(doc, msp, at):
        msp.add_mtext_static_columns(["One " * 6, "Two " * 6, "Three " * 4], width=25, gutter_width=4,
                                     height=70, dxfattribs={"char_height": 5, "insert": at(5, 90)})

    @cell("MTEXT dynamic columns")
    def _(doc, msp, at):
        msp.add_mtext_dynamic_auto_height_columns(COLUMN_TEXT, width=25, gutter_width=4, height=60, count=3,
                                                  dxfattribs={"char_height": 5, "insert": at(5, 90)})

    @cell("MTEXT dynamic columns of set heights")
    def _(doc, msp, at):
        msp.add_mtext_dynamic_manual_height_columns(COLUMN_TEXT, width=25, gutter_width=4, heights=[70, 40, 70],
                                                    dxfattribs={"char_height": 5, "insert": at(5, 90)})

    return cells


def sheet_cells():
    """The cells of the sheet Layout1, in paper units."""
    cells = []
    cell = registrar(cells)

    @cell("sheet TEXT")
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

    @cell("sheet MTEXT")
    def _(doc, sheet, at):
        sheet.add_mtext("On the\\Psheet", dxfattribs={"char_height": 10, "insert": at(10, 80), "width": 80})

    # A viewport as large as its cell, showing the model cell of the rounded ellipse at 1:1; its
    # frame lies on the cell's edge, outside the part compared.
    @cell("VIEWPORT")
    def _(doc, sheet, at):
        shown = [kind for kind, _, _ in model_cells()].index("ELLIPSE of a rounded turn")
        centre = cell_origin(MODEL_BASE, shown) + Vec3(CELL / 2, CELL / 2)
        sheet.add_viewport(center=at(50, 50), size=(CELL, CELL), view_center_point=centre, view_height=CELL)

    return cells


# Where the first cell of each page has its lower left corner: model space from the origin, the
# sheet's cells within its paper.
MODEL_BASE = Vec3(0, 0, 0)
SHEET_BASE = Vec3(10, 110, 0)


def pages():
    """(name, base, cells) of each layout pictured: the name is what the program's view lines say."""
    return (("view", MODEL_BASE, model_cells()), ("sheet", SHEET_BASE, sheet_cells()))


def views_of(base, count):
    """The world windows that show the cells a row at a time, with a margin round the row."""
    rows = (count + PER_ROW - 1) // PER_ROW
    margin = 10.0
    for row in range(rows):
        bottom = base.y - row * CELL
        yield (base.x - margin, bottom - margin, base.x + PER_ROW * CELL + margin, bottom + CELL + margin)


def make(folder):
    doc = ezdxf.new("R2018", setup=True)
    doc.header["$PDMODE"] = POINT_MODE
    doc.header["$PDSIZE"] = POINT_SIZE
    layouts = {"view": doc.modelspace(), "sheet": doc.layouts.get("Layout1")}
    # A sheet of 420 x 297 whose printable area's edge lies on the edges of the cells.
    layouts["sheet"].page_setup(size=(420, 297), margins=(10, 10, 10, 10), units="mm")
    for name, base, cells in pages():
        for index, (_, draw, _) in enumerate(cells):
            origin = cell_origin(base, index)
            draw(doc, layouts[name], lambda x, y, z=0.0, o=origin: o + Vec3(x, y, z))
    doc.saveas(f"{folder}/pictures.dxf")


def cells_of_page(page):
    """Each cell of the page as "<x>,<y> <kind>", its lower left corner first."""
    for name, base, cells in pages():
        if name == page:
            for index, (kind, _, _) in enumerate(cells):
                origin = cell_origin(base, index)
                print(f"{origin.x:g},{origin.y:g} {kind}")


def write(folder):
    make(folder)
    index = 0
    for name, base, cells in pages():
        for x0, y0, x1, y1 in views_of(base, len(cells)):
            print(f"{name} {index} {x0:g},{y0:g} {x1:g},{y1:g}")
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
        config = Configuration.defaults().with_changes(pdmode=POINT_MODE, pdsize=POINT_SIZE)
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
    stretched = check == SAME and any(max(a, b) > SPAN_RATIO * min(a, b) + 1
                              for a, b in ((our_width, their_width), (our_height, their_height)))
    if min(ours_near, theirs_near) < AGREEMENT or stretched:
        return "differs " + words
    return "same " + words


def compare(folder):
    doc = ezdxf.readfile(f"{folder}/pictures.dxf")
    layouts = {"view": doc.modelspace(), "sheet": doc.layouts.get("Layout1")}
    views = program_views(folder)
    wanted = sum(len(list(views_of(base, len(cells)))) for _, base, cells in pages())
    if len(views) != wanted:
        print(f"differs views: the program reported {len(views)} views of {wanted}")
        return
    index = 0
    for name, base, cells in pages():
        pictures = EzdxfPictures(doc, layouts[name])
        for row, _ in enumerate(views_of(base, len(cells))):
            view = views[index]
            ezdxf_path = f"{folder}/ezdxf-{index}.png"
            pictures.picture(view, ezdxf_path)
            x0, y0, unit, fx, fy, width, height = view
            program = read_picture(f"{folder}/program-{index}.png")
            ours = lit_pixels(program[int(fy):int(fy + height), int(fx):int(fx + width)])
            theirs = lit_pixels(read_picture(ezdxf_path))
            for number in range(row * PER_ROW, min(len(cells), (row + 1) * PER_ROW)):
                kind, _, check = cells[number]
                origin = cell_origin(base, number)
                # The cell without its edge, where a viewport's frame lies.
                left = round(x0 + (origin.x + INSET) * unit - fx)
                right = round(x0 + (origin.x + CELL - INSET) * unit - fx)
                top = round(y0 - (origin.y + CELL - INSET) * unit - fy)
                bottom = round(y0 - (origin.y + INSET) * unit - fy)
                box = (max(left, 0), max(top, 0), min(right, int(width)), min(bottom, int(height)))
                print(compare_cell(kind, blocks_of(ours, box), blocks_of(theirs, box), check))
            index += 1


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "write":
        write(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "compare":
        compare(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "cells":
        cells_of_page(sys.argv[2])
    else:
        sys.exit("usage: ezdxf_pictures.py write FOLDER | cells view|sheet | compare FOLDER")
