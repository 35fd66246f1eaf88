// The polylines and meshes whose vertices are entities of their own draw from a copy of their
// vertices kept with them: begun at any piece, they draw what a whole draw draws from there; a
// change of a vertex (moved, erased, taken back by undo) changes what they draw and measure, and
// erasing the owner with its vertices and bringing it back keeps what it draws.

#include "SdkDbFixture.h"

#include "FxCostlyDrawingsDxf.h"
#include "OdDb2dPolyline.h"
#include "OdDb3dPolyline.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbFileReader.h"
#include "OdDbKeptEntities.h"
#include "OdDbPolyFaceMesh.h"
#include "OdDbPolygonMesh.h"
#include "OdDbVertexList.h"
#include "OdDbWorldVertex.h"
#include "OdGiSinkWorldDraw.h"
#include "OdWorkAnswer.h"

#include <chrono>
#include <thread>

#include <vector>

namespace {

using namespace FxCostlyDrawingsDxf;

// Records what is drawn, as polylines of points, and where each piece began; draws from the
// piece it is set to begin at.
class PieceSink : public OdGiGeometrySink {
public:
    explicit PieceSink(OdUInt64 first = 0) : m_first(first) {}

    std::vector<std::vector<OdGePoint3d>> lines;
    // Each piece begun, and the number of lines drawn before it.
    std::vector<std::pair<OdUInt64, size_t>> pieces;

    void polyline(const OdGePoint3d* p, OdUInt32 count, const Traits&) override {
        lines.emplace_back(p, p + count);
    }
    void arc(const OdGePoint3d& center, double radius, const OdGeVector3d&, const OdGeVector3d& start,
             double sweep, const Traits&) override {
        const OdGePoint3d from = center + start * radius;
        lines.push_back({from, center, OdGePoint3d(sweep, radius, 0)});
    }
    void text(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, double, double, double,
              const OdString&, const Traits&) override {}
    void fill(const OdGePoint3d*, const OdUInt32*, OdUInt32, const Traits&) override { ++fills; }
    size_t fills = 0;
    OdUInt64 firstPiece() const override { return m_first; }
    void beginPiece(OdUInt64 piece) override { pieces.emplace_back(piece, lines.size()); }

private:
    OdUInt64 m_first;
};

class KeptVerticesTest : public SdkDbTest {
protected:
    // The first entity of the drawing read from the text, open for read.
    OdDbObjectId ReadFirst(const std::string& text) {
        read = services.createDatabase(false);
        OdDbFileReader::read(read, text, OdDbFileReader::Options());
        OdDbBlockTableRecordPtr space = open<OdDbBlockTableRecord>(read->getModelSpaceId());
        return space->entityIds().empty() ? OdDbObjectId() : space->entityIds().front();
    }
    static PieceSink Draw(const OdDbObjectId& id, OdUInt64 first = 0) {
        PieceSink sink(first);
        OdGiSinkWorldDraw draw(&sink);
        draw.drawAll(OdDbEntity::cast(id.openObject()).get());
        return sink;
    }
    static OdGeExtents3d Box(const OdDbObjectId& id) {
        OdGeExtents3d box;
        OdDbEntity::cast(id.openObject())->getGeomExtents(box);
        return box;
    }
    // The ids of the owner's vertices (face records too), in order.
    static std::vector<OdDbObjectId> VerticesOf(const OdDbObjectId& id) {
        std::vector<OdDbObjectId> ids;
        OdDbObjectPtr owner = id.openObject();
        OdDbObjectIteratorPtr it;
        if (OdDb2dPolyline* p = OdDb2dPolyline::cast(owner).get())
            it = p->vertexIterator();
        else if (OdDb3dPolyline* p = OdDb3dPolyline::cast(owner).get())
            it = p->vertexIterator();
        else if (OdDbPolyFaceMesh* m = OdDbPolyFaceMesh::cast(owner).get())
            it = m->vertexIterator();
        else if (OdDbPolygonMesh* m = OdDbPolygonMesh::cast(owner).get())
            it = m->vertexIterator();
        for (; it && !it->done(); it->step())
            ids.push_back(it->objectId());
        return ids;
    }

    OdDbDatabasePtr read;
};

struct Kind {
    const char* name;
    Groups groups;
    OdRxClass* (*cls)();
};

std::vector<Kind> Kinds() {
    return {
        {"2D polyline", Polyline2d(3000), &OdDb2dPolyline::desc},
        {"2D polyline with bulges", Polyline2d(3000, true), &OdDb2dPolyline::desc},
        {"2D polyline with frame points", Polyline2d(3000, false, true), &OdDb2dPolyline::desc},
        {"3D polyline", Polyline3d(3000), &OdDb3dPolyline::desc},
        {"polyface mesh", Polyface(3000), &OdDbPolyFaceMesh::desc},
        {"polygon mesh", PolygonMesh(40, 50), &OdDbPolygonMesh::desc},
    };
}

// A draw begun at a piece a whole draw began draws what the whole draw drew from there on; a
// subdivision mesh (a piece a face) and a multiline (a piece an element), kept as groups, draw in
// pieces too.
TEST_F(KeptVerticesTest, ADrawBegunAtAPieceDrawsTheRestOfTheWholeDraw) {
    std::vector<Kind> kinds = Kinds();
    kinds.push_back({"subdivision mesh", SubDMesh(30), &OdDbKeptMesh::desc});
    kinds.push_back({"multiline", Mline(300), &OdDbKeptMline::desc});
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const OdDbObjectId id = ReadFirst(File(kind.groups));
        ASSERT_TRUE(OdDbEntity::cast(id.openObject())->isKindOf(kind.cls()));
        const PieceSink whole = Draw(id);
        ASSERT_GE(whole.pieces.size(), 2u);
        ASSERT_GE(whole.lines.size(), 2u);
        for (size_t k : {size_t(1), whole.pieces.size() / 2, whole.pieces.size() - 1}) {
            const auto& [piece, before] = whole.pieces[k];
            const PieceSink rest = Draw(id, piece);
            ASSERT_FALSE(rest.pieces.empty());
            EXPECT_EQ(rest.pieces.front().first, piece);
            const std::vector<std::vector<OdGePoint3d>> tail(whole.lines.begin() + std::ptrdiff_t(before),
                                                             whole.lines.end());
            ASSERT_EQ(rest.lines.size(), tail.size()) << "from piece " << piece;
            for (size_t i = 0; i < tail.size(); ++i) {
                ASSERT_EQ(rest.lines[i].size(), tail[i].size());
                for (size_t j = 0; j < tail[i].size(); ++j)
                    ASSERT_TRUE(rest.lines[i][j].isEqualTo(tail[i][j]));
            }
        }
    }
}

// Frame points of a spline fit are no points of the curve: the 2D polyline draws through the
// others only.
TEST_F(KeptVerticesTest, FramePointsAreNotDrawn) {
    const OdDbObjectId id = ReadFirst(File(Polyline2d(10, false, true)));
    size_t points = 0;
    for (const std::vector<OdGePoint3d>& line : Draw(id).lines)
        for (const OdGePoint3d& p : line)
            points += p.isEqualTo(OdGePoint3d(2, 0, 0)) || p.isEqualTo(OdGePoint3d(7, 0, 0)) ? 1 : 0;
    EXPECT_EQ(points, 0u) << "vertices 2 and 7 are frame points";
}

// A vertex moved, erased or taken back by undo changes what the owner draws and its box, however
// often the owner was drawn and measured before.
TEST_F(KeptVerticesTest, AChangedVertexChangesWhatTheOwnerDrawsAndMeasures) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        const OdDbObjectId id = ReadFirst(File(kind.groups));
        const OdGeExtents3d before = Box(id);
        const PieceSink drawn = Draw(id);
        const std::vector<OdDbObjectId> vertices = VerticesOf(id);
        ASSERT_FALSE(vertices.empty());
        // The first vertex, far out: the box reaches it.
        read->startUndoRecord();
        {
            OdDbObjectPtr v = vertices.front().openObject(OdDb::kForWrite);
            if (OdDb2dVertex* v2 = OdDb2dVertex::cast(v).get())
                v2->setPosition(OdGePoint3d(-5000, -7000, 0));
            else if (OdDbWorldVertex* w = dynamic_cast<OdDbWorldVertex*>(v.get()))
                w->setPosition(OdGePoint3d(-5000, -7000, 0));
        }
        EXPECT_EQ(Box(id).minPoint().y, -7000.0);
        bool reaches = false;
        for (const std::vector<OdGePoint3d>& line : Draw(id).lines)
            for (const OdGePoint3d& p : line)
                reaches = reaches || p.isEqualTo(OdGePoint3d(-5000, -7000, 0));
        EXPECT_TRUE(reaches);
        read->startUndoRecord();
        read->undo();
        EXPECT_TRUE(Box(id).isEqualTo(before));
        // A vertex erased alone is left out; its undo brings it back.
        read->startUndoRecord();
        vertices[vertices.size() / 2].openObject(OdDb::kForWrite)->erase();
        EXPECT_FALSE(Draw(id).lines == drawn.lines);
        read->startUndoRecord();
        read->undo();
        EXPECT_TRUE(Draw(id).lines == drawn.lines);
        EXPECT_TRUE(Box(id).isEqualTo(before));
    }
}

// The owner erased with its vertices and brought back draws and measures as before.
TEST_F(KeptVerticesTest, AnOwnerErasedAndBroughtBackDrawsAsBefore) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        const OdDbObjectId id = ReadFirst(File(kind.groups));
        const OdGeExtents3d before = Box(id);
        const PieceSink drawn = Draw(id);
        id.openObject(OdDb::kForWrite)->erase();
        EXPECT_TRUE(id.isErased());
        id.openObject(OdDb::kForWrite, true)->erase(false);
        EXPECT_TRUE(Draw(id).lines == drawn.lines);
        EXPECT_TRUE(Box(id).isEqualTo(before));
        for (const OdDbObjectId& v : VerticesOf(id))
            ASSERT_FALSE(v.isErased());
    }
}

// Segments are drawn wide where their start vertex has widths of its own, or the polyline's
// defaults for a vertex without; the kept copy follows the widths as they change.
TEST_F(KeptVerticesTest, WidthsOfTheVerticesOrTheDefaultsDrawFilled) {
    const OdDbObjectId id = ReadFirst(File(Polyline2d(20)));
    EXPECT_EQ(Draw(id).fills, 0u);
    const std::vector<OdDbObjectId> vertices = VerticesOf(id);
    OdDb2dVertex::cast(vertices[3].openObject(OdDb::kForWrite))->setStartWidth(0.5);
    EXPECT_EQ(Draw(id).fills, 1u) << "one segment of its own width";
    OdDb2dPolyline::cast(id.openObject(OdDb::kForWrite))->setDefaultEndWidth(0.25);
    EXPECT_EQ(Draw(id).fills, 19u) << "the others take the default";
    OdDb2dVertex::cast(vertices[3].openObject(OdDb::kForWrite))->setStartWidth(0.0);
    OdDb2dPolyline::cast(id.openObject(OdDb::kForWrite))->setDefaultEndWidth(0.0);
    EXPECT_EQ(Draw(id).fills, 0u);
}

// Lets the work's answer come due: the interval between two answers passes.
void LetTheAnswerComeDue() {
    const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    while (std::chrono::steady_clock::now() < due)
        std::this_thread::yield();
}

// An erase of a polyline's million vertices answers as it goes; ended there (Escape), it leaves
// the polyline and every vertex as they were.
TEST_F(KeptVerticesTest, AnEraseEndedMidwayLeavesThePolylineAndItsVerticesAsTheyWere) {
    const OdDbObjectId id = ReadFirst(File(Polyline2d(3000)));
    const PieceSink drawn = Draw(id);
    int answers = 0;
    OdWorkAnswerScope counting([&] { ++answers; });
    // The steps are counted from the last look at the clock: the erase's first look then comes
    // after it has erased some of the vertices, not at its first.
    LetTheAnswerComeDue();
    while (answers == 0)
        odWorkStep();
    {
        OdWorkAnswerScope stopping([] { throw OdError(eUserBreak); });
        LetTheAnswerComeDue();
        EXPECT_THROW(id.openObject(OdDb::kForWrite)->erase(), OdError);
    }
    EXPECT_FALSE(id.isErased());
    const std::vector<OdDbObjectId> owned = odDbSubEntityIds(id.openObject().get());
    ASSERT_EQ(owned.size(), 3001u) << "the vertices and the end marker, erased or not";
    for (const OdDbObjectId& v : owned)
        ASSERT_FALSE(v.isErased());
    EXPECT_TRUE(Draw(id).lines == drawn.lines);
}

} // namespace

// The first look at a kind of many pieces, read afresh, answers as it goes: the kinds whose
// vertices are entities, and every costly kind kept as its groups, which it walks then (a
// subdivision mesh reads its vertices and faces). Ended there (Escape), the next look draws the
// whole as a look that was never ended does.
TEST_F(KeptVerticesTest, TheFirstLookAnswersAsItGoesAndAnEndedOneLeavesNothingHalfMade) {
    std::vector<Kind> kinds = Kinds();
    for (const Content& content : Contents())
        if (std::string(content.className).rfind("OdDbKept", 0) == 0 && !content.blocks)
            kinds.push_back({content.name, content.each(), nullptr});
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const PieceSink whole = Draw(ReadFirst(File(kind.groups)));
        ASSERT_TRUE(!whole.lines.empty() || whole.fills > 0);
        const OdDbObjectId id = ReadFirst(File(kind.groups));
        {
            OdWorkAnswerScope stopping([] { throw OdError(eUserBreak); });
            LetTheAnswerComeDue();
            EXPECT_THROW(Draw(id), OdError);
        }
        const PieceSink after = Draw(id);
        EXPECT_TRUE(after.lines == whole.lines);
        EXPECT_EQ(after.fills, whole.fills);
    }
}
