// What another program wrote comes back as it wrote it: header variables that name a dimension
// style or a UCS, handles at or above 0x10000 and the handle seed, the view mode and lighting
// groups of a viewport, the arrow blocks an R12 dimension style names, line types and text
// styles an R12 file names without describing them, and the extended data of an R12 block.
#include "FilingFixture.h"
#include "ForeignFixtures.h"
#include "FxDxfTextLines.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"
#include "OdDbSymbolTables.h"
#include "OdDbText.h"
#include "OdDbUCSTableRecord.h"
#include "OdDbViewportTableRecord.h"

#include <algorithm>

namespace {

// The groups of the first object of the type whose groups hold `group`, as "code value" lines.
std::vector<std::string> ObjectWith(const std::string& bytes, const std::string& type,
                                    const std::string& group) {
    const std::vector<std::string> lines = FxDxfTrimmedLines(bytes);
    std::vector<std::string> object;
    bool found = false;
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        const std::string line = lines[i] + " " + lines[i + 1];
        if (lines[i] == "0") {
            if (found)
                return object;
            object.clear();
        }
        object.push_back(line);
        found = found || (object.front() == "0 " + type && line == group);
    }
    return found ? object : std::vector<std::string>();
}

bool Has(const std::vector<std::string>& groups, const std::string& group) {
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

// A 2000 file as another library writes it: tables at small handles, records and entities from
// 0x10000 up, a seed of 0x20000, a current dimension style and UCS other than the standard ones,
// a block of the dimension style's name, and an active viewport with view mode bits this program
// has no flag for (16) and default lighting (292, 282).
const char* const kHighHandles = R"(
0 SECTION
2 HEADER
9 $ACADVER
1 AC1015
9 $HANDSEED
5 20000
9 $DIMSTYLE
2 ARCH
9 $UCSNAME
2 TILTED
9 $PUCSNAME
2 TILTED
0 ENDSEC
0 SECTION
2 TABLES
0 TABLE
2 VPORT
5 8
330 0
100 AcDbSymbolTable
70 1
0 VPORT
5 10001
330 8
100 AcDbSymbolTableRecord
100 AcDbViewportTableRecord
2 *ACTIVE
70 0
40 300.0
41 1.5
71 20
74 3
292 1
282 1
141 0.0
0 ENDTAB
0 TABLE
2 UCS
5 7
330 0
100 AcDbSymbolTable
70 1
0 UCS
5 10002
330 7
100 AcDbSymbolTableRecord
100 AcDbUCSTableRecord
2 TILTED
70 0
10 10.0
20 10.0
30 0.0
11 1.0
21 0.0
31 0.0
12 0.0
22 1.0
32 0.0
0 ENDTAB
0 TABLE
2 DIMSTYLE
5 A
330 0
100 AcDbSymbolTable
70 2
0 DIMSTYLE
105 10003
330 A
100 AcDbSymbolTableRecord
100 AcDbDimStyleTableRecord
2 Standard
70 0
0 DIMSTYLE
105 10004
330 A
100 AcDbSymbolTableRecord
100 AcDbDimStyleTableRecord
2 ARCH
70 0
41 2.5
0 ENDTAB
0 TABLE
2 BLOCK_RECORD
5 1
330 0
100 AcDbSymbolTable
70 3
0 BLOCK_RECORD
5 10005
330 1
100 AcDbSymbolTableRecord
100 AcDbBlockTableRecord
2 *Model_Space
0 BLOCK_RECORD
5 10006
330 1
100 AcDbSymbolTableRecord
100 AcDbBlockTableRecord
2 *Paper_Space
0 BLOCK_RECORD
5 10007
330 1
100 AcDbSymbolTableRecord
100 AcDbBlockTableRecord
2 ARCH
0 ENDTAB
0 ENDSEC
0 SECTION
2 BLOCKS
0 BLOCK
5 10008
330 10007
100 AcDbEntity
8 0
100 AcDbBlockBegin
2 ARCH
70 0
10 0.0
20 0.0
30 0.0
3 ARCH
1 
0 ENDBLK
5 10009
330 10007
100 AcDbEntity
8 0
100 AcDbBlockEnd
0 ENDSEC
0 SECTION
2 ENTITIES
0 LINE
5 1000A
100 AcDbEntity
8 0
100 AcDbLine
10 0.0
20 0.0
30 0.0
11 1.0
21 1.0
31 0.0
0 ENDSEC
0 SECTION
2 OBJECTS
0 DICTIONARY
5 C
330 0
100 AcDbDictionary
3 ACAD_GROUP
350 D
0 DICTIONARY
5 D
330 C
100 AcDbDictionary
0 ENDSEC
0 EOF
)";

// An R12 file: a dimension style that names its arrow blocks (the standard arrow ARCHTICK, whose
// block is "_ARCHTICK"; a block DOT of its own; OPEN, which the file has no block for), a line of
// a line type and a text of a style the tables do not describe, a line "BYLAYER" in capitals, and
// a block with extended data.
const char* const kRelease12 = R"(
0 SECTION
2 HEADER
9 $ACADVER
1 AC1009
9 $HANDLING
70 1
9 $HANDSEED
5 20000
0 ENDSEC
0 SECTION
2 TABLES
0 TABLE
2 APPID
70 1
0 APPID
5 10001
2 OTHERLIB
70 0
0 ENDTAB
0 TABLE
2 DIMSTYLE
70 1
0 DIMSTYLE
105 10002
2 ARCH
70 0
3 
4 
5 ARCHTICK
6 DOT
7 OPEN
41 2.5
173 1
0 ENDTAB
0 ENDSEC
0 SECTION
2 BLOCKS
0 BLOCK
5 10003
8 0
2 _ARCHTICK
70 0
10 0.0
20 0.0
30 0.0
3 _ARCHTICK
1001 OTHERLIB
1000 made by another library
1070 7
0 LINE
5 10004
8 0
10 -0.5
20 -0.5
30 0.0
11 0.5
21 0.5
31 0.0
0 ENDBLK
5 10005
8 0
0 BLOCK
5 10006
8 0
2 DOT
70 0
10 0.0
20 0.0
30 0.0
3 DOT
0 ENDBLK
5 10007
8 0
0 ENDSEC
0 SECTION
2 ENTITIES
0 LINE
5 10008
8 0
6 GAS
10 0.0
20 0.0
30 0.0
11 10.0
21 0.0
31 0.0
0 LINE
5 1000A
8 0
6 BYLAYER
10 0.0
20 1.0
30 0.0
11 10.0
21 1.0
31 0.0
0 TEXT
5 10009
8 0
10 0.0
20 5.0
30 0.0
40 2.5
1 Label
7 ROMANS
0 ENDSEC
0 EOF
)";

} // namespace

class KeptAsWrittenTest : public FilingTest {
protected:
    // The drawing as DXF 2000 after it was saved as the type: a .dwg is read back and written as DXF.
    std::string dxfAfter(OdDbDatabase* d, OdDb::SaveType type) {
        const std::string saved = write(d, type, OdDb::vAC15);
        return type == OdDb::kDxf ? saved : write(read(saved), OdDb::kDxf, OdDb::vAC15);
    }
};

// The header's dimension style and UCSs name records of their own tables, not a block of that
// name, and are written back, through DXF and DWG alike.
TEST_F(KeptAsWrittenTest, HeaderNamesOfStylesAndUcsFindTheirOwnTables) {
    OdDbDatabasePtr d = read(dxf(kHighHandles));
    const struct {
        const char* name;
        OdDbObjectId id;
        OdRxClass* kind;
    } cases[] = {
        {"DIMSTYLE", d->getDIMSTYLE(), OdDbDimStyleTableRecord::desc()},
        {"UCSNAME", d->getUCSNAME(), OdDbUCSTableRecord::desc()},
        {"PUCSNAME", d->getPUCSNAME(), OdDbUCSTableRecord::desc()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(c.id.openObject());
        ASSERT_FALSE(record.isNull());
        EXPECT_TRUE(record->isKindOf(c.kind));
        EXPECT_EQ(record->getName(), OdString(std::string(c.name) == "DIMSTYLE" ? "ARCH" : "TILTED"));
    }
    for (OdDb::SaveType type : {OdDb::kDxf, OdDb::kDwg}) {
        OdDbDatabasePtr again = read(write(d, type, OdDb::vAC15));
        EXPECT_EQ(again->getDIMSTYLE().getHandle(), d->getDIMSTYLE().getHandle()) << type;
        EXPECT_EQ(again->getUCSNAME().getHandle(), d->getUCSNAME().getHandle()) << type;
    }
    const std::vector<std::string> lines = FxDxfTrimmedLines(write(d, OdDb::kDxf, OdDb::vAC15));
    const auto at = std::find(lines.begin(), lines.end(), "$DIMSTYLE");
    ASSERT_LT(at + 2, lines.end());
    EXPECT_EQ(*(at + 2), "ARCH");
}

// Handles at or above 0x10000 stay as they were; what the program adds gets handles from the
// file's seed on, and writing the drawing again announces the same seed. A seed no drawing could
// reach is not taken.
TEST_F(KeptAsWrittenTest, HandlesAreKeptAndNewObjectsFollowTheFilesSeed) {
    OdDbDatabasePtr d = read(dxf(kHighHandles));
    for (const char* handle : {"10001", "10004", "10007", "10008", "10009", "1000A"})
        EXPECT_FALSE(d->getOdDbObjectId(OdDbHandle(OdString(handle))).isNull()) << handle;
    OdDbLinePtr line = OdDbLine::createObject();
    OdDbBlockTableRecordPtr model = open<OdDbBlockTableRecord>(d->getModelSpaceId(), OdDb::kForWrite);
    const OdDbObjectId added = model->appendOdDbEntity(line);
    model.release();
    line.release();
    EXPECT_GE(static_cast<OdUInt64>(added.getHandle()), 0x20000u);

    const std::string once = write(d, OdDb::kDxf, OdDb::vAC15);
    const std::string twice = write(read(once), OdDb::kDxf, OdDb::vAC15);
    const std::vector<std::string> a = FxDxfTrimmedLines(once), b = FxDxfTrimmedLines(twice);
    const auto seedOf = [](const std::vector<std::string>& lines) {
        const auto at = std::find(lines.begin(), lines.end(), "$HANDSEED");
        return at + 2 < lines.end() ? std::stoull(*(at + 2), nullptr, 16) : 0ull;
    };
    EXPECT_GT(seedOf(a), static_cast<OdUInt64>(added.getHandle()));
    EXPECT_EQ(seedOf(a), seedOf(b));
    OdDbDatabasePtr back = read(once);
    EXPECT_FALSE(back->getOdDbObjectId(added.getHandle()).isNull());
    EXPECT_FALSE(back->getOdDbObjectId(OdDbHandle(OdString("1000A"))).isNull());

    std::string absurd = dxf(kHighHandles);
    absurd.replace(absurd.find("20000"), 5, "FFFFFFFFFFFFFFFF");
    OdDbDatabasePtr damaged = read(absurd);
    EXPECT_LT(static_cast<OdUInt64>(damaged->handseed()), 0x20000u);
}

// The view mode bits the viewport has no flag for and the groups it does not read (default
// lighting 292 and its type 282) are written back as they came; 292 is not the back clip.
TEST_F(KeptAsWrittenTest, ViewportKeepsItsViewModeAndLighting) {
    OdDbDatabasePtr d = read(dxf(kHighHandles));
    OdDbViewportTableRecordPtr active =
        OdDbViewportTableRecord::cast(d->getOdDbObjectId(OdDbHandle(OdString("10001"))).openObject());
    ASSERT_FALSE(active.isNull());
    EXPECT_TRUE(active->backClipEnabled()); // bit 4 of 71 = 20
    EXPECT_FALSE(active->perspectiveEnabled());
    EXPECT_FALSE(active->frontClipEnabled());
    for (OdDb::SaveType type : {OdDb::kDxf, OdDb::kDwg}) {
        const std::string bytes = dxfAfter(d, type);
        const std::vector<std::string> vport = ObjectWith(bytes, "VPORT", "5 10001");
        for (const char* group : {"71 20", "74 3", "292 1", "282 1"})
            EXPECT_TRUE(Has(vport, group)) << type << " " << group;
    }
}

// An R12 dimension style's arrow blocks point at the block of that name, or of the standard
// arrow's name, and the names are written back while the arrow stays the block they named; a
// name the drawing has no block for is kept as it came.
TEST_F(KeptAsWrittenTest, Release12DimensionStyleKeepsItsArrowBlocks) {
    OdDbDatabasePtr d = read(dxf(kRelease12));
    OdDbDimStyleTableRecordPtr style =
        OdDbDimStyleTableRecord::cast(d->getOdDbObjectId(OdDbHandle(OdString("10002"))).openObject());
    ASSERT_FALSE(style.isNull());
    const auto blockName = [](const OdDbObjectId& id) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject());
        return block ? block->getName() : OdString();
    };
    EXPECT_EQ(blockName(style->dimblk()), OdString("_ARCHTICK"));
    EXPECT_EQ(blockName(style->dimblk1()), OdString("DOT"));
    EXPECT_TRUE(style->dimblk2().isNull());
    for (OdDb::SaveType type : {OdDb::kDxf, OdDb::kDwg}) {
        const std::string bytes = dxfAfter(d, type);
        const std::vector<std::string> record = ObjectWith(bytes, "DIMSTYLE", "2 ARCH");
        for (const char* group : {"105 10002", "5 ARCHTICK", "6 DOT", "7 OPEN"})
            EXPECT_TRUE(Has(record, group)) << type << " " << group;
    }
    // Another arrow: the old name no longer describes it.
    style->upgradeOpen();
    style->setDimblk(style->dimblk1());
    style->downgradeOpen();
    const std::vector<std::string> changed =
        ObjectWith(write(d, OdDb::kDxf, OdDb::vAC15), "DIMSTYLE", "2 ARCH");
    EXPECT_FALSE(Has(changed, "5 ARCHTICK"));
    EXPECT_TRUE(Has(changed, "6 DOT"));
}

// The same R12 file as a writer without handles makes it ($HANDLING 0, no group 5 or 105 on any
// table record, block or entity): the dimension style's 5 is its arrow block, not a handle, and
// the block keeps its extended data, through a DXF and through a DWG.
TEST_F(KeptAsWrittenTest, Release12WithoutHandlesKeepsArrowBlocksAndBlockData) {
    std::string lines = kRelease12;
    lines.replace(lines.find("70 1\n9 $HANDSEED\n5 20000\n"), 25, "70 0\n");
    for (const char* handle : {"5 10001\n", "105 10002\n", "5 10003\n", "5 10004\n", "5 10005\n", "5 10006\n",
                               "5 10007\n", "5 10008\n", "5 1000A\n", "5 10009\n"})
        lines.erase(lines.find(handle), std::string(handle).size());
    ASSERT_EQ(lines.find("\n5 1"), std::string::npos);
    OdDbDatabasePtr d = read(dxf(lines));
    for (OdDb::SaveType type : {OdDb::kDxf, OdDb::kDwg}) {
        const std::string bytes = dxfAfter(d, type);
        const std::vector<std::string> record = ObjectWith(bytes, "DIMSTYLE", "2 ARCH");
        for (const char* group : {"5 ARCHTICK", "6 DOT", "7 OPEN"})
            EXPECT_TRUE(Has(record, group)) << type << " " << group;
        const std::vector<std::string> block = ObjectWith(bytes, "BLOCK", "2 _ARCHTICK");
        for (const char* group : {"1001 OTHERLIB", "1000 made by another library", "1070 7"})
            EXPECT_TRUE(Has(block, group)) << type << " " << group;
        // Every object written has a handle: the file's "no handles" is not written back.
        const size_t at = bytes.find("$HANDLING");
        ASSERT_NE(at, std::string::npos) << type;
        EXPECT_EQ(FxDxfTrimmedLines(bytes.substr(at, 40)).at(2), "1") << type;
    }
}

// A line type and a text style an R12 file names without describing them get records of that
// name, so that the line and the text keep them; the extended data of a block stays with it.
TEST_F(KeptAsWrittenTest, Release12NamesWithoutRecordsAndBlockDataAreKept) {
    OdDbDatabasePtr d = read(dxf(kRelease12));
    OdDbLinePtr line = OdDbLine::cast(d->getOdDbObjectId(OdDbHandle(OdString("10008"))).openObject());
    ASSERT_FALSE(line.isNull());
    EXPECT_EQ(line->linetype(), OdString("GAS"));
    // The standard line type named in capitals before any table is the standard one.
    OdDbLinePtr byLayer = OdDbLine::cast(d->getOdDbObjectId(OdDbHandle(OdString("1000A"))).openObject());
    ASSERT_FALSE(byLayer.isNull());
    EXPECT_EQ(byLayer->linetypeId(), d->getLinetypeByLayerId());
    EXPECT_EQ(byLayer->linetype(), OdString("ByLayer"));
    OdDbTextPtr text = OdDbText::cast(d->getOdDbObjectId(OdDbHandle(OdString("10009"))).openObject());
    ASSERT_FALSE(text.isNull());
    OdDbSymbolTableRecordPtr style = OdDbSymbolTableRecord::cast(text->textStyle().openObject());
    ASSERT_FALSE(style.isNull());
    EXPECT_EQ(style->getName(), OdString("ROMANS"));
    for (OdDb::SaveType type : {OdDb::kDxf, OdDb::kDwg}) {
        const std::string bytes = dxfAfter(d, type);
        EXPECT_TRUE(Has(ObjectWith(bytes, "LINE", "5 10008"), "6 GAS")) << type;
        EXPECT_TRUE(Has(ObjectWith(bytes, "TEXT", "5 10009"), "7 ROMANS")) << type;
        const std::vector<std::string> block = ObjectWith(bytes, "BLOCK", "5 10003");
        for (const char* group : {"1001 OTHERLIB", "1000 made by another library", "1070 7"})
            EXPECT_TRUE(Has(block, group)) << type << " " << group;
    }
}
