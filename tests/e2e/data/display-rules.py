# Writes the drawings of DisplayRulesEndToEndTest with ezdxf (python3-ezdxf), into the folder
# given (this one by default). Run: /usr/bin/python3 display-rules.py [folder]
#   layer-zero-blocks.dxf  a block drawn on layer 0 (square ByLayer, circle ByBlock) inserted at
#                          x = 0 on an off layer, 15 frozen, 30 green, 45 green coloured red; a
#                          dimension on an off layer below them
#   unordered-hatch.dxf    an ANSI31 hatch of the triangle (0,0) (20,0) (10,15) whose second edge
#                          runs from the first one's start
#   kinds-and-widths.dxf   a line under a wipeout, a ray up from (30,0), a construction line along
#                          y = -5, a dimension with its definition points, a free point (PDMODE 3),
#                          a polyline 4 wide and a 2D polyline widening from 1 to 5
#   dimension-on-space.dxf a dimension whose block is named *Model_Space
import os
import sys

import ezdxf

folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))


def layer_zero_blocks():
    doc = ezdxf.new('R2010')
    doc.layers.add('OFF', color=1).off()
    doc.layers.add('FROZEN', color=5).freeze()
    doc.layers.add('GREEN', color=3)
    doc.layers.add('DIMOFF', color=4).off()
    block = doc.blocks.new('SQUARE')
    block.add_lwpolyline([(0, 0), (10, 0), (10, 10), (0, 10)], close=True,
                         dxfattribs={'layer': '0', 'color': 256})
    block.add_circle((5, 5), 3, dxfattribs={'layer': '0', 'color': 0})
    msp = doc.modelspace()
    msp.add_blockref('SQUARE', (0, 0), dxfattribs={'layer': 'OFF'})
    msp.add_blockref('SQUARE', (15, 0), dxfattribs={'layer': 'FROZEN'})
    msp.add_blockref('SQUARE', (30, 0), dxfattribs={'layer': 'GREEN'})
    msp.add_blockref('SQUARE', (45, 0), dxfattribs={'layer': 'GREEN', 'color': 1})
    msp.add_linear_dim(base=(20, -14), p1=(0, -10), p2=(40, -10), dxfattribs={'layer': 'DIMOFF'}).render()
    doc.saveas(os.path.join(folder, 'layer-zero-blocks.dxf'))


def unordered_hatch():
    doc = ezdxf.new('R2010')
    hatch = doc.modelspace().add_hatch(color=7)
    hatch.set_pattern_fill('ANSI31', scale=0.5)
    path = hatch.paths.add_edge_path()
    path.add_line((0, 0), (20, 0))
    path.add_line((0, 0), (10, 15))
    path.add_line((10, 15), (20, 0))
    doc.saveas(os.path.join(folder, 'unordered-hatch.dxf'))


def kinds_and_widths():
    doc = ezdxf.new('R2010')
    doc.header['$PDMODE'] = 3
    doc.header['$PDSIZE'] = 2
    msp = doc.modelspace()
    msp.add_line((0, 5), (20, 5))
    msp.add_wipeout([(2, 2), (8, 2), (8, 8), (2, 8)])
    msp.add_ray((30, 0), (0, 1))
    msp.add_xline((0, -5), (1, 0))
    msp.add_linear_dim(base=(50, 4), p1=(40, 0), p2=(60, 0)).render()
    msp.add_point((70, 0))
    msp.add_lwpolyline([(0, 20), (20, 20), (20, 30)], dxfattribs={'const_width': 4})
    polyline = msp.add_polyline2d([(40, 20), (60, 20)])
    for vertex in polyline.vertices:
        vertex.dxf.start_width = 1
        vertex.dxf.end_width = 5
    doc.saveas(os.path.join(folder, 'kinds-and-widths.dxf'))


def dimension_on_space():
    doc = ezdxf.new('R2010')
    msp = doc.modelspace()
    msp.add_line((0, 0), (20, 0))
    dimension = msp.add_linear_dim(base=(10, 5), p1=(0, 0), p2=(20, 0))
    dimension.render()
    dimension.dimension.dxf.geometry = '*Model_Space'
    doc.saveas(os.path.join(folder, 'dimension-on-space.dxf'))


layer_zero_blocks()
unordered_hatch()
kinds_and_widths()
dimension_on_space()
