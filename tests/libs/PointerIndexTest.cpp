// The looks near the pointer through the boxes the pointer index keeps: object snaps, picks and
// area selections over small drawings give what a plain loop over every entity and every piece
// gives; a look that runs out of budget ends and answers with what it found; what changes is
// looked at anew; a click in the hole of a filled hatch picks nothing there; and a shape made in
// steps, over looks cut short, is the shape made whole.

#include "CFxEntityShape.h"
#include "CFxOsnapPointImpl.h"
#include "CFxPointerIndex.h"
#include "CFxSelectionSetImplPrivate.h"
#include "FxCostlyPointerDxf.h"

#include "FxAddEntity.h"
#include "OdDbArc.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdDbLine.h"
#include "OdDbMInsertBlock.h"
#include "OdDbPolyline.h"
#include "OdDbText.h"
#include "OdDbSymbolTable.h"
#include "OdFlatMemStream.h"
#include "OdGePlane.h"
#include "OdRxInit.h"
#include "OdRxClass.h"
#include "OdRxObjectImpl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>

namespace {

typedef OdGePoint3d P;
const double kPi = 3.14159265358979323846;

class PointerIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        odInitialize(nullptr);
        db = services.createDatabase();
    }
    void TearDown() override {
        db.release();
        odUninitialize();
    }

    OdDbObjectId add(OdDbEntity* entity, OdDbObjectId into = OdDbObjectId()) {
        return FxAddEntity(db.get(), entity, into);
    }
    OdDbObjectId addLine(const P& a, const P& b, OdDbObjectId into = OdDbObjectId()) {
        return FxAddLine(db.get(), a, b, into);
    }
    OdDbObjectId addBlock(const char* name) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(OdString(name));
        return OdDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(block);
    }
    OdDbObjectId addInsert(const OdDbObjectId& block, const P& at, double rotation, double scale) {
        OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
        insert->setBlockTableRecord(block);
        insert->setPosition(at);
        insert->setRotation(rotation);
        insert->setXScale(scale);
        insert->setYScale(scale);
        insert->setZScale(scale);
        return add(insert);
    }

    // A drawing of lines, arcs, circles and bulged polylines scattered over 100 by 100, some of
    // them in a block inserted three times (turned and scaled) and in a grid of four copies.
    void Scatter(unsigned seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> at(0.0, 100.0), small(1.0, 8.0), angle(0.0, 2 * kPi);
        const OdDbObjectId block = addBlock("S");
        for (int i = 0; i < 60; ++i) {
            const OdDbObjectId into = i % 5 == 0 ? block : OdDbObjectId();
            const P a(at(random), at(random), 0);
            switch (i % 4) {
            case 0:
                addLine(a, P(at(random), at(random), 0), into);
                break;
            case 1: {
                OdDbArcPtr arc = OdDbArc::createObject();
                arc->setCenter(a);
                arc->setRadius(small(random));
                arc->setStartAngle(angle(random));
                arc->setEndAngle(angle(random));
                add(arc, into);
                break;
            }
            case 2: {
                OdDbCirclePtr circle = OdDbCircle::createObject();
                circle->setCenter(a);
                circle->setRadius(small(random));
                add(circle, into);
                break;
            }
            default: {
                OdDbPolylinePtr polyline = OdDbPolyline::createObject();
                for (unsigned k = 0; k < 5; ++k)
                    polyline->addVertexAt(k, OdGePoint2d(at(random), at(random)), k % 2 ? 0.4 : 0.0);
                add(polyline, into);
                break;
            }
            }
        }
        addInsert(block, P(10, 10, 0), 0.3, 0.5);
        addInsert(block, P(-20, 30, 0), 2.0, 1.0);
        addInsert(block, P(40, -10, 0), 0.0, 0.8);
        OdDbMInsertBlockPtr grid = OdDbMInsertBlock::createObject();
        grid->setBlockTableRecord(block);
        grid->setPosition(P(0, 0, 0));
        grid->setColumns(2);
        grid->setRows(2);
        grid->setColumnSpacing(3);
        grid->setRowSpacing(4);
        grid->setXScale(0.3);
        grid->setYScale(0.3);
        grid->setZScale(0.3);
        add(grid);
    }

    // Every entity of the space, those that references draw placed in the world.
    std::vector<OdDbEntityPtr> Everything() {
        std::vector<OdDbEntityPtr> all;
        std::function<void(const OdDbObjectId&, const OdGeMatrix3d&, int)> walk =
            [&](const OdDbObjectId& space, const OdGeMatrix3d& xform, int depth) {
                OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(space.openObject());
                for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
                    OdDbEntityPtr entity = it->entity();
                    if (OdDbMInsertBlockPtr grid = OdDbMInsertBlock::cast(entity)) {
                        for (int column = 0; column < grid->columns(); ++column)
                            for (int row = 0; row < grid->rows(); ++row)
                                walk(grid->blockTableRecord(),
                                     xform *
                                         OdGeMatrix3d::translation(OdGeVector3d(
                                             column * grid->columnSpacing(), row * grid->rowSpacing(), 0)) *
                                         grid->blockTransform(),
                                     depth + 1);
                    } else if (OdDbBlockReferencePtr reference = OdDbBlockReference::cast(entity)) {
                        walk(reference->blockTableRecord(), xform * reference->blockTransform(), depth + 1);
                    } else {
                        OdDbEntityPtr placed;
                        if (depth == 0)
                            all.push_back(entity);
                        else if (entity->getTransformedCopy(xform, placed) == eOk)
                            all.push_back(placed);
                    }
                }
            };
        walk(db->getModelSpaceId(), OdGeMatrix3d(), 0);
        return all;
    }

    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr db;
};

// The snap a plain loop finds: every mode's points on every piece of every entity (perpendicular
// and tangent points on the pieces the cursor rests on, wherever the points lie), crossings of
// every pair of pieces; the point nearest the cursor within the aperture, a nearest-point snap
// only when nothing else is in reach.
bool bruteSnap(const std::vector<OdDbEntityPtr>& entities, int osmode, const P& cursor, const P& last,
               double aperture, P& result) {
    bool found = false, foundIsNear = true;
    double best = HUGE_VAL;
    auto consider = [&](const P& p, bool isNear, bool anywhere = false) {
        const double d = std::hypot(p.x - cursor.x, p.y - cursor.y);
        if ((d > aperture && !anywhere) ||
            (found && (isNear > foundIsNear || (isNear == foundIsNear && d >= best))))
            return;
        found = true, foundIsNear = isNear, best = d, result = p;
    };
    std::vector<std::pair<size_t, OdGeCurveSegments>> chains;
    for (size_t e = 0; e < entities.size(); ++e) {
        OdGeCurveSegments segments;
        entities[e]->getCurveSegments(segments);
        chains.emplace_back(e, segments);
    }
    for (int bit = 1; bit <= 512; bit <<= 1) {
        const int mode = (osmode & bit) ? CFxOsnapPointImpl::ModeOfBit(bit) : 0;
        if (!mode || mode == OdDb::kOsModeIntersec || mode == OdDb::kOsModeIns)
            continue;
        const bool fromCursor = mode == OdDb::kOsModePerp || mode == OdDb::kOsModeTan;
        for (const auto& chain : chains) {
            OdGeCurveSegments pieces = chain.second;
            if (fromCursor)
                pieces.erase(std::remove_if(pieces.begin(), pieces.end(),
                                            [&](const OdGeCurveSegment& s) {
                                                return s.pointAt(s.closestU(cursor)).distanceTo(cursor) >
                                                       aperture;
                                            }),
                             pieces.end());
            OdGePoint3dArray points;
            OdDbEntity::curveSnapPoints(pieces, OdDb::OsnapMode(mode), cursor, last, OdGeMatrix3d(), points);
            for (const P& p : points)
                consider(p, mode == OdDb::kOsModeNear, fromCursor);
        }
    }
    if (osmode & 32) {
        for (size_t a = 0; a < chains.size(); ++a)
            for (size_t b = a; b < chains.size(); ++b) {
                OdGePoint3dArray points;
                if (a == b)
                    OdGeCurveSegmentOps::selfIntersections(chains[a].second, nullptr, points);
                else
                    OdGeCurveSegmentOps::intersectChains(chains[a].second, chains[b].second, false, false,
                                                         nullptr, points);
                for (const P& p : points)
                    consider(p, false);
            }
    }
    return found;
}

// Snaps through the index find what the plain loop finds, for every mode alone and together,
// over entities of the space, of a block inserted turned and scaled, and of a grid.
TEST_F(PointerIndexTest, SnapsEqualALoopOverEveryPiece) {
    Scatter(3);
    const std::vector<OdDbEntityPtr> all = Everything();
    const P last(50, 50, 0);
    const struct {
        const char* name;
        int osmode;
    } modes[] = {{"end", 1},
                 {"middle", 2},
                 {"quadrant", 16},
                 {"intersection", 32},
                 {"perpendicular", 128},
                 {"tangent", 256},
                 {"nearest", 512},
                 {"end, intersection, nearest", 1 | 32 | 512},
                 {"all but centre", 1 | 2 | 16 | 32 | 128 | 256 | 512}};
    std::mt19937 random(9);
    std::uniform_real_distribution<double> at(-5.0, 105.0);
    for (const auto& mode : modes) {
        int agreed = 0, found = 0;
        for (int i = 0; i < 300; ++i) {
            const P cursor(at(random), at(random), 0);
            CFxOsnapPointImpl snap;
            CFxOsnapPointImpl::Query query{
                db->getModelSpaceId(), OdGeMatrix3d(), cursor, &last, 2.0, mode.osmode};
            CFxPointerBudget plenty(100000000);
            query.budget = &plenty;
            P expected;
            const bool hit = CFxOsnapPointImpl::Find(query, snap);
            const bool bruteHit = bruteSnap(all, mode.osmode, cursor, last, 2.0, expected);
            ASSERT_EQ(hit, bruteHit) << mode.name << " at " << cursor.x << "," << cursor.y << " expected "
                                     << expected.x << "," << expected.y << " at "
                                     << std::hypot(expected.x - cursor.x, expected.y - cursor.y);
            if (hit) {
                ++found;
                const double d = std::hypot(snap.GetPoint().x - cursor.x, snap.GetPoint().y - cursor.y);
                const double e = std::hypot(expected.x - cursor.x, expected.y - cursor.y);
                // Two points equally near may both be right.
                EXPECT_NEAR(d, e, 1e-7) << mode.name << " at " << cursor.x << "," << cursor.y;
                agreed += snap.GetPoint().isEqualTo(expected, OdGeTol(1e-7)) || std::fabs(d - e) < 1e-7;
            }
        }
        EXPECT_EQ(agreed, found) << mode.name;
        EXPECT_GT(found, 5) << mode.name << ": the cases reach the drawing";
    }
}

// The distance of a pick point from each line, circle and arc, as a loop over them gives it.
TEST_F(PointerIndexTest, PicksAndAreaSelectionsEqualALoopOverEveryEntity) {
    std::mt19937 random(4);
    std::uniform_real_distribution<double> at(0.0, 100.0);
    std::vector<std::pair<OdDbObjectId, std::pair<P, P>>> lines;
    for (int i = 0; i < 150; ++i) {
        const P a(at(random), at(random), 0), b(at(random), at(random), 0);
        lines.push_back({addLine(a, b), {a, b}});
    }
    auto distance = [](const P& p, const std::pair<P, P>& line) {
        OdGeCurveSegment s = OdGeCurveSegment::line(line.first, line.second);
        return s.pointAt(s.closestU(p)).distanceTo(p);
    };
    CFxSelectionSetImplPrivate set(nullptr, false);
    set.SetSpace(db.get());
    for (int i = 0; i < 200; ++i) {
        const P p(at(random), at(random), 0);
        std::vector<std::pair<double, OdDbObjectId>> near;
        for (const auto& line : lines)
            near.emplace_back(distance(p, line.second), line.first);
        std::sort(near.begin(), near.end());
        const double reach = 1.5;
        // Cases on the edge of the pickbox or between two lines at one distance are not asked.
        if (std::fabs(near[0].first - reach) < 1e-6 || std::fabs(near[1].first - near[0].first) < 1e-6)
            continue;
        set.Clear();
        set.SelectByPoint(p, reach, nullptr, nullptr, true);
        if (near[0].first <= reach) {
            ASSERT_EQ(set.GetCount(), 1u) << p.x << "," << p.y;
            EXPECT_EQ(set.GetIdArray()[0], near[0].second);
        } else {
            EXPECT_EQ(set.GetCount(), 0u);
        }
    }
    for (int i = 0; i < 40; ++i) {
        const P a(at(random), at(random), 0), b(at(random), at(random), 0);
        const OdGePoint2d low(std::min(a.x, b.x), std::min(a.y, b.y)),
            high(std::max(a.x, b.x), std::max(a.y, b.y));
        auto inside = [&](const P& q) {
            return q.x >= low.x && q.x <= high.x && q.y >= low.y && q.y <= high.y;
        };
        std::vector<OdDbObjectId> enclosed, crossed;
        for (const auto& line : lines) {
            const P& s = line.second.first;
            const P& e = line.second.second;
            if (inside(s) && inside(e))
                enclosed.push_back(line.first);
            // A segment crosses a window when it has a point inside: clip it to the window.
            double t0 = 0, t1 = 1;
            const double d[2] = {e.x - s.x, e.y - s.y}, from[2] = {s.x, s.y}, lo[2] = {low.x, low.y},
                         hi[2] = {high.x, high.y};
            bool meets = true;
            for (int k = 0; k < 2 && meets; ++k) {
                if (d[k] == 0) {
                    meets = from[k] >= lo[k] && from[k] <= hi[k];
                    continue;
                }
                double u = (lo[k] - from[k]) / d[k], v = (hi[k] - from[k]) / d[k];
                if (u > v)
                    std::swap(u, v);
                t0 = std::max(t0, u), t1 = std::min(t1, v);
                meets = t0 <= t1;
            }
            if (meets)
                crossed.push_back(line.first);
        }
        set.Clear();
        set.SelectByWindow(P(low.x, low.y, 0), P(high.x, high.y, 0), nullptr, nullptr);
        EXPECT_EQ(set.GetIdArray(), enclosed) << "window " << i;
        set.Clear();
        set.SelectByCrossingWindow(P(low.x, low.y, 0), P(high.x, high.y, 0), nullptr, nullptr);
        EXPECT_EQ(set.GetIdArray(), crossed) << "crossing " << i;
    }
}

// A look that runs out of budget ends, says so and has found only what a full look finds.
TEST_F(PointerIndexTest, ALookCutShortAnswersWithWhatItFound) {
    for (int i = 0; i < 400; ++i)
        addLine(P(i, 0, 0), P(i + 0.5, 1, 0));
    const P cursor(200.2, 0.5, 0);
    for (const size_t work : {size_t(0), size_t(3), size_t(40)}) {
        CFxPointerBudget budget(work);
        CFxOsnapPointImpl snap;
        CFxOsnapPointImpl::Query query{db->getModelSpaceId(), OdGeMatrix3d(), cursor, nullptr, 1.0, 512};
        query.budget = &budget;
        if (CFxOsnapPointImpl::Find(query, snap)) {
            EXPECT_LE(std::fabs(snap.GetPoint().y - 0.5), 1.0) << work;
        }
        EXPECT_TRUE(budget.IsCut()) << work;
    }
    CFxPointerBudget plenty(1000000);
    CFxOsnapPointImpl snap;
    CFxOsnapPointImpl::Query query{db->getModelSpaceId(), OdGeMatrix3d(), cursor, nullptr, 1.0, 512};
    query.budget = &plenty;
    ASSERT_TRUE(CFxOsnapPointImpl::Find(query, snap));
    EXPECT_FALSE(plenty.IsCut());
    EXPECT_NEAR(snap.GetPoint().x, 200.24, 1e-9);
}

// A changed, erased or appended entity is looked at as it is now.
TEST_F(PointerIndexTest, WhatChangesIsLookedAtAnew) {
    const OdDbObjectId line = addLine(P(0, 0, 0), P(10, 0, 0));
    CFxSelectionSetImplPrivate set(nullptr, false);
    set.SetSpace(db.get());
    auto pickAt = [&](const P& p) {
        set.Clear();
        set.SelectByPoint(p, 0.5, nullptr, nullptr, true);
        return set.GetIdArray();
    };
    EXPECT_EQ(pickAt(P(5, 0.2, 0)), std::vector<OdDbObjectId>{line});
    {
        OdDbLinePtr open = OdDbLine::cast(line.safeOpenObject(OdDb::kForWrite));
        open->setStartPoint(P(0, 20, 0));
        open->setEndPoint(P(10, 20, 0));
    }
    EXPECT_TRUE(pickAt(P(5, 0.2, 0)).empty()) << "moved away";
    EXPECT_EQ(pickAt(P(5, 20.2, 0)), std::vector<OdDbObjectId>{line});
    const OdDbObjectId other = addLine(P(0, 5, 0), P(10, 5, 0));
    EXPECT_EQ(pickAt(P(5, 5.2, 0)), std::vector<OdDbObjectId>{other}) << "appended";
    line.safeOpenObject(OdDb::kForWrite)->erase();
    EXPECT_TRUE(pickAt(P(5, 20.2, 0)).empty()) << "erased";

    // A block's entity moves in every insert.
    const OdDbObjectId block = addBlock("B");
    const OdDbObjectId inner = addLine(P(0, 0, 0), P(1, 0, 0), block);
    const OdDbObjectId insert = addInsert(block, P(100, 100, 0), 0, 1);
    EXPECT_EQ(pickAt(P(100.7, 100.1, 0)), std::vector<OdDbObjectId>{insert});
    OdDbLine::cast(inner.safeOpenObject(OdDb::kForWrite))->setEndPoint(P(0, 1, 0));
    EXPECT_TRUE(pickAt(P(100.7, 100.1, 0)).empty());
    EXPECT_EQ(pickAt(P(100.1, 100.5, 0)), std::vector<OdDbObjectId>{insert});
}

// A filled hatch with an island: a click in the island's hole picks nothing, one on the fill or
// on a border picks the hatch.
TEST_F(PointerIndexTest, AClickInAnIslandHolePicksNothing) {
    const std::string dxf = FxCostlyPointerDxf::File(FxCostlyPointerDxf::IslandHatch());
    OdFlatMemStreamPtr in = OdFlatMemStream::createNew(const_cast<char*>(dxf.data()), dxf.size());
    OdDbDatabasePtr read = services.readFile(in.get());
    CFxSelectionSetImplPrivate set(nullptr, false);
    set.SetSpace(read.get());
    const struct {
        const char* name;
        P at;
        bool picked;
    } picks[] = {{"in the hole", P(5, 5, 0), false},
                 {"on the fill", P(1.5, 5, 0), true},
                 {"on the island's border", P(3.05, 5, 0), true},
                 {"outside", P(15, 5, 0), false}};
    for (const auto& pick : picks) {
        set.Clear();
        set.SelectByPoint(pick.at, 0.1, nullptr, nullptr, true);
        EXPECT_EQ(set.GetCount(), pick.picked ? 1u : 0u) << pick.name;
    }
}

// A shape made in steps of a little work each is the shape made whole: its box, its distances
// and its snap pieces are the same, and every step gets on. A curve of many pieces takes many
// steps; an entity that draws in no pieces is made in one, whatever the budget.
TEST_F(PointerIndexTest, AShapeMadeInStepsIsTheShapeMadeWhole) {
    auto polyline = [](int count, double bulge) {
        OdDbPolylinePtr polyline = OdDbPolyline::createObject();
        for (int k = 0; k < count; ++k)
            polyline->addVertexAt(unsigned(k), OdGePoint2d(k % 100, k / 100 * 3.0), k % 3 ? bulge : 0.0);
        return OdDbEntityPtr(polyline);
    };
    OdDbTextPtr text = OdDbText::createObject();
    text->setTextString(OdString("steps"));
    text->setHeight(2.0);
    const struct {
        const char* name;
        OdDbEntityPtr entity;
        bool inSteps;
    } cases[] = {
        {"straight polyline", polyline(20000, 0.0), true},
        {"bulged polyline", polyline(20000, 0.7), true},
        {"text", OdDbEntityPtr(text), false},
    };
    for (const auto& c : cases) {
        add(c.entity);
        const std::shared_ptr<CFxEntityShape> whole = CFxEntityShape::Of(*c.entity);
        ASSERT_TRUE(whole->IsBuilt()) << c.name;
        CFxEntityShape stepped;
        int steps = 0;
        while (!stepped.Build(*c.entity, *std::make_unique<CFxPointerBudget>(500))) {
            ++steps;
            ASSERT_LT(steps, 20000) << c.name << ": a step that gets nowhere";
        }
        EXPECT_EQ(steps > 10, c.inSteps) << c.name << ": " << steps;
        EXPECT_TRUE(stepped.Bounds().minPoint().isEqualTo(whole->Bounds().minPoint())) << c.name;
        EXPECT_TRUE(stepped.Bounds().maxPoint().isEqualTo(whole->Bounds().maxPoint())) << c.name;
        EXPECT_EQ(stepped.MemoryUse() > 0, true);
        const CFxEntityShape::Shown all = [](OdDbStub*) { return true; };
        std::mt19937 random(5);
        std::uniform_real_distribution<double> at(-2.0, 102.0);
        for (int i = 0; i < 200; ++i) {
            const OdGePoint2d point(at(random), at(random) * 6.0);
            CFxPointerBudget a(size_t(-1)), b(size_t(-1));
            EXPECT_EQ(stepped.DistanceTo(OdGeMatrix3d(), point, 5.0, all, a),
                      whole->DistanceTo(OdGeMatrix3d(), point, 5.0, all, b))
                << c.name << " at " << point.x << "," << point.y;
            std::vector<std::pair<uint32_t, OdGeCurveSegment>> fromStepped, fromWhole;
            int pieceSteps = 0;
            for (;;) {
                CFxPointerBudget some(300);
                stepped.NearPieces(*c.entity, OdGeMatrix3d(), point, 2.0, 4, some, fromStepped);
                if (stepped.HasPieces())
                    break;
                EXPECT_TRUE(fromStepped.empty()) << c.name;
                ASSERT_LT(++pieceSteps, 20000) << c.name;
            }
            fromStepped.clear();
            CFxPointerBudget c1(size_t(-1)), c2(size_t(-1));
            stepped.NearPieces(*c.entity, OdGeMatrix3d(), point, 2.0, 4, c1, fromStepped);
            whole->NearPieces(*c.entity, OdGeMatrix3d(), point, 2.0, 4, c2, fromWhole);
            ASSERT_EQ(fromStepped.size(), fromWhole.size()) << c.name;
            for (size_t k = 0; k < fromStepped.size(); ++k)
                EXPECT_EQ(fromStepped[k].first, fromWhole[k].first) << c.name;
        }
    }
}

// A small entity is measured without its shape, to the box its shape has: every kind of the
// scattered drawing, entities of the space and of the block, references and grids among them. A
// long curve is too large to be measured so.
TEST_F(PointerIndexTest, ASmallEntityIsMeasuredToItsShapesBox) {
    Scatter(7);
    OdDbTextPtr text = OdDbText::createObject();
    text->setTextString(OdString("box"));
    text->setHeight(1.5);
    add(text);
    int measured = 0;
    for (const OdDbObjectId& space : {db->getModelSpaceId(), OdDbObjectId()}) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(
            (space.isNull() ? OdDbSymbolTable::cast(db->getBlockTableId().openObject())->getAt(OdString("S"))
                            : space)
                .openObject());
        ASSERT_FALSE(block.isNull());
        for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
            OdDbEntityPtr entity = it->entity();
            OdGeExtents3d box;
            ASSERT_TRUE(CFxEntityShape::MeasureSmall(*entity, box)) << entity->isA()->name().c_str();
            // It holds the shape's box and strays from it by a rounding at most: where a curve's arc
            // goes on from a line, the shape keeps the line's end and the measure the arc's start too.
            const OdGeExtents3d shape = CFxEntityShape::Of(*entity)->Bounds();
            EXPECT_TRUE(box.contains(shape.minPoint(), OdGeTol(0.0)) &&
                        box.contains(shape.maxPoint(), OdGeTol(0.0)))
                << entity->isA()->name().c_str();
            EXPECT_TRUE(box.minPoint().isEqualTo(shape.minPoint(), OdGeTol(1e-9)) &&
                        box.maxPoint().isEqualTo(shape.maxPoint(), OdGeTol(1e-9)))
                << entity->isA()->name().c_str();
            ++measured;
        }
    }
    EXPECT_GT(measured, 60);
    OdDbPolylinePtr polyline = OdDbPolyline::createObject();
    for (unsigned k = 0; k < 10000; ++k)
        polyline->addVertexAt(k, OdGePoint2d(k, k % 2), 0.3);
    OdGeExtents3d box;
    EXPECT_FALSE(CFxEntityShape::MeasureSmall(*polyline, box));
}

// A look cut short while it makes the shape of a long curve near the pointer says so and finds
// nothing of the curve yet; the looks after it go on where it stopped, and once the shape is made
// the snap is the one a look with all the work it needs finds.
TEST_F(PointerIndexTest, LooksCutShortGoOnMakingTheShapeOfALongCurve) {
    OdDbPolylinePtr polyline = OdDbPolyline::createObject();
    for (unsigned k = 0; k < 50000; ++k)
        polyline->addVertexAt(k, OdGePoint2d(k % 500, k / 500 * 2.0), k % 2 ? 0.5 : 0.0);
    add(polyline);
    const P cursor(250.3, 40.1, 0);
    CFxOsnapPointImpl::Query query{db->getModelSpaceId(), OdGeMatrix3d(), cursor, nullptr, 1.0, 1 | 4};
    CFxPointerIndex& index = CFxPointerIndex::Of(db.get());
    int looks = 0;
    CFxOsnapPointImpl snap;
    for (;;) {
        CFxPointerBudget budget(5000);
        query.budget = &budget;
        const bool found = CFxOsnapPointImpl::Find(query, snap);
        if (!index.LeftUnfinished()) {
            EXPECT_TRUE(found);
            break;
        }
        EXPECT_TRUE(budget.IsCut());
        ASSERT_LT(++looks, 10000) << "a look that gets nowhere";
    }
    EXPECT_GT(looks, 10);
    index.Clear();
    CFxPointerBudget plenty(size_t(-1));
    query.budget = &plenty;
    CFxOsnapPointImpl whole;
    ASSERT_TRUE(CFxOsnapPointImpl::Find(query, whole));
    EXPECT_FALSE(index.LeftUnfinished());
    EXPECT_TRUE(snap.GetPoint().isEqualTo(whole.GetPoint())) << snap.GetPoint().x << "," << snap.GetPoint().y;
}

} // namespace
