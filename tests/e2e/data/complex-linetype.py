# Writes complex-linetype.dxf with ezdxf (python3-ezdxf): a DXF 2000 drawing with a line type that
# draws a text in its pattern ("GAS", its element described by groups 74 to 45 after the dash) and a
# block with an attribute definition, whose BLOCK and ENDBLK have handles of their own. Run:
#   /usr/bin/python3 complex-linetype.py complex-linetype.dxf
import sys

import ezdxf

doc = ezdxf.new('R2000')
doc.linetypes.add("GAS", pattern='A,.5,-.2,["GAS",STANDARD,S=.1,U=0.0,X=-0.1,Y=-.05],-.25',
                  description="Gas ----GAS----GAS----", length=0.95)
tagged = doc.blocks.new("TAGGED")
tagged.add_circle((0, 0), 20)
tagged.add_attdef("TAG", (-15, -5), dxfattribs={"height": 8})
doc.modelspace().add_line((0, 0), (10, 0), dxfattribs={"linetype": "GAS"})
doc.modelspace().add_blockref("TAGGED", (50, 0)).add_auto_attribs({"TAG": "A1"})
doc.saveas(sys.argv[1])
