#!/usr/bin/python3
# The round trip of drawings another program wrote. Uses ezdxf (Debian's python3-ezdxf) as the
# independent writer and reader.
#
#   ezdxf_round_trip.py write FOLDER
#       Writes kinds-<version>.dxf for each DXF version from 2000 to 2018: an entity of every kind
#       ezdxf writes (in model space, in a block and on a sheet) and the objects and table records
#       that go with them, including a paragraph text of three static columns. Prints the names.
#   ezdxf_round_trip.py columns DRAWING
#       Prints each paragraph text of model space as ezdxf reads it: insertion point, direction,
#       letter height, width and the number of its columns.
#   ezdxf_round_trip.py compare BEFORE AFTER
#       Reads both drawings and compares every table record, entity and object of BEFORE with the
#       one of the same handle in AFTER, attribute by attribute as ezdxf reads them (their export
#       in BEFORE's version, numbers to nine places). Prints one line per difference, "OK" when
#       there is none. Objects that AFTER adds are no difference; a missing or changed one is.
import math
import sys

import ezdxf
from ezdxf.lldxf.tagwriter import TagCollector
from ezdxf.math import Vec3

VERSIONS = ("R2000", "R2004", "R2007", "R2010", "R2013", "R2018")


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
        a = exported(entity, version)
        b = exported(other, version)
        if a != b:
            differences.append(f"{describe(entity)}: {first_difference(a, b)}")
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
    elif len(sys.argv) == 3 and sys.argv[1] == "columns":
        columns(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "compare":
        compare(sys.argv[2], sys.argv[3])
    else:
        print(__doc__ if __doc__ else "usage: write FOLDER | compare BEFORE AFTER", file=sys.stderr)
        sys.exit(2)
