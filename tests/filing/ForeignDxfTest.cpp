#include "FilingFixture.h"

#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdDbLinetypeTableRecord.h"
#include "OdDbProxyEntity.h"
#include "OdDbSymbolTable.h"
#include "OdDbText.h"

namespace {
// Groups are written one per two lines (code, value), each followed by a space, the way many
// programs write them; the comments below sit between the lines and are removed before reading.
std::string dxf(const char* text) {
    std::string out, line;
    for (const char* p = text;; ++p) {
        if (*p == '\n' || *p == '\0') {
            size_t hash = line.find("  #");
            if (hash != std::string::npos)
                line.erase(hash);
            if (!out.empty() || !line.empty())
                out += line + "\r\n"; // files from other programs end lines with CR LF
            line.clear();
            if (!*p || (!p[1] && line.empty()))
                break;
        } else {
            line.push_back(*p);
        }
    }
    return out;
}

// A DXF file of version 2000 as another CAD program writes it: handles, owners, reactor lists,
// subclass markers, upper-case table entries, a block with a line, and entities this SDK has no
// class for (circle, text, block reference).
const char* const kOtherProgramDxf = R"(
999  # a comment line: the writing program's name
Made by another program
0
SECTION
2
HEADER
9
$ACADVER  # version 2000
1
AC1015
9
$HANDSEED
5
FF
9
$CLAYER  # current layer, by name
8
WALLS
9
$INSBASE  # a point variable: x, y and z in three groups
10
1.5
20
2.5
30
0.0
9
$LTSCALE
40
2.0
9
$SOMEOTHERVAR  # a variable this program does not know
70
12
0
ENDSEC
0
SECTION
2
TABLES
0
TABLE
2
LTYPE
5
5
330
0
100
AcDbSymbolTable
70
1
0
LTYPE
5
14
330
5
100
AcDbSymbolTableRecord
100
AcDbLinetypeTableRecord
2
CONTINUOUS
70
0
3
Solid line
72
65
73
0
40
0.0
0
ENDTAB
0
TABLE
2
LAYER
5
2
330
0
100
AcDbSymbolTable
70
2
0
LAYER
5
10
330
2
100
AcDbSymbolTableRecord
100
AcDbLayerTableRecord
2
0
70
0
62
7
6
CONTINUOUS
0
LAYER
5
11
330
2
100
AcDbSymbolTableRecord
100
AcDbLayerTableRecord
2
WALLS
70
5  # frozen (1) and locked (4)
62
-3  # colour 3, the layer is off
6
CONTINUOUS
370
-3  # line weight: not kept by this program's layers
0
ENDTAB
0
TABLE
2
BLOCK_RECORD
5
1
330
0
100
AcDbSymbolTable
70
3
0
BLOCK_RECORD
5
1F
330
1
100
AcDbSymbolTableRecord
100
AcDbBlockTableRecord
2
*Model_Space
340
22
0
BLOCK_RECORD
5
1B
330
1
100
AcDbSymbolTableRecord
100
AcDbBlockTableRecord
2
*Paper_Space
340
1E
0
BLOCK_RECORD
5
30
330
1
100
AcDbSymbolTableRecord
100
AcDbBlockTableRecord
2
DOOR
0
ENDTAB
0
ENDSEC
0
SECTION
2
BLOCKS
0
BLOCK
5
31
330
30
100
AcDbEntity
8
0
100
AcDbBlockBegin
2
DOOR
70
0
10
10.0
20
20.0
30
0.0
3
DOOR
1

0
LINE  # the door's leaf
5
32
330
30
100
AcDbEntity
8
0
100
AcDbLine
10
0.0
20
0.0
30
0.0
11
0.0
21
900.0
31
0.0
0
ENDBLK
5
33
330
30
100
AcDbEntity
8
0
100
AcDbBlockEnd
0
ENDSEC
0
SECTION
2
ENTITIES
0
LINE
5
40
102
{ACAD_REACTORS  # a reactor list before the owner: its 330 is not the owner
330
99
102
}
330
1F
100
AcDbEntity
8
WALLS
62
1
370
25  # line weight: this program's lines do not keep it, but it is written back
100
AcDbLine
10
0.0
20
0.0
30
0.0
11
5000.0
21
0.0
31
0.0
0
CIRCLE
5
41
330
1F
100
AcDbEntity
8
WALLS
100
AcDbCircle
10
100.0
20
200.0
30
0.0
40
50.0
0
TEXT
5
42
330
1F
100
AcDbEntity
8
NOTES  # a layer the table does not list
100
AcDbText
10
1.0
20
2.0
30
0.0
40
2.5
1
Kitchen
100
AcDbText
0
INSERT
5
43
330
1F
100
AcDbEntity
8
0
100
AcDbBlockReference
2
DOOR
10
300.0
20
0.0
30
0.0
0
LWPOLYLINE  # 2D vertices: x and y only, which must stay so
5
44
330
1F
100
AcDbEntity
8
0
100
AcDbPolyline
90
2
70
0
10
1.0
20
5.0
10
7.0
20
5.0
0
ENDSEC
0
SECTION
2
OBJECTS
0
DICTIONARY
5
C
330
0
100
AcDbDictionary
3
ACAD_GROUP
350
D
0
DICTIONARY
5
D
330
C
100
AcDbDictionary
0
ENDSEC
0
EOF
)";

// The oldest files: no handles, no subclass markers, no block records, only the entities.
const char* const kOldStyleDxf = R"(
0
SECTION
2
ENTITIES
0
LINE
8
SKETCH
62
4
10
1.0
20
2.0
30
3.0
11
4.0
21
5.0
31
6.0
0
ENDSEC
0
EOF
)";

OdDbObjectId recordIdNamed(const OdDbObjectId& tableId, const char* name) {
    return OdDbSymbolTable::cast(tableId.safeOpenObject())->getAt(OdString(name));
}
} // namespace

TEST_F(FilingTest, DxfOfAnotherProgramOpensWithLayersBlocksAndEntities) {
    OdDbDatabasePtr d = read(dxf(kOtherProgramDxf));
    EXPECT_EQ(d->originalFileVersion(), OdDb::vAC15);
    EXPECT_EQ(d->getLTSCALE(), 2.0);
    EXPECT_EQ(d->getINSBASE(), OdGePoint3d(1.5, 2.5, 0));

    OdDbObjectId walls = recordIdNamed(d->getLayerTableId(), "Walls");
    ASSERT_FALSE(walls.isNull());
    EXPECT_EQ(d->getCLAYER(), walls);
    auto layer = open<OdDbLayerTableRecord>(walls);
    EXPECT_TRUE(layer->isFrozen());
    EXPECT_TRUE(layer->isLocked());
    EXPECT_TRUE(layer->isOff());
    EXPECT_EQ(layer->colorIndex(), 3);
    EXPECT_EQ(layer->linetypeObjectId(), recordIdNamed(d->getLinetypeTableId(), "Continuous"));
    EXPECT_FALSE(recordIdNamed(d->getLayerTableId(), "NOTES").isNull())
        << "layers used but not listed are made";

    // The block and its line.
    auto door = open<OdDbBlockTableRecord>(recordIdNamed(d->getBlockTableId(), "DOOR"));
    EXPECT_EQ(door->origin(), OdGePoint3d(10, 20, 0));
    ASSERT_EQ(door->entityIds().size(), 1u);
    EXPECT_EQ(open<OdDbLine>(door->entityIds()[0])->endPoint(), OdGePoint3d(0, 900, 0));

    // Model space: a line, a circle, a text, a block reference and a polyline.
    auto model = open<OdDbBlockTableRecord>(d->getModelSpaceId());
    ASSERT_EQ(model->entityIds().size(), 5u);
    auto line = open<OdDbLine>(model->entityIds()[0]);
    EXPECT_EQ(line->layerId(), walls);
    EXPECT_EQ(line->ownerId(), d->getModelSpaceId()) << "the reactor's 330 is not the owner";
    EXPECT_EQ(line->endPoint(), OdGePoint3d(5000, 0, 0));
    auto circle = open<OdDbCircle>(model->entityIds()[1]);
    EXPECT_EQ(circle->center(), OdGePoint3d(100, 200, 0));
    EXPECT_EQ(circle->radius(), 50.0);
    EXPECT_EQ(circle->layerId(), walls);
    auto text = open<OdDbText>(model->entityIds()[2]);
    EXPECT_EQ(text->textString(), OdString("Kitchen"));
    EXPECT_EQ(text->height(), 2.5);
    auto insert = open<OdDbBlockReference>(model->entityIds()[3]);
    EXPECT_EQ(insert->blockTableRecord(), door->objectId());
    EXPECT_EQ(insert->position(), OdGePoint3d(300, 0, 0));

    // Written back as DXF, every entity and the groups this program does not know come along.
    std::string out = write(d, OdDb::kDxf, OdDb::vAC15);
    for (const char* expected :
         {"CIRCLE", "AcDbCircle", "Kitchen", "INSERT", "AcDbBlockReference", "$SOMEOTHERVAR", "370\n25\n",
          "370\n-3\n", " 20\n5.0\n 10\n7.0\n 20\n5.0\n  0\n"})
        EXPECT_NE(out.find(expected), std::string::npos) << expected;
    OdDbDatabasePtr again = read(out);
    expectSameDrawing(d, again, "written back");
}

TEST_F(FilingTest, OldStyleDxfWithoutHandlesOrMarkersOpens) {
    // The layer's name in the single-byte Western code page of older files: "Preis €" and "ä".
    std::string file = dxf(kOldStyleDxf);
    size_t at = file.find("SKETCH");
    file.replace(at, 6, "SKETCH \x80\xE4");
    OdDbDatabasePtr d = read(file);
    EXPECT_EQ(d->originalFileVersion(), OdDb::vAC09);
    auto model = open<OdDbBlockTableRecord>(d->getModelSpaceId());
    ASSERT_EQ(model->entityIds().size(), 1u);
    auto line = open<OdDbLine>(model->entityIds()[0]);
    EXPECT_EQ(line->startPoint(), OdGePoint3d(1, 2, 3));
    EXPECT_EQ(line->endPoint(), OdGePoint3d(4, 5, 6));
    EXPECT_EQ(line->colorIndex(), 4);
    EXPECT_EQ(line->layerId(), recordIdNamed(d->getLayerTableId(), "SKETCH €ä"));
    // What every drawing has is there, and the drawing saves.
    EXPECT_FALSE(recordIdNamed(d->getLayerTableId(), "0").isNull());
    EXPECT_FALSE(d->getPaperSpaceId().isNull());
    EXPECT_FALSE(d->currentLayoutId().isNull());
    OdDbDatabasePtr again = read(write(d, OdDb::kDwg));
    expectSameDrawing(d, again, "old style");
}

// An older writer ends the header right after $HANDSEED and goes on with more variables after
// that ENDSEC, up to the next section or up to an ENDSEC of their own: they are the header's, and
// the file opens as it is, without recovery.
TEST_F(FilingTest, HeaderVariablesAfterAnEarlyEndOfTheHeaderAreTheHeaders) {
    const std::string head = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n9\n$HANDSEED\n5\n20\n0\nENDSEC\n"
                             "9\n$LTSCALE\n40\n2.5\n9\n$TEXTSIZE\n40\n3.5\n";
    const std::string rest =
        "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n10\n21\n10\n31\n0\n"
        "0\nENDSEC\n0\nEOF\n";
    for (const std::string& end : {std::string(), std::string("0\nENDSEC\n")}) {
        SCOPED_TRACE(end.empty() ? "up to the next section" : "up to an ENDSEC of their own");
        OdDbDatabasePtr d = read(dxf((head + end + rest).c_str()));
        EXPECT_DOUBLE_EQ(d->getLTSCALE(), 2.5);
        EXPECT_DOUBLE_EQ(d->getTEXTSIZE(), 3.5);
        EXPECT_EQ(open<OdDbBlockTableRecord>(d->getModelSpaceId())->entityIds().size(), 1u);
    }
}
