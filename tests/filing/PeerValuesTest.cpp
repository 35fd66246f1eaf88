// Values as other programs write and read them. The common properties of entities (layer,
// colour, line type, line weight and the others) may stand after the subclass marker of the
// entity's kind, or twice: they are read wherever they stand and written back once, in the entity
// section, where other readers look for them. The views of the viewport table carry their aspect
// ratio. An independent reader (ezdxf) checks what we write.
#include "FilingFixture.h"
#include "ForeignFixtures.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbEntity.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbSymbolTable.h"
#include "OdDbVertexList.h"
#include "OdDbViewportTableRecord.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace {
// Every property group after the marker of the entity's kind; 420 (true colour) and 440
// (transparency) are kept without being used.
const std::string kProps = "8 WALLS\n62 1\n6 DASHED\n370 50\n420 16711680\n440 33554559\n";

// One entity of each kind, with the properties after its kind's marker; the circle also carries
// a layer in its entity section, which the later one overrides.
const std::map<std::string, std::string> kEntities = {
    {"LINE", "0 LINE\n5 40\n100 AcDbEntity\n100 AcDbLine\n10 0\n20 0\n30 0\n11 1\n21 0\n31 0\n" + kProps},
    {"CIRCLE",
     "0 CIRCLE\n5 41\n100 AcDbEntity\n8 0\n62 5\n100 AcDbCircle\n" + kProps + "10 5\n20 5\n30 0\n40 1\n"},
    {"ARC", "0 ARC\n5 42\n100 AcDbEntity\n100 AcDbCircle\n10 0\n20 0\n30 0\n40 2\n" + kProps +
                "100 AcDbArc\n50 0\n51 90\n"},
    {"TEXT", "0 TEXT\n5 43\n100 AcDbEntity\n100 AcDbText\n10 0\n20 0\n30 0\n40 1\n1 Hello\n" + kProps +
                 "100 AcDbText\n"},
    {"MTEXT",
     "0 MTEXT\n5 44\n100 AcDbEntity\n100 AcDbMText\n10 0\n20 0\n30 0\n40 1\n41 10\n71 1\n1 Note\n" + kProps},
    {"INSERT", "0 INSERT\n5 45\n100 AcDbEntity\n100 AcDbBlockReference\n2 DOOR\n10 3\n20 3\n30 0\n" + kProps},
    {"LWPOLYLINE",
     "0 LWPOLYLINE\n5 46\n100 AcDbEntity\n100 AcDbPolyline\n90 2\n70 0\n10 0\n20 0\n10 1\n20 1\n" + kProps},
    {"POLYLINE", "0 POLYLINE\n5 47\n100 AcDbEntity\n100 AcDb2dPolyline\n66 1\n10 0\n20 0\n30 0\n70 0\n" +
                     kProps +
                     "0 VERTEX\n5 48\n100 AcDbEntity\n100 AcDbVertex\n100 AcDb2dVertex\n10 0\n20 0\n30 0\n" +
                     kProps + "0 VERTEX\n5 49\n100 AcDbEntity\n100 AcDbVertex\n" + kProps +
                     "100 AcDb2dVertex\n10 2\n20 0\n30 0\n0 SEQEND\n5 4A\n100 AcDbEntity\n8 WALLS\n"},
};

// Tables with the line type and a layer whose colour and line type stand under the record marker
// before the layer's own; a block with a line; then the entities.
std::string fixture() {
    std::string entities;
    for (const auto& e : kEntities)
        entities += e.second;
    return dxf(R"(
0 SECTION
2 HEADER
9 $ACADVER
1 AC1015
9 $HANDSEED
5 200
0 ENDSEC
0 SECTION
2 TABLES
0 TABLE
2 LTYPE
5 5
100 AcDbSymbolTable
70 2
0 LTYPE
5 14
100 AcDbSymbolTableRecord
100 AcDbLinetypeTableRecord
2 CONTINUOUS
70 0
3 Solid line
72 65
73 0
40 0.0
0 LTYPE
5 15
100 AcDbSymbolTableRecord
100 AcDbLinetypeTableRecord
2 DASHED
70 0
3 Dashed
72 65
73 2
40 0.75
49 0.5
74 0
49 -0.25
74 0
0 ENDTAB
0 TABLE
2 LAYER
5 2
100 AcDbSymbolTable
70 2
0 LAYER
5 10
100 AcDbSymbolTableRecord
100 AcDbLayerTableRecord
2 0
70 0
62 7
6 CONTINUOUS
0 LAYER
5 11
100 AcDbSymbolTableRecord
2 WALLS
70 0
62 3
6 DASHED
100 AcDbLayerTableRecord
0 ENDTAB
0 TABLE
2 BLOCK_RECORD
5 1
100 AcDbSymbolTable
70 3
0 BLOCK_RECORD
5 1F
100 AcDbSymbolTableRecord
100 AcDbBlockTableRecord
2 *Model_Space
0 BLOCK_RECORD
5 1B
100 AcDbSymbolTableRecord
100 AcDbBlockTableRecord
2 *Paper_Space
0 BLOCK_RECORD
5 30
100 AcDbSymbolTableRecord
100 AcDbBlockTableRecord
2 DOOR
0 ENDTAB
0 ENDSEC
0 SECTION
2 BLOCKS
0 BLOCK
5 31
330 30
100 AcDbEntity
8 0
100 AcDbBlockBegin
2 DOOR
70 0
10 0.0
20 0.0
30 0.0
3 DOOR
1 
0 LINE
5 32
330 30
100 AcDbEntity
100 AcDbLine
10 0
20 0
30 0
11 1
21 1
31 0
)" + kProps + R"(
0 ENDBLK
5 33
330 30
100 AcDbEntity
8 0
100 AcDbBlockEnd
0 ENDSEC
0 SECTION
2 ENTITIES
)" + entities + R"(
0 ENDSEC
0 EOF
)");
}

// The objects of a written text DXF file: DXF name and groups (code, value), in file order.
std::vector<std::pair<std::string, std::vector<std::pair<int, std::string>>>>
objectsOf(const std::string& text) {
    std::vector<std::pair<std::string, std::vector<std::pair<int, std::string>>>> objects;
    std::istringstream in(text);
    std::string code, value;
    while (std::getline(in, code) && std::getline(in, value)) {
        int c = std::stoi(code);
        if (c == 0)
            objects.emplace_back(value, std::vector<std::pair<int, std::string>>());
        else if (!objects.empty())
            objects.back().second.emplace_back(c, value);
    }
    return objects;
}

// What ezdxf reads from the text, through a temporary file.
std::string runEzdxfOn(const std::string& text);

std::string runEzdxf(const std::string& path) {
    std::string line = std::string(FX_SYSTEM_PYTHON) +
                       " '" FX_SOURCE_DIR "/tests/filing/ezdxf_properties.py' '" + path + "' 2>&1";
    std::string out;
    if (FILE* pipe = popen(line.c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;)
            out.append(buf, n);
        pclose(pipe);
    }
    return out;
}

std::string runEzdxfOn(const std::string& text) {
    char path[] = "/tmp/fx-peer-values-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0)
        return "ERROR no temporary file";
    close(fd);
    std::ofstream(path, std::ios::binary) << text;
    std::string report = runEzdxf(path);
    std::remove(path);
    return report;
}

const int kCommonCodes[] = {8, 62, 6, 370, 420, 440};
} // namespace

TEST_F(FilingTest, EntityPropertiesAfterTheSubclassMarkerAreReadAndWrittenOnce) {
    OdDbDatabasePtr first = read(fixture());
    OdDbSymbolTablePtr layers = OdDbSymbolTable::cast(first->getLayerTableId().safeOpenObject());
    auto walls = open<OdDbLayerTableRecord>(layers->getAt(OdString("WALLS")));
    EXPECT_EQ(walls->colorIndex(), 3) << "a record's groups before its own marker";
    EXPECT_EQ(walls->linetypeObjectId(),
              OdDbSymbolTable::cast(first->getLinetypeTableId().safeOpenObject())->getAt(OdString("DASHED")));

    const std::string text = write(first, OdDb::kDxf, OdDb::vAC15);
    for (OdDbDatabasePtr d : {first, read(text), read(write(first, OdDb::kDwg, OdDb::vAC24))}) {
        std::vector<OdDbObjectId> ids;
        for (const OdDbObjectId& space : {d->getModelSpaceId()}) {
            auto model = open<OdDbBlockTableRecord>(space);
            for (const OdDbObjectId& id : model->entityIds()) {
                ids.push_back(id);
                for (const OdDbObjectId& sub : odDbSubEntityIds(id.openObject().get()))
                    ids.push_back(sub);
            }
        }
        auto door = open<OdDbBlockTableRecord>(
            OdDbSymbolTable::cast(d->getBlockTableId().safeOpenObject())->getAt(OdString("DOOR")));
        ids.push_back(door->entityIds().front());
        EXPECT_EQ(ids.size(), kEntities.size() + 4); // the vertices, the end marker and the block's line
        for (const OdDbObjectId& id : ids) {
            auto ent = open<OdDbEntity>(id);
            SCOPED_TRACE(ent->dxfName().toUtf8());
            EXPECT_EQ(ent->layer(), OdString("WALLS"));
            if (ent->dxfName() == OdString("SEQEND"))
                continue;
            EXPECT_EQ(ent->colorIndex(), 1);
            EXPECT_EQ(ent->linetype(), OdString("DASHED"));
            EXPECT_EQ(ent->lineWeight(), OdDb::kLnWt050);
        }
    }

    // Each property once, in the entity section, for every kind.
    std::map<std::string, int> seen;
    for (const auto& object : objectsOf(text)) {
        if (!kEntities.count(object.first) && object.first != "VERTEX")
            continue;
        SCOPED_TRACE(object.first);
        ++seen[object.first];
        std::string section;
        std::map<int, int> counts;
        for (const auto& g : object.second) {
            if (g.first == 100)
                section = g.second;
            for (int code : kCommonCodes)
                if (g.first == code) {
                    ++counts[code];
                    EXPECT_EQ(section, "AcDbEntity") << "group " << code;
                }
        }
        for (int code : kCommonCodes)
            EXPECT_EQ(counts[code], 1) << "group " << code;
    }
    for (const auto& e : kEntities)
        EXPECT_GE(seen[e.first], 1) << e.first;
    EXPECT_EQ(seen["VERTEX"], 2);

    // An independent reader finds the same properties on every entity.
    std::istringstream report(runEzdxfOn(text));
    int entities = 0;
    for (std::string line; std::getline(report, line);) {
        SCOPED_TRACE(line);
        if (line.rfind("VPORT ", 0) == 0)
            continue;
        ASSERT_EQ(line.rfind("ENTITY ", 0), 0u) << "ezdxf (python3-ezdxf) must read the file";
        std::istringstream fields(line.substr(7));
        std::string kind, layer, linetype;
        int color = 0, weight = 0;
        fields >> kind >> layer >> color >> linetype >> weight;
        ++entities;
        EXPECT_EQ(layer, "WALLS");
        if (kind == "SEQEND")
            continue;
        EXPECT_EQ(color, 1);
        EXPECT_EQ(linetype, "DASHED");
        EXPECT_EQ(weight, 50);
    }
    EXPECT_EQ(entities, static_cast<int>(kEntities.size()) + 3); // vertices and the block's line
}

// Points and hatches are kept as the groups they came with; their line weight is read like the
// other common properties, so that the entity, its groups and the saved file agree.
TEST_F(FilingTest, LineWeightOfKeptPointsAndHatches) {
    const std::string props = "8 WALLS\n62 1\n370 50\n";
    const std::string entities =
        "0 POINT\n5 4B\n100 AcDbEntity\n" + props + "100 AcDbPoint\n10 1\n20 1\n30 0\n" +
        "0 HATCH\n5 4C\n100 AcDbEntity\n" + props +
        "100 AcDbHatch\n10 0\n20 0\n30 0\n210 0\n220 0\n230 1\n2 SOLID\n70 1\n71 0\n91 1\n92 2\n72 0\n"
        "73 1\n93 3\n10 0\n20 0\n10 1\n20 0\n10 1\n20 1\n97 0\n75 0\n76 1\n98 0\n";
    const std::string text =
        dxf("0 SECTION\n2 HEADER\n9 $ACADVER\n1 AC1015\n9 $HANDSEED\n5 200\n0 ENDSEC\n"
            "0 SECTION\n2 TABLES\n0 TABLE\n2 LAYER\n5 2\n100 AcDbSymbolTable\n70 1\n"
            "0 LAYER\n5 11\n100 AcDbSymbolTableRecord\n100 AcDbLayerTableRecord\n2 WALLS\n"
            "70 0\n62 3\n6 CONTINUOUS\n0 ENDTAB\n0 ENDSEC\n0 SECTION\n2 ENTITIES\n" +
            entities + "0 ENDSEC\n0 EOF\n");
    OdDbDatabasePtr first = read(text);
    const std::string written = write(first, OdDb::kDxf, OdDb::vAC15);
    for (OdDbDatabasePtr d : {first, read(written), read(write(first, OdDb::kDwg, OdDb::vAC24))}) {
        auto model = open<OdDbBlockTableRecord>(d->getModelSpaceId());
        int count = 0;
        for (const OdDbObjectId& id : model->entityIds()) {
            auto entity = open<OdDbEntity>(id);
            SCOPED_TRACE(entity->dxfName().toUtf8());
            EXPECT_EQ(entity->lineWeight(), OdDb::kLnWt050);
            EXPECT_EQ(entity->colorIndex(), 1);
            ++count;
        }
        EXPECT_EQ(count, 2);
    }
    // The line weight is written once per entity, and an independent reader finds it.
    int weights = 0;
    for (const auto& object : objectsOf(written))
        for (const auto& g : object.second)
            weights += g.first == 370 && g.second == "50";
    EXPECT_EQ(weights, 2);
    std::istringstream report(runEzdxfOn(written));
    int entitiesRead = 0;
    for (std::string line; std::getline(report, line);) {
        if (line.rfind("ENTITY ", 0) != 0)
            continue;
        SCOPED_TRACE(line);
        std::istringstream fields(line.substr(7));
        std::string kind, layer, linetype;
        int color = 0, weight = 0;
        fields >> kind >> layer >> color >> linetype >> weight;
        EXPECT_EQ(weight, 50);
        ++entitiesRead;
    }
    EXPECT_EQ(entitiesRead, 2);
}

// Group 41 of a view is its aspect ratio: other readers get the width from height and ratio, and
// so does our own reader.
TEST_F(FilingTest, ViewportAspectRatioIsWidthOverHeight) {
    OdDbSymbolTablePtr views = OdDbSymbolTable::cast(db->getViewportTableId().safeOpenObject());
    OdDbObjectId activeId = views->getAt(OdString("*ACTIVE"));
    ASSERT_FALSE(activeId.isNull());
    {
        auto active = open<OdDbViewportTableRecord>(activeId, OdDb::kForWrite);
        active->setHeight(4000.0);
        active->setWidth(8733.4);
    }
    const std::string text = write(db, OdDb::kDxf, OdDb::vAC15);
    for (const std::string& file : {text, write(db, OdDb::kDwg)}) {
        OdDbDatabasePtr again = read(file);
        OdDbSymbolTablePtr table = OdDbSymbolTable::cast(again->getViewportTableId().safeOpenObject());
        auto active = open<OdDbViewportTableRecord>(table->getAt(OdString("*ACTIVE")));
        EXPECT_NEAR(active->width(), 8733.4, 1e-9);
        EXPECT_DOUBLE_EQ(active->height(), 4000.0);
    }
    std::istringstream report(runEzdxfOn(text));
    bool found = false;
    for (std::string line; std::getline(report, line);) {
        if (line.rfind("VPORT ", 0) != 0)
            continue;
        std::istringstream fields(line.substr(6));
        std::string name;
        double height = 0, aspect = 0;
        fields >> name >> height >> aspect;
        if (OdString(name.c_str()).iCompare(OdString("*ACTIVE")) != 0)
            continue;
        found = true;
        EXPECT_NEAR(height * aspect, 8733.4, 87.334) << line;
    }
    EXPECT_TRUE(found) << "ezdxf (python3-ezdxf) must read the view";
}
