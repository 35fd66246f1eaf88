# Writes three-columns.dxf with ezdxf (python3-ezdxf): a DXF 2018 drawing of one paragraph text of
# three static columns 50 units wide and 5 apart, letters 4 high, inserted at (10, 90), whose
# column data ezdxf writes after a "101 Embedded Object" marker. Run:
#   /usr/bin/python3 three-columns.py three-columns.dxf
import sys

import ezdxf

doc = ezdxf.new('R2018')
doc.modelspace().add_mtext_static_columns(
    ["First column text " * 5, "Second column text " * 5, "Third column text " * 5],
    width=50, gutter_width=5, height=100, dxfattribs={'char_height': 4, 'insert': (10, 90)})
doc.saveas(sys.argv[1])
