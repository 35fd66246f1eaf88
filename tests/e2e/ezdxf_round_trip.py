#!/usr/bin/python3
# The round trip of drawings another program wrote. Uses ezdxf (Debian's python3-ezdxf) as the
# independent writer and reader.
#
#   ezdxf_round_trip.py write FOLDER
#       Writes kinds-<version>.dxf for R12 and each DXF version from 2000 to 2018: an entity of every
#       kind ezdxf writes (in model space, in a block and on a sheet) and the objects and table records
#       that go with them, including a paragraph text of three static columns. Prints the names.
#   ezdxf_round_trip.py foreign FOLDER
#       Writes foreign-R12.dxf, foreign-R2000.dxf and foreign-R2007.dxf as another DXF library
#       writes them: tables at small fixed handles, everything else at handles from 0x10000 up,
#       a $HANDSEED of 20000, entities without owners (R2000), no layouts, a current dimension
#       style other than Standard with its own arrow block, and an active viewport with a view
#       mode bit and default lighting. The R12 file names its arrow blocks and a line type it does
#       not define.
#   ezdxf_round_trip.py columns DRAWING
#       Prints each paragraph text of model space as ezdxf reads it: insertion point, direction,
#       letter height, width and the number of its columns.
#   ezdxf_round_trip.py compare BEFORE AFTER
#       Reads both drawings and compares every table record, entity and object of BEFORE with the
#       one of the same handle in AFTER, attribute by attribute as ezdxf reads them (their export
#       in BEFORE's version, numbers to nine places), and every header variable BEFORE gives with
#       the one of AFTER. Prints one line per difference, "OK" when there is none. Objects that
#       AFTER adds are no difference; a missing or changed one is. AFTER's $HANDSEED must lie
#       above every handle it holds and not below the one BEFORE gives.
import math
import sys

import ezdxf
from ezdxf.lldxf.tagwriter import TagCollector
from ezdxf.math import Vec3

VERSIONS = ("R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018")


def entities(layout, i0):
    """One entity of every kind a layout can hold, each in its own 100 x 100 cell."""
    cell = [i0]

    def at(x=0.0, y=0.0, z=0.0):
        i = cell[0]
        return Vec3((i % 8) * 100.0 + x, -(i // 8) * 100.0 + y, z)

    def step():
        cell[0] += 1

    made = []

    def add(kind, make):
        try:
            make()
            made.append(kind)
        except (ezdxf.DXFError, ValueError, TypeError, AttributeError) as error:
            print(f"skipped {kind}: {type(error).__name__} {error}", file=sys.stderr)
        step()

    add("LINE", lambda: layout.add_line(at(10, 10), at(90, 90), dxfattribs={"color": 1, "lineweight": 35,
                                                                            "thickness": 2.5}))
    add("CIRCLE", lambda: layout.add_circle(at(50, 50), 35, dxfattribs={"extrusion": (0, 0, 1)}))
    add("ARC", lambda: layout.add_arc(at(50, 50), 35, 30, 250))
    add("ELLIPSE", lambda: layout.add_ellipse(at(50, 50), major_axis=(40, 10), ratio=0.5, start_param=0.5,
                                              end_param=5.0))
    add("POINT", lambda: layout.add_point(at(50, 50), dxfattribs={"angle": 30}))
    add("TEXT", lambda: layout.add_text("TEXT", dxfattribs={"height": 10, "rotation": 15, "width": 0.8,
                                                             "oblique": 10}).set_placement(at(10, 40)))
    add("MTEXT", lambda: layout.add_mtext("Paragraph\\Ptext", dxfattribs={"char_height": 8, "insert": at(10, 80),
                                                                          "width": 60, "attachment_point": 4,
                                                                          "line_spacing_factor": 1.5}))
    add("MTEXT columns", lambda: layout.add_mtext_static_columns(
        ["Column one " * 4, "Column two " * 4, "Column three " * 4], width=25, gutter_width=3, height=80,
        dxfattribs={"char_height": 4, "insert": at(5, 90)}))
    add("LWPOLYLINE", lambda: layout.add_lwpolyline(
        [(at(10, 10).x, at(10, 10).y, 1, 2, 0.5), (at(90, 10).x, at(90, 10).y, 0, 0, 0),
         (at(90, 90).x, at(90, 90).y, 0, 0, 0)], format="xyseb", close=True,
        dxfattribs={"const_width": 0, "elevation": 3}))
    add("POLYLINE 2d", lambda: layout.add_polyline2d([at(10, 10), at(50, 90), at(90, 10)],
                                                     dxfattribs={"default_start_width": 1}))
    add("POLYLINE 3d", lambda: layout.add_polyline3d([at(10, 10, 0), at(50, 90, 5), at(90, 10, 10)]))

    def polymesh():
        mesh = layout.add_polymesh((3, 3))
        for m in range(3):
            for n in range(3):
                mesh.set_mesh_vertex((m, n), at(20 + 20 * m, 20 + 20 * n, (m + n) % 2))

    add("POLYLINE mesh", polymesh)

    def polyface():
        face = layout.add_polyface()
        face.append_face([at(10, 10), at(90, 10), at(90, 90), at(10, 90)])

    add("POLYLINE faces", polyface)
    add("SPLINE fit", lambda: layout.add_spline([at(10, 50), at(35, 85), at(65, 15), at(90, 50)]))
    add("SPLINE control", lambda: layout.add_open_spline([at(10, 10), at(30, 90), at(70, 10), at(90, 90)],
                                                         degree=3))
    add("SPLINE rational", lambda: layout.add_rational_spline(
        [at(10, 10), at(30, 90), at(70, 10), at(90, 90)], weights=[1, 2, 2, 1], degree=3))
    add("SOLID", lambda: layout.add_solid([at(10, 10), at(90, 10), at(10, 90), at(90, 90)]))
    add("TRACE", lambda: layout.add_trace([at(10, 40), at(90, 40), at(10, 60), at(90, 60)]))
    add("3DFACE", lambda: layout.add_3dface([at(10, 10), at(90, 20, 5), at(80, 90), at(20, 80)]
                                            ).set_edge_visibility(1, False))

    def solid_hatch():
        hatch = layout.add_hatch(color=2)
        hatch.paths.add_polyline_path([at(10, 10), at(90, 10), at(50, 90)], is_closed=True)

    add("HATCH solid", solid_hatch)

    def pattern_hatch():
        hatch = layout.add_hatch(color=3)
        hatch.set_pattern_fill("ANSI31", scale=0.5, angle=15)
        edges = hatch.paths.add_edge_path(flags=1)
        edges.add_line(at(10, 10), at(60, 10))
        edges.add_arc(at(60, 40), 30, -90, 90)
        edges.add_line(at(60, 70), at(10, 70))
        edges.add_line(at(10, 70), at(10, 10))
        hatch.paths.add_polyline_path([(at(25, 25).x, at(25, 25).y, 0), (at(45, 25).x, at(45, 25).y, 1),
                                       (at(45, 50).x, at(45, 50).y, 0)], is_closed=True, flags=16)

    add("HATCH pattern", pattern_hatch)

    def gradient_hatch():
        hatch = layout.add_hatch()
        hatch.set_gradient((255, 0, 0), (0, 0, 255), rotation=30)
        edges = hatch.paths.add_edge_path(flags=1)
        edges.add_ellipse(at(50, 50), major_axis=(40, 0), ratio=0.5, start_angle=0, end_angle=180)
        edges.add_spline(control_points=[at(10, 50), at(30, 0), at(70, 0), at(90, 50)],
                         knot_values=[0, 0, 0, 0, 1, 1, 1, 1], degree=3)

    add("HATCH gradient", gradient_hatch)

    def mpolygon():
        polygon = layout.add_mpolygon(color=4, fill_color=5)
        polygon.paths.add_polyline_path([at(10, 10), at(90, 10), at(90, 90), at(10, 90)], is_closed=True)

    add("MPOLYGON", mpolygon)
    add("DIMENSION linear", lambda: layout.add_linear_dim(base=at(50, 70), p1=at(10, 30), p2=at(90, 30)).render())
    add("DIMENSION aligned", lambda: layout.add_aligned_dim(p1=at(10, 10), p2=at(90, 60), distance=10).render())
    add("DIMENSION radius", lambda: layout.add_radius_dim(center=at(50, 50), radius=30, angle=45).render())
    add("DIMENSION diameter", lambda: layout.add_diameter_dim(center=at(50, 50), radius=30, angle=30).render())
    add("DIMENSION angular", lambda: layout.add_angular_dim_2l(
        base=at(60, 60), line1=(at(10, 10), at(90, 10)), line2=(at(10, 10), at(90, 90))).render())
    add("DIMENSION angular 3p", lambda: layout.add_angular_dim_3p(
        base=at(60, 60), center=at(10, 10), p1=at(90, 10), p2=at(90, 90)).render())
    add("DIMENSION ordinate", lambda: layout.add_ordinate_x_dim(feature_location=at(50, 50), offset=(20, 20),
                                                                origin=at(0, 0)).render())
    add("ARC_DIMENSION", lambda: layout.add_arc_dim_3p(base=at(50, 90), center=at(50, 40), p1=at(10, 40),
                                                       p2=at(90, 40)).render())
    def jogged_radius():
        block = layout.doc.blocks.new_anonymous_block("D")
        block.add_line(at(80, 20), at(80, 48))
        block.add_mtext("R40", dxfattribs={"char_height": 8, "insert": at(20, 90)})
        layout.new_entity("LARGE_RADIAL_DIMENSION", {
            "geometry": block.name, "dimstyle": "Standard", "dimtype": 9 | 32, "defpoint": at(50, 50),
            "chord_point": at(78.28, 78.28), "override_center": at(80, 20), "jog_point": at(80, 48)})

    add("LARGE_RADIAL_DIMENSION", jogged_radius)
    add("LEADER", lambda: layout.add_leader([at(10, 10), at(50, 80), at(90, 80)], dxfattribs={"has_arrowhead": 1}))

    def text_leader():
        builder = layout.add_multileader_mtext("Standard")
        builder.set_content("Leader", char_height=5)
        builder.add_leader_line(ezdxf.render.mleader.ConnectionSide.left, [at(10, 10)])
        builder.build(insert=ezdxf.math.Vec2(at(40, 60)))

    add("MULTILEADER", text_leader)
    add("MLINE", lambda: layout.add_mline([at(10, 20), at(50, 80), at(90, 20)], dxfattribs={"scale_factor": 10}))
    add("RAY", lambda: layout.add_ray(at(10, 10), (1, 1, 0)))
    add("XLINE", lambda: layout.add_xline(at(10, 50), (1, 0, 0)))
    add("WIPEOUT", lambda: layout.add_wipeout([at(10, 10), at(90, 10), at(90, 90), at(10, 90)]))
    add("SHAPE", lambda: layout.add_shape("BOX", at(50, 50), size=10))
    add("HELIX", lambda: layout.add_helix(radius=30, pitch=10, turns=3).translate(*at(50, 50)))

    def mesh():
        cube = layout.add_mesh()
        with cube.edit_data() as data:
            data.vertices = [at(10, 10), at(90, 10), at(90, 90), at(10, 90), at(50, 50, 40)]
            data.faces = [(0, 1, 4), (1, 2, 4), (2, 3, 4), (3, 0, 4)]

    add("MESH", mesh)
    add("3DSOLID", lambda: layout.add_3dsolid(dxfattribs={"history_handle": "0"}).__setattr__("sat", ["solid data"]))
    add("BODY", lambda: layout.add_body().__setattr__("sat", ["body data"]))
    add("REGION", lambda: layout.add_region().__setattr__("sat", ["region data"]))
    add("SURFACE", lambda: layout.add_surface().__setattr__("sat", ["surface data"]))
    add("EXTRUDEDSURFACE", lambda: layout.add_extruded_surface().__setattr__("sat", ["extruded data"]))
    add("LOFTEDSURFACE", lambda: layout.add_lofted_surface().__setattr__("sat", ["lofted data"]))
    add("REVOLVEDSURFACE", lambda: layout.add_revolved_surface().__setattr__("sat", ["revolved data"]))
    add("SWEPTSURFACE", lambda: layout.add_swept_surface().__setattr__("sat", ["swept data"]))
    add("TOLERANCE", lambda: layout.new_entity("TOLERANCE", {"content": "{\\Fgdt;j}%%v0.5", "insert": at(10, 50),
                                                              "dimstyle": "Standard"}))
    add("LIGHT", lambda: layout.new_entity("LIGHT", {"name": "Lamp", "location": at(50, 50, 50)}))
    return made


def fill(doc):
    # A complex line type: a text drawn in its pattern, its element described after the dash.
    doc.linetypes.add("GAS", pattern='A,.5,-.2,["GAS",STANDARD,S=.1,U=0.0,X=-0.1,Y=-.05],-.25',
                      description="Gas ----GAS----GAS----", length=0.95)
    doc.layers.add("GREEN", color=3, linetype="DASHED")
    doc.layers.add("OFF", color=1).off()
    doc.styles.add("NARROW", font="OpenSans-Regular.ttf").dxf.width = 0.8
    doc.ucs.add("TILTED").dxf.origin = (10, 10, 0)
    view = doc.views.add("SIDE")
    view.dxf.center, view.dxf.height, view.dxf.width = (100, 100), 80, 120
    doc.appids.add("RoundTrip")
    doc.dimstyles.duplicate_entry("EZDXF", "COPY")
    image_def = doc.add_image_def("photo.png", size_in_pixel=(64, 48))
    pdf_def = doc.add_underlay_def("plan.pdf", fmt="pdf", name="1")
    dwf_def = doc.add_underlay_def("plan.dwf", fmt="dwf", name="Sheet")
    dgn_def = doc.add_underlay_def("plan.dgn", fmt="dgn", name="default")

    msp = doc.modelspace()
    made = entities(msp, 0)
    cell = len(made) + 8
    for kind, extra in (("IMAGE", lambda at: msp.add_image(image_def, insert=at, size_in_units=(64, 48))),
                        ("PDFUNDERLAY", lambda at: msp.add_underlay(pdf_def, insert=at, scale=0.5)),
                        ("DWFUNDERLAY", lambda at: msp.add_underlay(dwf_def, insert=at)),
                        ("DGNUNDERLAY", lambda at: msp.add_underlay(dgn_def, insert=at))):
        try:
            extra(((cell % 8) * 100.0, -(cell // 8) * 100.0))
        except (ezdxf.DXFError, ValueError, TypeError, AttributeError) as error:
            print(f"skipped {kind}: {type(error).__name__} {error}", file=sys.stderr)
        cell += 1

    block = doc.blocks.new("EVERY")
    entities(block, 0)
    tagged = doc.blocks.new("TAGGED")
    tagged.add_circle((0, 0), 20)
    tagged.add_attdef("TAG", (-15, -5), dxfattribs={"height": 8, "prompt": "Tag?"})
    ref = msp.add_blockref("TAGGED", ((cell % 8) * 100.0, -(cell // 8) * 100.0),
                           dxfattribs={"layer": "GREEN", "xscale": 2, "rotation": 10})
    ref.add_auto_attribs({"TAG": "A1"})
    grid = msp.add_blockref("EVERY", (0, -2000))
    grid.dxf.column_count, grid.dxf.row_count = 2, 2
    grid.dxf.column_spacing, grid.dxf.row_spacing = 1000, 1000
    msp.add_blockref("TAGGED", (0, -3000), dxfattribs={"layer": "OFF"})

    sheet = doc.layouts.get("Layout1")
    entities(sheet, 0)
    sheet.add_viewport(center=(100, 100), size=(150, 100), view_center_point=(300, -300), view_height=800)

    doc.groups.new("PAIR").extend(list(msp.query("LINE CIRCLE"))[:2])
    xrecord = doc.rootdict.add_xrecord("ROUND_TRIP")
    xrecord.reset([(1, "text"), (40, 1.5), (70, 3), (10, (1, 2, 3))])
    doc.rootdict.add_dict_var("ROUND_TRIP_VARIABLE", "value")
    doc.materials.new("Steel")
    doc.mline_styles.new("DOUBLE").elements.append(0.5, 1)
    doc.mleader_styles.duplicate_entry("Standard", "COPY")
    try:
        doc.objects.add_placeholder(doc.rootdict.dxf.handle)
    except (ezdxf.DXFError, AttributeError, TypeError) as error:
        print(f"skipped ACDBPLACEHOLDER: {error}", file=sys.stderr)
    doc.set_raster_variables(frame=0, quality=1, units="m")
    doc.set_wipeout_variables(frame=1)
    msp.set_redraw_order({e.dxf.handle: "FFFF" for e in list(msp)[:2]})
    try:
        geodata = msp.new_geodata()
        geodata.dxf.design_point = (1, 2, 0)
    except (ezdxf.DXFError, AttributeError) as error:
        print(f"skipped GEODATA: {error}", file=sys.stderr)
    msp.add_line((0, 0), (1, 1)).set_xdata("RoundTrip", [(1000, "extended"), (1040, 2.5)])


def write(folder):
    for version in VERSIONS:
        doc = ezdxf.new(version, setup=True)
        fill(doc)
        name = f"{folder}/kinds-{version}.dxf"
        doc.saveas(name)
        print(name)


class ForeignWriter:
    """The groups of a DXF file as another library writes them, with handles counted up from a
    base. Tables stand at the small fixed handles such libraries give them."""

    TABLE_HANDLES = {"BLOCK_RECORD": "1", "LAYER": "2", "STYLE": "3", "LTYPE": "5", "VIEW": "6", "UCS": "7",
                     "VPORT": "8", "APPID": "9", "DIMSTYLE": "A"}

    def __init__(self, version, base=0x10000):
        self.version = version
        self.r12 = version == "AC1009"
        self.owned = version >= "AC1021"  # the R2000 writer leaves entities without owners
        self.next = base
        self.lines = []
        self.records = {}  # (table, name) -> handle

    def tag(self, code, value):
        if isinstance(value, float):
            value = repr(value)
        self.lines += [f"{code:>3}", str(value)]

    def tags(self, *pairs):
        for code, value in pairs:
            self.tag(code, value)

    def handle(self):
        self.next += 1
        return f"{self.next - 1:X}"

    def point(self, code, x, y, z=0.0):
        self.tags((code, float(x)), (code + 10, float(y)), (code + 20, float(z)))

    def section(self, name, fill):
        self.tags((0, "SECTION"), (2, name))
        fill()
        self.tag(0, "ENDSEC")

    def header(self):
        self.tags((9, "$ACADVER"), (1, self.version))
        if not self.r12:
            self.tags((9, "$HANDSEED"), (5, "20000"), (9, "$DWGCODEPAGE"), (3, "ANSI_1252"))
        else:
            self.tags((9, "$HANDLING"), (70, 1), (9, "$HANDSEED"), (5, "20000"))
        self.tag(9, "$INSBASE")
        self.point(10, 0, 0)
        self.tag(9, "$LIMMAX")
        self.tags((10, 420.0), (20, 297.0))
        self.tags((9, "$LTSCALE"), (40, 2.0), (9, "$TEXTSTYLE"), (7, "NARROW"), (9, "$CLAYER"), (8, "WALLS"),
                  (9, "$CELTYPE"), (6, "BYLAYER"), (9, "$DIMSTYLE"), (2, "ARCH"), (9, "$DIMTXT"), (40, 2.5),
                  (9, "$DIMASZ"), (40, 1.5), (9, "$UCSNAME"), (2, "TILTED"), (9, "$LUNITS"), (70, 2),
                  (9, "$PDMODE"), (70, 34))
        if not self.r12:
            self.tags((9, "$DIMBLK"), (1, "_ARCHTICK"), (9, "$INSUNITS"), (70, 4), (9, "$MEASUREMENT"), (70, 1))

    def table(self, name, entries):
        handle = self.TABLE_HANDLES[name]
        self.tags((0, "TABLE"), (2, name))
        if not self.r12:
            self.tags((5, handle), (330, "0"), (100, "AcDbSymbolTable"))
        self.tag(70, len(entries))
        if name == "DIMSTYLE" and not self.r12:
            self.tags((100, "AcDbDimStyleTable"), (71, len(entries)))
        for record_name, subclass, groups in entries:
            own = self.handle()
            self.records[(name, record_name)] = own
            self.tag(0, name)
            self.tag(105 if name == "DIMSTYLE" else 5, own)
            if not self.r12:
                self.tags((330, handle), (100, "AcDbSymbolTableRecord"), (100, subclass))
            self.tags((2, record_name), (70, 0))
            for code, value in groups:
                self.tag(code, value(self) if callable(value) else value)
        self.tag(0, "ENDTAB")

    def tables(self):
        vport = [(10, 0.0), (20, 0.0), (11, 1.0), (21, 1.0), (12, 150.0), (22, 100.0), (13, 0.0), (23, 0.0),
                 (14, 10.0), (24, 10.0), (15, 10.0), (25, 10.0), (16, 0.0), (26, 0.0), (36, 1.0), (17, 0.0),
                 (27, 0.0), (37, 0.0), (40, 300.0), (41, 1.5), (42, 50.0), (43, 0.0), (44, 0.0), (50, 0.0),
                 (51, 0.0), (71, 16), (72, 100), (73, 1), (74, 3), (75, 0), (76, 1), (77, 0), (78, 0)]
        if not self.r12:
            vport += [(281, 0), (65, 1), (110, 0.0), (120, 0.0), (130, 0.0), (111, 1.0), (121, 0.0),
                      (131, 0.0), (112, 0.0), (122, 1.0), (132, 0.0), (79, 0), (146, 0.0), (60, 3), (61, 5),
                      (292, 1), (282, 1), (141, 0.0), (142, 0.0), (63, 250), (421, 3358443)]
        self.table("VPORT", [("*ACTIVE", "AcDbViewportTableRecord", vport)])
        plain = [(3, ""), (72, 65), (73, 0), (40, 0.0)]
        linetypes = [("CONTINUOUS", "AcDbLinetypeTableRecord", [(3, "Solid line"), (72, 65), (73, 0), (40, 0.0)]),
                     ("DASHED", "AcDbLinetypeTableRecord",
                      [(3, "Dashed __ __ __"), (72, 65), (73, 2), (40, 0.75), (49, 0.5), (74, 0), (49, -0.25),
                       (74, 0)])]
        if not self.r12:
            linetypes = [("ByBlock", "AcDbLinetypeTableRecord", plain),
                         ("ByLayer", "AcDbLinetypeTableRecord", plain)] + linetypes
        self.table("LTYPE", linetypes)
        self.table("LAYER", [("0", "AcDbLayerTableRecord", [(62, 7), (6, "CONTINUOUS")] +
                              ([] if self.r12 else [(370, -3)])),
                             ("WALLS", "AcDbLayerTableRecord", [(62, 1), (6, "DASHED")] +
                              ([] if self.r12 else [(370, 50)])),
                             ("HIDDEN", "AcDbLayerTableRecord", [(62, -5), (6, "CONTINUOUS")])])
        self.table("STYLE", [("STANDARD", "AcDbTextStyleTableRecord",
                              [(40, 0.0), (41, 1.0), (50, 0.0), (71, 0), (42, 2.5), (3, "txt"), (4, "")]),
                             ("NARROW", "AcDbTextStyleTableRecord",
                              [(40, 0.0), (41, 0.8), (50, 0.0), (71, 0), (42, 2.5), (3, "arial.ttf"), (4, "")])])
        self.table("VIEW", [])
        self.table("UCS", [("TILTED", "AcDbUCSTableRecord",
                            [(10, 10.0), (20, 10.0), (30, 0.0), (11, 1.0), (21, 0.0), (31, 0.0), (12, 0.0),
                             (22, 1.0), (32, 0.0)])])
        self.table("APPID", [("ACAD", "AcDbRegAppTableRecord", []), ("OTHERLIB", "AcDbRegAppTableRecord", [])])
        # Every variable, as such libraries write them (readers differ in what a group left out means).
        sizes = [(40, 1.0), (41, 2.5), (42, 0.625), (43, 3.75), (44, 1.25), (45, 0.0), (46, 0.0), (47, 0.0),
                 (48, 0.0), (140, 2.5), (141, 2.5), (142, 0.0), (143, 0.03937007874), (144, 1.0), (145, 0.0),
                 (146, 1.0), (147, 0.625), (71, 0), (72, 0), (73, 0), (74, 0), (75, 0), (76, 0), (77, 1),
                 (78, 8), (170, 0), (171, 3), (172, 1), (174, 0), (175, 0), (176, 0), (177, 0), (178, 0)]
        if not self.r12:
            sizes += [(271, 2), (272, 2), (273, 2), (274, 3), (275, 0), (279, 0), (280, 0), (281, 0), (282, 0),
                      (283, 0), (284, 8), (285, 0), (286, 0), (288, 0), (289, 3)]
        if self.r12:
            arch = [(3, ""), (4, ""), (5, "ARCHTICK"), (6, "DOT"), (7, "OPEN")] + sizes + [(173, 1)]
        else:
            arch = sizes + [(173, 0), (340, lambda w: w.records[("STYLE", "NARROW")]),
                            (342, lambda w: w.records[("BLOCK_RECORD", "_ARCHTICK")])]
        if not self.r12:
            # Block records come after the styles, which point at one: after the two styles' and
            # the two spaces' handles.
            self.records[("BLOCK_RECORD", "_ARCHTICK")] = f"{self.next + 4:X}"
        self.table("DIMSTYLE", [("STANDARD", "AcDbDimStyleTableRecord", sizes + [(173, 0)]),
                                ("ARCH", "AcDbDimStyleTableRecord", arch)])
        if not self.r12:
            blocks = [("*Model_Space", "AcDbBlockTableRecord", []), ("*Paper_Space", "AcDbBlockTableRecord", []),
                      ("_ARCHTICK", "AcDbBlockTableRecord", []), ("DOOR", "AcDbBlockTableRecord", []),
                      ("*D1", "AcDbBlockTableRecord", [])]
            promised = self.records[("BLOCK_RECORD", "_ARCHTICK")]
            self.table("BLOCK_RECORD", blocks)
            assert self.records[("BLOCK_RECORD", "_ARCHTICK")] == promised

    def entity(self, kind, owner, layer="0", extra=()):
        self.tags((0, kind), (5, self.handle()))
        if not self.r12:
            if self.owned:
                self.tag(330, owner)
            self.tag(100, "AcDbEntity")
        self.tag(8, layer)
        for code, value in extra:
            self.tag(code, value)

    def line(self, owner, a, b, layer="0", marker="AcDbLine", extra=()):
        self.entity("LINE", owner, layer, list(extra) + ([] if self.r12 else [(100, marker)]))
        self.point(10, *a)
        self.point(11, *b)

    def block(self, name, fill):
        record = self.records.get(("BLOCK_RECORD", name), "0")
        self.tags((0, "BLOCK"), (5, self.handle()))
        if not self.r12:
            self.tags((330, record), (100, "AcDbEntity"))
        self.tag(8, "0")
        if not self.r12:
            self.tag(100, "AcDbBlockBegin")
        self.tags((2, name), (70, 1 if name.startswith("*D") else 0))
        self.point(10, 0, 0)
        self.tags((3, name), (1, ""))
        fill(record)
        self.tags((0, "ENDBLK"), (5, self.handle()))
        if not self.r12:
            self.tags((330, record), (100, "AcDbEntity"))
        self.tag(8, "0")
        if not self.r12:
            self.tag(100, "AcDbBlockEnd")

    def blocks(self):
        if not self.r12:
            self.block("*Model_Space", lambda owner: None)
            self.block("*Paper_Space", lambda owner: None)
        self.block("_ARCHTICK", lambda owner: self.line(owner, (-0.5, -0.5), (0.5, 0.5), extra=[(370, 50)]))

        def door(owner):
            self.line(owner, (0, 0), (0, 900))
            self.entity("ARC", owner, extra=[] if self.r12 else [(100, "AcDbCircle")])
            self.point(10, 0, 0)
            self.tag(40, 900.0)
            if not self.r12:
                self.tag(100, "AcDbArc")
            self.tags((50, 0.0), (51, 90.0))

        self.block("DOOR", door)

        def dimension_block(owner):
            self.line(owner, (0, 0), (0, 20))
            self.line(owner, (100, 0), (100, 20))
            self.line(owner, (0, 15), (100, 15))

        self.block("*D1", dimension_block)

    def entities(self):
        model = self.records.get(("BLOCK_RECORD", "*Model_Space"), "0")
        subclass = (lambda name: []) if self.r12 else (lambda name: [(100, name)])
        self.line(model, (0, 0), (100, 0), layer="WALLS", extra=[(62, 3)])
        # A line type the R12 table does not describe (another program's complex one).
        self.line(model, (0, 10), (100, 10), extra=[(6, "GAS" if self.r12 else "DASHED")])
        self.entity("CIRCLE", model, extra=subclass("AcDbCircle"))
        self.point(10, 50, 50)
        self.tag(40, 25.0)
        self.entity("TEXT", model, extra=subclass("AcDbText"))
        self.point(10, 0, 100)
        text = "Gr\u00f6\u00dfe \u00f8 25" if self.version < "AC1021" else "Größe ø 25"
        self.tags((40, 5.0), (1, text), (7, "NARROW"))
        if not self.r12:
            self.tag(100, "AcDbText")
        self.entity("INSERT", model, extra=subclass("AcDbBlockReference"))
        self.tag(2, "DOOR")
        self.point(10, 200, 0)
        self.tags((41, 0.1), (42, 0.1), (50, 30.0))
        self.entity("POINT", model, layer="HIDDEN", extra=subclass("AcDbPoint"))
        self.point(10, 5, 5)
        if self.r12:
            self.entity("POLYLINE", model, extra=[(66, 1), (70, 1)])
            self.point(10, 0, 0)
            for x, y in ((0, 0), (50, 0), (50, 50)):
                self.entity("VERTEX", model)
                self.point(10, x, y)
            self.entity("SEQEND", model)
        else:
            self.entity("LWPOLYLINE", model, extra=[(100, "AcDbPolyline"), (90, 3), (70, 1), (43, 0.0)])
            for x, y in ((0, 0), (50, 0), (50, 50)):
                self.tags((10, float(x)), (20, float(y)))
            self.entity("ELLIPSE", model, extra=[(100, "AcDbEllipse")])
            self.point(10, 300, 300)
            self.point(11, 40, 0)
            self.tags((210, 0.0), (220, 0.0), (230, 1.0), (40, 0.5), (41, 0.0), (42, 6.283185307179586))
            self.entity("MTEXT", model, extra=[(100, "AcDbMText")])
            self.point(10, 0, 200)
            self.tags((40, 3.5), (41, 80.0), (71, 1), (72, 5), (1, "Two\\Plines"), (7, "STANDARD"))
        self.entity("DIMENSION", model, extra=subclass("AcDbDimension"))
        self.tag(2, "*D1")
        self.point(10, 100, 15)
        self.point(11, 50, 15)
        self.tags((70, 33), (3, "ARCH"))
        if not self.r12:
            self.tag(100, "AcDbAlignedDimension")
        self.point(13, 0, 0)
        self.point(14, 100, 0)

    def objects(self):
        self.tags((0, "DICTIONARY"), (5, "C"), (330, "0"), (100, "AcDbDictionary"), (281, 1), (3, "ACAD_GROUP"),
                  (350, "D"))
        self.tags((0, "DICTIONARY"), (5, "D"), (330, "C"), (100, "AcDbDictionary"), (281, 1))

    def write(self, name):
        self.tag(999, "otherlib 0.6")
        self.section("HEADER", self.header)
        if not self.r12:
            self.section("CLASSES", lambda: None)
        self.section("TABLES", self.tables)
        self.section("BLOCKS", self.blocks)
        self.section("ENTITIES", self.entities)
        if not self.r12:
            self.section("OBJECTS", self.objects)
        self.tag(0, "EOF")
        encoding = "utf-8" if self.version >= "AC1021" else "cp1252"
        with open(name, "w", encoding=encoding, newline="\r\n") as file:
            file.write("\n".join(self.lines) + "\n")


def foreign(folder):
    for release, version in (("R12", "AC1009"), ("R2000", "AC1015"), ("R2007", "AC1021")):
        name = f"{folder}/foreign-{release}.dxf"
        ForeignWriter(version).write(name)
        print(name)


def number(value):
    if isinstance(value, float):
        if math.isnan(value) or math.isinf(value):
            return str(value)
        return f"{value:.9g}" if abs(value) >= 1e-9 else "0"
    return value


def normal(tags):
    """Tags as comparable values: points and numbers to nine significant places."""
    out = []
    for tag in tags:
        code, value = tag[0], tag[1]
        if isinstance(value, (tuple, list, Vec3)):
            value = tuple(number(float(v)) for v in value)
        else:
            value = number(value)
        out.append((code, value))
    return out


def same(a, b):
    if isinstance(a, (tuple, list, Vec3)) and isinstance(b, (tuple, list, Vec3)):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        return abs(float(a) - float(b)) <= 1e-9 * max(1.0, abs(float(a)))
    return a == b


# What a group left out of a file means where ezdxf gives no default: a program that writes the
# value reads the same.
ABSENT_MEANS = {
    ("MTEXT", "width"): 0.0,
    ("VPORT", "ucs_origin"): (0, 0, 0),
    ("VPORT", "ucs_xaxis"): (1, 0, 0),
    ("VPORT", "ucs_yaxis"): (0, 1, 0),
    ("VPORT", "ucs_ortho_type"): 0,
}
# Angles that are the same modulo a full turn.
ANGLES = ("start_angle", "end_angle", "rotation")
# Files of the program's kind mark the begin and end of the paper space block as in paper space.
MARKERS = ("BLOCK", "ENDBLK")


def parts(entity):
    """The entity and the entities that travel inside its export: vertices, attributes, the end,
    the columns of a paragraph text."""
    yield entity
    columns = getattr(entity, "_columns", None)
    if columns is not None:
        yield from (column for column in getattr(columns, "linked_columns", []) if hasattr(column, "DXFATTRIBS"))
    for name in ("vertices", "attribs"):
        items = getattr(entity, name, [])
        if isinstance(items, list):
            yield from (item for item in items if hasattr(item, "DXFATTRIBS"))
    seqend = getattr(entity, "seqend", None)
    if seqend is not None:
        yield seqend


def without_defaults(entity):
    """An attribute given with its default value reads as one left out: both are the same value.
    Names of line types are the same in any letter case."""
    kind = entity.dxftype()
    for name in list(entity.DXFATTRIBS._attribs):
        if name == "linetype" and entity.dxf.hasattr(name):
            entity.dxf.linetype = entity.dxf.linetype.upper()
        if name in ANGLES and entity.dxf.hasattr(name):
            entity.dxf.set(name, entity.dxf.get(name) % 360.0)
        if not entity.dxf.hasattr(name) or (kind in MARKERS and name == "paperspace"):
            entity.dxf.discard(name)
            continue
        # The alignment point of a text aligned left on its baseline is not used.
        if name == "align_point" and not entity.dxf.get("halign", 0) and not entity.dxf.get("valign", 0):
            entity.dxf.discard(name)
            continue
        default = ABSENT_MEANS.get((kind, name), entity.dxf.dxf_default_value(name))
        value = entity.dxf.get(name)
        if (default is not None and same(value, default)) or (name == "owner" and value == "0"):
            entity.dxf.discard(name)


def exported(entity, version):
    for part in parts(entity):
        without_defaults(part)
    collector = TagCollector(dxfversion=version)
    entity.export_dxf(collector)
    return normal(collector.tags)


def file_handles(name):
    """The handles the file itself gives (5 and 105), not those a reader makes up for what has none."""
    handles = set()
    with open(name, encoding="utf-8", errors="replace") as file:
        lines = file.read().splitlines()
    header = False
    for i in range(0, len(lines) - 1, 2):
        code, value = lines[i].strip(), lines[i + 1].strip()
        if code == "2" and value == "HEADER":
            header = True
        elif code == "0" and value == "ENDSEC":
            header = False
        elif code in ("5", "105") and not header:
            handles.add(value.upper())
    return handles





def file_variables(name):
    """The names of the header variables the file itself gives."""
    names = []
    with open(name, encoding="utf-8", errors="replace") as file:
        lines = file.read().splitlines()
    for i in range(0, len(lines) - 1, 2):
        code, value = lines[i].strip(), lines[i + 1].strip()
        if code == "0" and value == "ENDSEC":
            break
        if code == "9":
            names.append(value)
    return names


# Header variables a save changes by design: the version written, the handle seed (checked on its
# own) and the user timer, which starts again at each open.
CHANGED_BY_SAVE = ("$ACADVER", "$HANDSEED", "$TDUSRTIMER")
# Header variables that name a record: names are the same in any letter case.
RECORD_NAMES = ("$CLAYER", "$CELTYPE", "$TEXTSTYLE", "$DIMSTYLE", "$DIMTXSTY", "$UCSNAME", "$PUCSNAME",
                "$CMLSTYLE")


def header_differences(before, after, before_name, after_name):
    differences = []
    for name in file_variables(before_name):
        if name in CHANGED_BY_SAVE or name not in before.header:
            continue
        a, b = before.header.get(name), after.header.get(name)
        # A name left empty reads as one left out.
        if a in ("", None) and b in ("", None):
            continue
        if name in RECORD_NAMES and isinstance(a, str) and isinstance(b, str) and a.upper() == b.upper():
            continue
        if not same(number(a) if not isinstance(a, (tuple, list, Vec3)) else a,
                    number(b) if not isinstance(b, (tuple, list, Vec3)) else b):
            differences.append(f"header {name}: {a!r} became {b!r}")
    seed = int(after.header.get("$HANDSEED", "0"), 16)
    # Handles below the seed may be spoken for: objects made after the open get handles above it.
    given_seed = int(before.header.get("$HANDSEED", "0"), 16) if "$HANDSEED" in file_variables(before_name) else 0
    if seed < given_seed:
        differences.append(f"header $HANDSEED: {given_seed:X} went back to {seed:X}")
    given = file_handles(after_name)
    highest = max((int(handle, 16) for handle in after.entitydb.keys() if handle.upper() in given), default=0)
    if seed <= highest:
        differences.append(f"header $HANDSEED: {seed:X} is not above the handle {highest:X}")
    return differences


def release12_viewport_data(entity, before_version):
    """A release 12 viewport carries its data as the ACAD application's extended data, which ezdxf
    turns into attributes: the same data a newer file gives as both."""
    if before_version == "AC1009" and entity.dxftype() == "VIEWPORT" and entity.has_xdata("ACAD"):
        entity.discard_xdata("ACAD")


HANDLE_CODES = tuple(range(320, 370)) + tuple(range(390, 400)) + (480, 481)


def drop_made_up_references(entity, other, given):
    """What ezdxf makes for a file that lacks it (a plot style, layouts, dictionaries) gets handles
    of ezdxf's choice, which the file never gave: references to them, and dictionary entries of
    them, are no part of the file."""
    for name, attribute in list(entity.DXFATTRIBS._attribs.items()):
        if attribute.code in HANDLE_CODES and entity.dxf.hasattr(name):
            value = entity.dxf.get(name)
            if isinstance(value, str) and value.upper() not in given and value != "0":
                entity.dxf.discard(name)
                other.dxf.discard(name)
    if entity.dxftype() == "DICTIONARY":
        for key in list(entity.keys()):
            target = entity.get(key)
            handle = target.dxf.handle if getattr(target, "dxf", None) is not None else str(target)
            if handle.upper() not in given:
                entity.discard(key)
                if key in other:
                    other.discard(key)


def describe(entity):
    return f"{entity.dxftype()} {entity.dxf.handle}"


def compare(before_name, after_name):
    before = ezdxf.readfile(before_name)
    after = ezdxf.readfile(after_name)
    version = before.dxfversion
    given = file_handles(before_name)
    differences = []
    for handle, entity in before.entitydb.items():
        if entity.dxftype() in ("CLASS",) or handle.upper() not in given:
            continue
        other = after.entitydb.get(handle)
        if other is None:
            differences.append(f"{describe(entity)}: missing")
            continue
        if other.dxftype() != entity.dxftype():
            differences.append(f"{describe(entity)}: became {other.dxftype()}")
            continue
        if other.dxftype() == "DICTIONARY":
            # What the program adds (a table style of its own, say) is no change of what was there.
            for key in [key for key in other.keys() if key not in entity.keys()]:
                target = other.get(key)
                handle = target.dxf.handle if getattr(target, "dxf", None) is not None else str(target)
                if handle.upper() not in given:
                    other.discard(key)
        release12_viewport_data(other, version)
        drop_made_up_references(entity, other, given)
        a = exported(entity, version)
        b = exported(other, version)
        if a != b:
            differences.append(f"{describe(entity)}: {first_difference(a, b)}")
    differences += header_differences(before, after, before_name, after_name)
    for line in differences:
        print(line)
    if not differences:
        print("OK")


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return f"group {i}: {x} became {y}"
    if len(a) > len(b):
        return f"lost {a[len(b):len(b) + 4]} ({len(a) - len(b)} groups)"
    return f"gained {b[len(a):len(a) + 4]} ({len(b) - len(a)} groups)"


def columns(name):
    for text in ezdxf.readfile(name).modelspace().query("MTEXT"):
        count = text.columns.count if text.has_columns else 1
        print(f"insert {tuple(text.dxf.insert)} direction {tuple(text.dxf.get('text_direction', (1, 0, 0)))} "
              f"height {text.dxf.char_height} width {text.dxf.get('width')} columns {count}")


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "write":
        write(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "foreign":
        foreign(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "columns":
        columns(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "compare":
        compare(sys.argv[2], sys.argv[3])
    else:
        print(__doc__ if __doc__ else "usage: write FOLDER | compare BEFORE AFTER", file=sys.stderr)
        sys.exit(2)
