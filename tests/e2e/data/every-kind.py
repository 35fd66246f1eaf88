# Writes every-kind.dxf with ezdxf (python3-ezdxf): one entity of each common kind, each in a
# cell of its own. Cells are 100 x 100 units, six to a row from (0, 0) going right, rows going
# down; entity i lies in cell i. A magenta frame round the four rows of cells comes last, for
# finding the cells in a picture. Run: /usr/bin/python3 every-kind.py every-kind.dxf
import sys

import ezdxf

doc = ezdxf.new('R2010', setup=True)
msp = doc.modelspace()

# Dimensions and leaders sized for cells of 100 units.
style = doc.dimstyles.get('EZDXF')
for name, value in {'dimtxt': 8, 'dimasz': 6, 'dimexo': 2, 'dimexe': 3, 'dimgap': 2, 'dimdec': 0, 'dimlfac': 1}.items():
    style.dxf.set(name, value)

mark = doc.blocks.new('MARK')
mark.add_line((-20, -20), (20, 20))
mark.add_line((-20, 20), (20, -20))
tagged = doc.blocks.new('TAGGED')
tagged.add_circle((0, 0), 20)
tagged.add_attdef('TAG', (-15, -5), dxfattribs={'height': 8})


def at(i, x, y):
    return ((i % 6) * 100.0 + x, -(i // 6) * 100.0 + y)


def xyseb(i, x, y, bulge):
    return at(i, x, y) + (0, 0, bulge)


def xyb(i, x, y, bulge):
    return at(i, x, y) + (bulge,)


i = 0
msp.add_line(at(i, 10, 10), at(i, 90, 90)); i += 1
msp.add_circle(at(i, 50, 50), 35); i += 1
msp.add_arc(at(i, 50, 50), 35, 30, 250); i += 1
msp.add_ellipse(at(i, 50, 50), major_axis=(40, 0), ratio=0.5); i += 1
msp.add_lwpolyline([xyseb(i, 10, 10, -0.5), xyseb(i, 90, 10, 0), xyseb(i, 90, 90, 0), xyseb(i, 10, 90, 0)],
                   format='xyseb', close=True); i += 1
msp.add_polyline2d([at(i, 10, 10), at(i, 50, 90), at(i, 90, 10)]); i += 1
msp.add_text('TEXT', dxfattribs={'height': 15, 'insert': at(i, 10, 40)}); i += 1
msp.add_mtext('MTEXT\\Pline', dxfattribs={'char_height': 12, 'insert': at(i, 10, 80)}); i += 1
msp.add_blockref('MARK', at(i, 50, 50)); i += 1
msp.add_blockref('TAGGED', at(i, 50, 50)).add_auto_attribs({'TAG': 'A1'}); i += 1
msp.add_open_spline([at(i, 10, 10), at(i, 30, 90), at(i, 70, 10), at(i, 90, 90)]); i += 1
# A spline given by its fit points and end tangents only.
fitted = msp.add_spline(fit_points=[at(i, 10, 50), at(i, 35, 85), at(i, 65, 15), at(i, 90, 50)])
fitted.dxf.start_tangent = (0, 1, 0)
fitted.dxf.end_tangent = (0, 1, 0); i += 1
msp.add_point(at(i, 50, 50)); i += 1
# A solid hatch of a triangle.
solid = msp.add_hatch(color=1)
solid.paths.add_polyline_path([at(i, 10, 10), at(i, 90, 10), at(i, 50, 90)], is_closed=True); i += 1
# A pattern hatch whose boundary is lines and an arc, with an island of a polyline with a bulge.
pattern = msp.add_hatch(color=3)
pattern.set_pattern_fill('ANSI31', color=3, scale=0.5)
edges = pattern.paths.add_edge_path(flags=1)
edges.add_line(at(i, 10, 10), at(i, 60, 10))
edges.add_arc(at(i, 60, 40), 30, -90, 90)
edges.add_line(at(i, 60, 70), at(i, 10, 70))
edges.add_line(at(i, 10, 70), at(i, 10, 10))
pattern.paths.add_polyline_path([xyb(i, 25, 25, 0), xyb(i, 45, 25, 1), xyb(i, 45, 50, 0), xyb(i, 25, 50, 0)],
                                is_closed=True, flags=16); i += 1
# A solid hatch bounded by an elliptic arc and a spline.
curved = msp.add_hatch(color=5)
edges = curved.paths.add_edge_path(flags=1)
edges.add_ellipse(at(i, 50, 50), major_axis=(40, 0), ratio=0.5, start_angle=0, end_angle=180)
edges.add_spline(fit_points=None, control_points=[at(i, 10, 50), at(i, 30, 0), at(i, 70, 0), at(i, 90, 50)],
                 knot_values=[0, 0, 0, 0, 1, 1, 1, 1], degree=3); i += 1
msp.add_solid([at(i, 10, 10), at(i, 90, 10), at(i, 10, 90), at(i, 90, 90)]); i += 1
msp.add_3dface([at(i, 10, 10), at(i, 90, 20), at(i, 80, 90), at(i, 20, 80)]); i += 1
msp.add_trace([at(i, 10, 40), at(i, 90, 40), at(i, 10, 60), at(i, 90, 60)]); i += 1
# The same linear dimension twice: with the block that shows it, and without one.
msp.add_linear_dim(base=at(i, 50, 70), p1=at(i, 10, 30), p2=at(i, 90, 30)).render(); i += 1
msp.add_linear_dim(base=at(i, 50, 70), p1=at(i, 10, 30), p2=at(i, 90, 30)); i += 1
msp.add_leader([at(i, 10, 10), at(i, 50, 80), at(i, 90, 80)], dxfattribs={'has_arrowhead': 1}); i += 1
msp.add_mline([at(i, 10, 20), at(i, 50, 80), at(i, 90, 20)], dxfattribs={'scale_factor': 10}); i += 1
msp.add_lwpolyline([(0, -300), (600, -300), (600, 100), (0, 100)], close=True, dxfattribs={'color': 6})
doc.saveas(sys.argv[1])
