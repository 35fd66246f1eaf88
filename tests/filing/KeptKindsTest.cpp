// Entities of the common kinds, as another program wrote them (every-kind.dxf, made with ezdxf
// by every-kind.py beside it): each draws inside the cell it was put in, the kinds kept as the
// groups they came with write those groups back unchanged, and what each draws is the shape its
// groups describe.
#include "FilingFixture.h"
#include "FxDxfTextLines.h"

#include "OdCmColor.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbMemoryDxfFiler.h"
#include "OdDbEntity.h"
#include "OdDbHatchFill.h"
#include "OdDbKeptEntities.h"
#include "OdDbProxyEntity.h"
#include "OdGiSinkWorldDraw.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace {

const char* const kDrawing = FX_SOURCE_DIR "/tests/e2e/data/every-kind.dxf";

// The entities of a text DXF file by handle: their kind and their groups as code and value.
struct FileEntity {
    std::string kind;
    std::vector<std::pair<int, std::string>> groups;
};
std::map<std::string, FileEntity> EntitiesByHandle(const std::string& bytes) {
    const std::vector<std::string> lines = FxDxfTrimmedLines(bytes);
    std::map<std::string, FileEntity> found;
    bool inside = false;
    FileEntity current;
    std::string handle;
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        const int code = std::stoi(lines[i]);
        const std::string& value = lines[i + 1];
        if (code == 2 && value == "ENTITIES")
            inside = true;
        if (!inside || code != 0) {
            if (inside && code == 5)
                handle = value;
            if (inside && !current.kind.empty())
                current.groups.emplace_back(code, value);
            continue;
        }
        if (!current.kind.empty())
            found[handle] = current;
        current = FileEntity{value, {}};
        handle.clear();
        if (value == "ENDSEC")
            break;
    }
    return found;
}

// Values compare as numbers where both read as numbers, so that 10.0 and 10 are the same.
bool SameValue(const std::string& a, const std::string& b) {
    char* endA = nullptr;
    char* endB = nullptr;
    const double x = std::strtod(a.c_str(), &endA), y = std::strtod(b.c_str(), &endB);
    if (!a.empty() && !b.empty() && *endA == 0 && *endB == 0)
        return std::fabs(x - y) <= 1e-9 * std::max(1.0, std::fabs(x));
    return a == b;
}

// What a drawable draws, one line per primitive: "line", "dot", "fill", "text" and its points.
class ShapeSink : public OdGiGeometrySink {
public:
    std::vector<std::string> drawn;
    std::vector<std::vector<OdGePoint3d>> runs; // of lines and fills, as drawn
    std::vector<std::string> texts;

    void polyline(const OdGePoint3d* points, OdUInt32 count, const Traits&) override {
        add(count == 1 ? "dot" : "line", points, count);
    }
    void arc(const OdGePoint3d&, double, const OdGeVector3d&, const OdGeVector3d&, double,
             const Traits&) override {
        drawn.push_back("arc");
    }
    void text(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, double, double, double,
              const OdString& msg, const Traits&) override {
        drawn.push_back("text " + msg.toUtf8());
        texts.push_back(msg.toUtf8());
    }
    void fill(const OdGePoint3d* points, const OdUInt32* counts, OdUInt32 loops, const Traits&) override {
        for (OdUInt32 i = 0; i < loops; points += counts[i], ++i)
            add("fill", points, counts[i]);
    }
    bool has(const std::string& prefix) const {
        for (const std::string& d : drawn)
            if (d.rfind(prefix, 0) == 0)
                return true;
        return false;
    }

private:
    void add(const char* kind, const OdGePoint3d* points, OdUInt32 count) {
        std::ostringstream s;
        s << kind;
        for (OdUInt32 i = 0; i < count; ++i)
            s << " (" << std::round(points[i].x * 100) / 100 << "," << std::round(points[i].y * 100) / 100
              << ")";
        drawn.push_back(s.str());
        runs.emplace_back(points, points + count);
    }
};

ShapeSink Draw(const OdDbEntity* entity) {
    ShapeSink sink;
    OdGiSinkWorldDraw draw(&sink);
    draw.drawAll(entity);
    return sink;
}

class KeptKindsTest : public FilingTest {
protected:
    void SetUp() override {
        FilingTest::SetUp();
        drawing = read(FxFileBytes(kDrawing));
        OdDbBlockTableRecordPtr model = open<OdDbBlockTableRecord>(drawing->getModelSpaceId());
        for (const OdDbObjectId& id : model->entityIds())
            entities.push_back(OdDbEntity::cast(id.openObject()));
    }
    // The entity in cell i.
    const OdDbEntity* Cell(size_t i) const { return entities.at(i).get(); }

    OdDbDatabasePtr drawing;
    std::vector<OdDbEntityPtr> entities;
};

} // namespace

// Entity i lies in cell i, 100 units square, six to a row going right and down: its extents lie
// there and span much of it, but for the point's.
TEST_F(KeptKindsTest, EveryKindDrawsInsideItsCell) {
    ASSERT_EQ(entities.size(), 24u) << "23 cells and the frame round them";
    for (size_t i = 0; i < 23; ++i) {
        const std::string kind = Cell(i)->dxfName().toUtf8();
        OdGeExtents3d box;
        ASSERT_EQ(Cell(i)->getGeomExtents(box), eOk) << i << " " << kind;
        const double left = double(i % 6) * 100.0, bottom = -double(i / 6) * 100.0;
        EXPECT_GE(box.minPoint().x, left) << i << " " << kind;
        EXPECT_LE(box.maxPoint().x, left + 100.0) << i << " " << kind;
        EXPECT_GE(box.minPoint().y, bottom) << i << " " << kind;
        EXPECT_LE(box.maxPoint().y, bottom + 100.0) << i << " " << kind;
        if (kind != "POINT") {
            EXPECT_GT(std::max(box.maxPoint().x - box.minPoint().x, box.maxPoint().y - box.minPoint().y),
                      30.0)
                << i << " " << kind;
        }
    }
}

TEST_F(KeptKindsTest, KeptKindsWriteBackTheGroupsTheyCameWith) {
    const std::map<std::string, FileEntity> before = EntitiesByHandle(FxFileBytes(kDrawing));
    const std::map<std::string, FileEntity> after = EntitiesByHandle(write(drawing, OdDb::kDxf, OdDb::vAC24));
    int kept = 0;
    for (const auto& [handle, entity] : before) {
        if (!odDbKeptEntityClass(OdString(entity.kind.c_str())))
            continue;
        ++kept;
        const auto found = after.find(handle);
        ASSERT_NE(found, after.end()) << entity.kind << " " << handle;
        EXPECT_EQ(found->second.kind, entity.kind);
        const auto& a = entity.groups;
        const auto& b = found->second.groups;
        ASSERT_EQ(a.size(), b.size()) << entity.kind << " " << handle;
        for (size_t k = 0; k < a.size(); ++k)
            EXPECT_TRUE(a[k].first == b[k].first && SameValue(a[k].second, b[k].second))
                << entity.kind << " " << handle << " group " << k << ": " << a[k].first << " " << a[k].second
                << " written as " << b[k].first << " " << b[k].second;
    }
    EXPECT_EQ(kept, 11);
}

TEST_F(KeptKindsTest, EachKindDrawsTheShapeItsGroupsDescribe) {
    // A solid takes its third and fourth corners crosswise: the square, not a bow tie.
    EXPECT_EQ(Draw(Cell(16)).drawn,
              std::vector<std::string>{"fill (410,-190) (490,-190) (490,-110) (410,-110)"});
    EXPECT_EQ(Draw(Cell(18)).drawn, std::vector<std::string>{"fill (10,-260) (90,-260) (90,-240) (10,-240)"});
    EXPECT_EQ(Draw(Cell(17)).drawn,
              std::vector<std::string>{"line (510,-190) (590,-180) (580,-110) (520,-120) (510,-190)"});
    EXPECT_EQ(Draw(Cell(12)).drawn, std::vector<std::string>{"dot (50,-150)"});
    EXPECT_EQ(Draw(Cell(13)).drawn, std::vector<std::string>{"fill (110,-190) (190,-190) (150,-110)"});

    // The leader's line through its vertices, its arrowhead's tip at the first.
    const ShapeSink leader = Draw(Cell(21));
    ASSERT_EQ(leader.runs.size(), 2u) << ::testing::PrintToString(leader.drawn);
    EXPECT_EQ(leader.drawn[0], "line (310,-290) (350,-220) (390,-220)");
    EXPECT_EQ(leader.drawn[1].rfind("fill (310,-290)", 0), 0u) << leader.drawn[1];

    // The multiline's two elements, ten units apart.
    const ShapeSink mline = Draw(Cell(22));
    ASSERT_EQ(mline.runs.size(), 2u) << ::testing::PrintToString(mline.drawn);
    EXPECT_EQ(mline.drawn[0], "line (410,-280) (450,-220) (490,-280)");
    EXPECT_NEAR(mline.runs[1][0].distanceTo(mline.runs[0][0]), 10.0, 1e-6);

    // The dimension without a block: lines, arrowheads and the measured 80; with one, its block.
    const ShapeSink bare = Draw(Cell(20));
    EXPECT_TRUE(bare.has("fill")) << ::testing::PrintToString(bare.drawn);
    ASSERT_EQ(bare.texts.size(), 1u) << ::testing::PrintToString(bare.drawn);
    EXPECT_EQ(bare.texts[0].rfind("80", 0), 0u) << bare.texts[0];
    const ShapeSink rendered = Draw(Cell(19));
    EXPECT_GT(rendered.drawn.size(), 3u) << ::testing::PrintToString(rendered.drawn);
}

// The spline given by fit points alone runs through them and leaves its first point upwards, as
// its start tangent says.
TEST_F(KeptKindsTest, ASplineOfFitPointsRunsThroughThem) {
    const ShapeSink spline = Draw(Cell(11));
    std::vector<OdGePoint3d> points;
    for (const auto& run : spline.runs)
        points.insert(points.end(), run.begin(), run.end());
    ASSERT_GT(points.size(), 10u);
    for (const OdGePoint3d& fit : {OdGePoint3d(510, -50, 0), OdGePoint3d(535, -15, 0),
                                   OdGePoint3d(565, -85, 0), OdGePoint3d(590, -50, 0)}) {
        double nearest = HUGE_VAL;
        for (const OdGePoint3d& p : points)
            nearest = std::min(nearest, p.distanceTo(fit));
        EXPECT_LT(nearest, 1e-6) << fit.x << "," << fit.y;
    }
    const OdGeVector3d leaving = (points[1] - points[0]).normal();
    EXPECT_GT(leaving.y, 0.99);
}

// The pattern hatch's lines lie inside its boundary and outside its island, on every side of it;
// the hatch bounded by an elliptic arc and a spline fills the shape they close.
TEST_F(KeptKindsTest, HatchesFillTheirBoundaryAndLeaveTheirIslands) {
    const OdResBufPtr groups = OdDbProxyEntity::cast(Cell(14))->data();
    const OdDbHatchFill pattern(groups.get());
    ASSERT_EQ(pattern.loops().size(), 2u);
    std::vector<std::pair<OdGePoint2d, OdGePoint2d>> pieces;
    ASSERT_TRUE(pattern.patternPieces(pieces));
    bool left = false, right = false, above = false, below = false;
    for (const auto& piece : pieces) {
        const OdGePoint2d m((piece.first.x + piece.second.x) / 2, (piece.first.y + piece.second.y) / 2);
        EXPECT_FALSE(m.x > 226 && m.x < 244 && m.y > -174 && m.y < -151)
            << m.x << "," << m.y << " in the island";
        EXPECT_TRUE(m.x >= 209.99 && m.x <= 290.01 && m.y >= -190.01 && m.y <= -129.99) << m.x << "," << m.y;
        left = left || m.x < 225;
        right = right || m.x > 260;
        above = above || m.y > -150;
        below = below || m.y < -175;
    }
    EXPECT_TRUE(left && right && above && below);

    const ShapeSink curved = Draw(Cell(15));
    ASSERT_EQ(curved.runs.size(), 1u) << ::testing::PrintToString(curved.drawn);
    double low = HUGE_VAL, high = -HUGE_VAL;
    for (const OdGePoint3d& p : curved.runs[0]) {
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    EXPECT_NEAR(high, -150 + 20, 0.1) << "the elliptic arc's top";
    EXPECT_NEAR(low, -150 - 37.5, 0.5) << "the spline's bottom";
}

// Properties given to a kept entity whose groups lack them are written into its common part, in
// the order files give them, and read back.
TEST_F(KeptKindsTest, PropertiesSetOnAKeptEntityAreWrittenWithItsCommonGroups) {
    OdDbEntityPtr point = OdDbEntity::cast(entities.at(12)->objectId().openObject(OdDb::kForWrite));
    point->setColorIndex(1);
    point->setLineWeight(OdDb::kLnWt050);
    point.release();
    const std::string handle = entities.at(12)->objectId().getHandle().ascii().toUtf8();
    entities.clear();
    const std::string bytes = write(drawing, OdDb::kDxf, OdDb::vAC24);
    const FileEntity written = EntitiesByHandle(bytes).at(handle);
    std::string groups;
    for (const auto& group : written.groups)
        if (group.first != 5 && group.first != 330) {
            std::ostringstream value;
            if (group.first >= 10 && group.first < 60)
                value << std::stod(group.second);
            else
                value << group.second;
            groups += std::to_string(group.first) + " " + value.str() + " | ";
        }
    EXPECT_EQ(groups, "100 AcDbEntity | 8 0 | 62 1 | 370 50 | 100 AcDbPoint | 10 50 | 20 -150 | 30 0 | ");
    OdDbDatabasePtr again = read(bytes);
    OdDbEntityPtr back =
        OdDbEntity::cast(again->getOdDbObjectId(OdDbHandle(OdString(handle.c_str()))).openObject());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->lineWeight(), OdDb::kLnWt050);
    EXPECT_EQ(back->colorIndex(), 1);
}

// The state before a change, as undo keeps it, comes back whole into a kept entity: properties
// its groups leave at their defaults (no group 62, 48 or 370) return to those defaults.
TEST_F(KeptKindsTest, AKeptEntityTakesBackPropertiesItsGroupsLeaveAtTheirDefaults) {
    const OdDbObjectId id = entities.at(12)->objectId();
    entities.clear();
    const OdDbMemoryDxfFilerPtr before = OdDbMemoryDxfFiler::createNew(drawing, OdDbDwgFiler::kUndoFiler);
    OdDbEntity::cast(id.safeOpenObject())->dxfOut(before);
    OdDbEntityPtr point = OdDbEntity::cast(id.safeOpenObject(OdDb::kForWrite));
    OdCmColor orange;
    orange.setRGB(255, 128, 0);
    point->setColor(orange);
    point->setLinetypeScale(3.0);
    point->setLineWeight(OdDb::kLnWt050);
    before->rewind();
    point->dxfIn(before);
    EXPECT_EQ(point->colorIndex(), kOdColorByLayer);
    EXPECT_EQ(point->trueColor(), 0u);
    EXPECT_EQ(point->linetypeScale(), 1.0);
    EXPECT_EQ(point->lineWeight(), OdDb::kLnWtByLayer);
}

// A subdivision mesh draws the edges of its faces, each closed, where its vertices lie; a corner
// naming no vertex is passed by, counts that claim more than follow read what follows, and the
// groups it came with are written back as they were.
TEST_F(KeptKindsTest, AMeshDrawsTheEdgesOfItsFacesAndWritesBackItsGroups) {
    const std::string mesh = "0\nMESH\n5\n2F\n100\nAcDbEntity\n8\n0\n100\nAcDbSubDMesh\n71\n2\n72\n0\n91\n0\n"
                             "92\n4\n10\n0\n20\n0\n30\n0\n10\n10\n20\n0\n30\n0\n10\n10\n20\n10\n30\n0\n"
                             "10\n5\n20\n5\n30\n8\n"
                             "93\n99\n90\n3\n90\n0\n90\n1\n90\n3\n90\n3\n90\n1\n90\n2\n90\n3\n90\n3\n90\n2\n"
                             "90\n7\n90\n3\n94\n0\n95\n0\n90\n0\n";
    const std::string file = "0\nSECTION\n2\nENTITIES\n" + mesh + "0\nENDSEC\n0\nEOF\n";
    OdDbDatabasePtr db = read(file);
    OdDbBlockTableRecordPtr model = open<OdDbBlockTableRecord>(db->getModelSpaceId());
    ASSERT_EQ(model->entityIds().size(), 1u);
    OdDbEntityPtr entity = OdDbEntity::cast(model->entityIds().front().openObject());
    ASSERT_TRUE(entity->isKindOf(OdDbKeptMesh::desc()));
    EXPECT_EQ(Draw(entity).drawn,
              (std::vector<std::string>{"line (0,0) (10,0) (5,5) (0,0)", "line (10,0) (10,10) (5,5) (10,0)",
                                        "line (10,10) (5,5) (10,10)"}));
    OdGeExtents3d box;
    ASSERT_EQ(entity->getGeomExtents(box), eOk);
    EXPECT_TRUE(box.minPoint().isEqualTo(OdGePoint3d(0, 0, 0)) &&
                box.maxPoint().isEqualTo(OdGePoint3d(10, 10, 8)));
    const std::map<std::string, FileEntity> before = EntitiesByHandle(file);
    const std::map<std::string, FileEntity> after = EntitiesByHandle(write(db, OdDb::kDxf, OdDb::vAC24));
    ASSERT_EQ(after.count("2F"), 1u);
    EXPECT_EQ(after.at("2F").kind, "MESH");
    const auto own = [](const FileEntity& entity) {
        std::vector<std::pair<int, std::string>> groups;
        for (const auto& group : entity.groups)
            if (group.first != 5 && group.first != 330)
                groups.push_back(group);
        return groups;
    };
    const auto given = own(before.at("2F")), written = own(after.at("2F"));
    ASSERT_EQ(written.size(), given.size());
    for (size_t k = 0; k < given.size(); ++k)
        EXPECT_TRUE(given[k].first == written[k].first && SameValue(given[k].second, written[k].second))
            << k << ": " << given[k].first << " " << given[k].second << " written as " << written[k].first
            << " " << written[k].second;
}
