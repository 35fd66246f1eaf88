# Writes sheet-viewports.dxf with ezdxf (python3-ezdxf): a DXF 2018 drawing whose model space holds
# a circle of radius 40 about (50, 50) and a line across it, and whose sheet Layout1 (A4 across,
# millimetres) holds a text on the paper and three viewports onto the circle, numbered 2, 3 and 4:
#   2  on,  centre (80, 110),  120 x 120, showing (50, 50) 120 high
#   3  off, centre (220, 50),  60 x 60
#   4  on,  centre (220, 140), 100 x 80,  showing (50, 50) 100 high
# The sheet is the current tab and is worked on its paper. Run:
#   /usr/bin/python3 sheet-viewports.py sheet-viewports.dxf
import sys

import ezdxf

doc = ezdxf.new('R2018')
model = doc.modelspace()
model.add_circle((50, 50), 40)
model.add_line((0, 50), (100, 50))
sheet = doc.layouts.get('Layout1')
sheet.page_setup(size=(297, 210), margins=(5, 5, 5, 5), units='mm')
sheet.add_text('Title', dxfattribs={'height': 8, 'insert': (20, 15)})
first = sheet.add_viewport(center=(80, 110), size=(120, 120), view_center_point=(50, 50), view_height=120)
off = sheet.add_viewport(center=(220, 50), size=(60, 60), view_center_point=(50, 50), view_height=60)
off.dxf.status = 0
last = sheet.add_viewport(center=(220, 140), size=(100, 80), view_center_point=(50, 50), view_height=100)
for number, viewport in enumerate((first, off, last), 2):
    viewport.dxf.id = number
doc.layouts.set_active_layout('Layout1')
doc.header['$TILEMODE'] = 0
doc.saveas(sys.argv[1])
