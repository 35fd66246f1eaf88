#!/usr/bin/env python3
# Writes the seeds of the drawing fuzz target: one drawing holding an entity of every kind the
# program reads, in model space, in a block and on a sheet, written as each DXF version from 2000
# to 2018 (ezdxf, Debian's python3-ezdxf). Usage: make-drawing-seeds.py FOLDER
import math
import sys

import ezdxf


def fill(doc):
    doc.layers.add("GREEN", color=3)
    doc.layers.add("OFF", color=1).off()
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0), dxfattribs={"layer": "GREEN"})
    msp.add_circle((5, 5), 2)
    msp.add_arc((5, 5), 3, 10, 170)
    msp.add_ellipse((20, 0), major_axis=(4, 1), ratio=0.5, start_param=0, end_param=math.pi)
    msp.add_point((1, 1))
    msp.add_lwpolyline([(0, 10, 0, 0, 0.5), (5, 12, 1, 1, 0), (10, 10)], format="xyseb")
    msp.add_polyline2d([(0, 20), (5, 22), (10, 20)], dxfattribs={"flags": 0})
    msp.add_polyline3d([(0, 30, 0), (5, 32, 1), (10, 30, 2)])
    mesh = msp.add_polymesh((3, 3))
    for m in range(3):
        for n in range(3):
            mesh.set_mesh_vertex((m, n), (m, n, (m + n) % 2))
    face = msp.add_polyface()
    face.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
    fit = msp.add_spline([(30, 0), (32, 3), (35, 1), (38, 4)])
    fit.dxf.degree = 3
    msp.add_open_spline([(30, 10), (32, 13), (35, 11), (38, 14), (40, 10)], degree=3)
    msp.add_text("Text", dxfattribs={"height": 1.0}).set_placement((0, 40))
    msp.add_mtext("Paragraph\\Ptext", dxfattribs={"char_height": 0.8, "insert": (10, 40)})
    msp.add_solid([(0, 50), (2, 50), (0, 52), (2, 52)])
    msp.add_trace([(5, 50), (7, 50), (5, 52), (7, 52)])
    msp.add_3dface([(10, 50, 0), (12, 50, 0), (12, 52, 1), (10, 52, 1)])
    solid = msp.add_hatch(color=2)
    solid.paths.add_polyline_path([(20, 20), (25, 20), (25, 25), (20, 25)], is_closed=True)
    pattern = msp.add_hatch(color=4)
    pattern.set_pattern_fill("ANSI31", scale=0.5)
    edges = pattern.paths.add_edge_path()
    edges.add_line((30, 20), (35, 20))
    edges.add_arc((35, 22.5), 2.5, -90, 90)
    edges.add_line((35, 25), (30, 25))
    edges.add_line((30, 25), (30, 20))
    msp.add_linear_dim(base=(0, -5), p1=(0, 0), p2=(10, 0)).render()
    msp.add_radius_dim(center=(5, 5), radius=2, angle=45).render()
    msp.add_leader([(40, 40), (45, 45), (50, 45)])
    msp.add_mline([(0, 60), (10, 60), (10, 65)])
    msp.add_ray((50, 0), (1, 1, 0))
    msp.add_xline((50, 10), (1, 0, 0))
    msp.add_wipeout([(60, 0), (65, 0), (65, 5), (60, 5)])
    polygon = msp.add_mpolygon(color=3, fill_color=5)
    polygon.paths.add_polyline_path([(60, 10), (70, 10), (70, 20), (60, 20)], is_closed=True)
    polygon.paths.add_polyline_path([(62, 12), (68, 12), (68, 18), (62, 18)], is_closed=True)
    patterned = msp.add_mpolygon(color=3)
    patterned.paths.add_polyline_path([(60, 30, 0.5), (70, 30, 0), (65, 35, 0)], is_closed=True)
    patterned.set_pattern_fill("ANSI31", scale=0.5)
    if doc.dxfversion >= "AC1018":
        jog = doc.blocks.new_anonymous_block("D")
        jog.add_line((83, 17), (80, 25))
        jog.add_mtext("R5", dxfattribs={"char_height": 1})
        msp.new_entity("LARGE_RADIAL_DIMENSION", {
            "geometry": jog.name, "dimstyle": "Standard", "dimtype": 9 | 32, "defpoint": (80, 20),
            "chord_point": (83.5, 23.5), "override_center": (83, 17), "jog_point": (83, 19)})
    block = doc.blocks.new("B")
    block.add_line((0, 0), (1, 1))
    block.add_circle((0.5, 0.5), 0.5, dxfattribs={"color": 0})
    block.add_attdef("TAG", (0, -1), dxfattribs={"height": 0.3})
    insert = msp.add_blockref("B", (70, 0), dxfattribs={"layer": "GREEN", "color": 1})
    insert.add_auto_attribs({"TAG": "value"})
    grid = msp.add_blockref("B", (80, 0))
    grid.dxf.column_count, grid.dxf.row_count = 3, 2
    grid.dxf.column_spacing, grid.dxf.row_spacing = 2, 2
    msp.add_blockref("B", (90, 0), dxfattribs={"layer": "OFF"})
    sheet = doc.layouts.get("Layout1")
    sheet.add_line((0, 0), (100, 0))
    sheet.add_viewport(center=(100, 100), size=(150, 100), view_center_point=(30, 30), view_height=80)


def ellipses_outside_the_form(folder):
    """Ellipses as other programs write them: ratios above 1 and below 0, an axis of zero length."""
    doc = ezdxf.new("R2018", setup=True)
    msp = doc.modelspace()
    given = []
    for ratio, major in ((2.0, (-20, -20)), (3.5, (12, 0)), (-0.5, (10, 5)), (0.5, (0.0, 0.0))):
        given.append((msp.add_ellipse((0, 0), major_axis=(1, 0), ratio=0.5, start_param=0.5, end_param=2.0),
                      ratio, major))
    doc.saveas(f"{folder}/ellipses-outside-the-form.dxf")
    # ezdxf writes neither value: they go into the file past it.
    with open(f"{folder}/ellipses-outside-the-form.dxf", encoding="utf-8") as f:
        text = f.read()
    for ellipse, ratio, major in given:
        head = f"  0\nELLIPSE\n  5\n{ellipse.dxf.handle}\n"
        at = text.index(head)
        end = text.index("  0\n", at + len(head))
        body = text[at:end].replace(" 11\n1.0\n 21\n0.0\n", f" 11\n{major[0]!r}\n 21\n{major[1]!r}\n")
        body = body.replace(" 40\n0.5\n", f" 40\n{ratio!r}\n")
        text = text[:at] + body + text[end:]
    with open(f"{folder}/ellipses-outside-the-form.dxf", "w", encoding="utf-8") as f:
        f.write(text)


def main(folder):
    for version in ("R2000", "R2004", "R2007", "R2010", "R2018"):
        doc = ezdxf.new(version, setup=True)
        fill(doc)
        doc.saveas(f"{folder}/every-kind-{version}.dxf")
    ellipses_outside_the_form(folder)


if __name__ == "__main__":
    main(sys.argv[1])
