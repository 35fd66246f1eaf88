// Running object snaps of the input point manager: each mode on lines, arcs, circles,
// polylines, texts and block references, intersections under the aperture, the forced modifier,
// tracking alignment, the final point and the marker.

#include "CFxCursor.h"
#include "CFxInputPointManagerImpl.h"
#include "CFxLayoutViews.h"
#include "CFxSelectionSetImplPrivate.h"
#include "CFxView.h"
#include "FxNestedBlocks.h"

#include "FxAddEntity.h"
#include "OdDbArc.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdDbLine.h"
#include "OdDbPolyline.h"
#include "OdDbSymbolTable.h"
#include "OdDbText.h"
#include "OdDbViewport.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <cmath>

namespace {

typedef OdGePoint3d P;
const double kHalfPi = 2 * std::atan(1.0);

class ObjectSnapTest : public ::testing::Test {
protected:
    void SetUp() override {
        odInitialize(nullptr);
        db = services.createDatabase();
        addLine(P(0, 0, 0), P(10, 0, 0));
        OdDbArcPtr arc = OdDbArc::createObject();
        arc->setCenter(P(20, 0, 0));
        arc->setRadius(2);
        arc->setStartAngle(0);
        arc->setEndAngle(2 * kHalfPi);
        add(arc);
        OdDbCirclePtr circle = OdDbCircle::createObject();
        circle->setCenter(P(30, 0, 0));
        circle->setRadius(2);
        add(circle);
        OdDbPolylinePtr polyline = OdDbPolyline::createObject();
        polyline->addVertexAt(0, OdGePoint2d(40, 0));
        polyline->addVertexAt(1, OdGePoint2d(44, 0));
        polyline->addVertexAt(2, OdGePoint2d(44, 4));
        add(polyline);
        OdDbTextPtr text = OdDbText::createObject();
        text->setPosition(P(50, 0, 0));
        text->setHeight(1);
        text->setTextString(OdString("AB"));
        add(text);
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(OdString("B"));
        const OdDbObjectId blockId =
            OdDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(block);
        block.release();
        addLine(P(0, 0, 0), P(2, 0, 0), blockId);
        OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
        reference->setBlockTableRecord(blockId);
        reference->setPosition(P(60, 0, 0));
        reference->setRotation(kHalfPi);
        add(reference);
        addLine(P(70, -3, 0), P(76, 3, 0));
        addLine(P(70, 3, 0), P(76, -3, 0));

        // 0.1 drawing units per pixel: an aperture of 10 pixels reaches 1 unit.
        view.SetScreenRect(QRect(0, 0, 400, 300));
        view.SetCamera(P(40, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, 40, 30);
        view.SetContent(db.get(), db->getModelSpaceId());
        manager.SetAperture(10);
        manager.SetCurrentOSMODE(0);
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
    // The snap at the cursor, or false.
    bool snap(const P& cursor, OdGePoint3d& result) {
        manager.SetPrimaryPoint(cursor, false);
        manager.UpdateOsnap(view);
        return manager.GetOsnapPoint(result);
    }

    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr db;
    CFxView view;
    CFxInputPointManagerImpl manager;
};

TEST_F(ObjectSnapTest, EachModeOnEachKind) {
    enum { END = 1, MID = 2, CEN = 4, QUA = 16, INT = 32, INS = 64, NEA = 512 };
    struct Row {
        const char* name;
        int osmode;
        P cursor;
        bool found;
        P expected;
    };
    const Row rows[] = {
        {"end of a line", END, P(9.5, 0.3, 0), true, P(10, 0, 0)},
        {"middle of a line", MID, P(5.4, 0.2, 0), true, P(5, 0, 0)},
        {"nearest on a line", NEA, P(5.3, 0.4, 0), true, P(5.3, 0, 0)},
        {"end beats nearest", END | NEA, P(9.5, 0.3, 0), true, P(10, 0, 0)},
        {"end of an arc", END, P(21.8, 0.3, 0), true, P(22, 0, 0)},
        {"middle of an arc", MID, P(20.3, 1.8, 0), true, P(20, 2, 0)},
        {"centre of an arc from its curve", CEN, P(20, 2.2, 0), true, P(20, 0, 0)},
        {"centre of a circle", CEN, P(31.9, 0.5, 0), true, P(30, 0, 0)},
        {"quadrant of a circle", QUA, P(32.3, 0.2, 0), true, P(32, 0, 0)},
        {"end of a polyline", END, P(44.2, 3.7, 0), true, P(44, 4, 0)},
        {"middle of a polyline segment", MID, P(44.3, 2.2, 0), true, P(44, 2, 0)},
        {"insertion of a text", INS, P(50.3, 0.3, 0), true, P(50, 0, 0)},
        {"insertion of a block reference", INS, P(60.2, 0.5, 0), true, P(60, 0, 0)},
        {"end inside a rotated block reference", END, P(60.2, 1.8, 0), true, P(60, 2, 0)},
        {"intersection of two lines", INT, P(73.3, 0.2, 0), true, P(73, 0, 0)},
        {"nothing in reach", END, P(5, 5, 0), false, P()},
        {"running snaps switched off", END | 16384, P(9.5, 0.3, 0), false, P()},
    };
    for (const Row& row : rows) {
        manager.SetCurrentOSMODE(row.osmode);
        OdGePoint3d result;
        ASSERT_EQ(snap(row.cursor, result), row.found) << row.name;
        if (row.found) {
            EXPECT_TRUE(result.isEqualTo(row.expected, OdGeTol(1e-9))) << row.name;
        }
    }
}

TEST_F(ObjectSnapTest, PerpendicularFromTheBasePoint) {
    manager.SetCurrentOSMODE(128);
    const P base(5, 5, 0);
    manager.SetBasePoint(&base);
    OdGePoint3d result;
    ASSERT_TRUE(snap(P(5.2, 0.3, 0), result));
    EXPECT_TRUE(result.isEqualTo(P(5, 0, 0)));
}

// The final point of a request is the snap point when there is one, else the cursor point.
TEST_F(ObjectSnapTest, FinalPointTakesTheSnapAndAMissLeavesThePoint) {
    manager.SetCurrentOSMODE(1);
    OdGePoint3d result;
    snap(P(9.5, 0.3, 0), result);
    EXPECT_TRUE(CFxCursor::GetFinalPoint(&manager).isEqualTo(P(10, 0, 0)));
    snap(P(5, 5, 0), result);
    EXPECT_TRUE(CFxCursor::GetFinalPoint(&manager).isEqualTo(P(5, 5, 0)));

    manager.EnableOsnapCalculation(false);
    snap(P(9.5, 0.3, 0), result);
    EXPECT_TRUE(CFxCursor::GetFinalPoint(&manager).isEqualTo(P(9.5, 0.3, 0))) << "calculation off";
}

TEST_F(ObjectSnapTest, ModifierForcesItsModeUntilReset) {
    manager.EnableOsnapCalculation(false);
    manager.SetInputModifier(1, 2); // middle point
    OdGePoint3d result;
    ASSERT_TRUE(snap(P(5.4, 0.2, 0), result));
    EXPECT_TRUE(result.isEqualTo(P(5, 0, 0)));
    manager.SetInputModifier(3, 7);
    EXPECT_EQ(manager.GetInputModifierType(), 3) << "other kinds are recorded";
    EXPECT_FALSE(snap(P(5.4, 0.2, 0), result));
}

// A one-shot override takes the nearest point of its mode on the objects under the aperture
// wherever it lies on them.
TEST_F(ObjectSnapTest, OverrideReachesAlongTheObjectsUnderTheAperture) {
    OdGePoint3d result;
    manager.SetCurrentOSMODE(1);
    EXPECT_FALSE(snap(P(7, 0.3, 0), result)) << "a running end snap needs the end in reach";
    manager.SetInputModifier(1, 1);
    ASSERT_TRUE(snap(P(7, 0.3, 0), result));
    EXPECT_TRUE(result.isEqualTo(P(10, 0, 0)));
}

// A perpendicular takes its foot on the piece of a polyline the pointer rests on, running and
// typed alike; where that piece has none, a typed one reaches along the polyline's other pieces.
TEST_F(ObjectSnapTest, TypedPerpendicularReachesAlongTheObjectOnlyWhereThePieceUnderThePointerHasNoFoot) {
    const P base(46, 2, 0);
    manager.SetBasePoint(&base);
    OdGePoint3d result;
    manager.SetCurrentOSMODE(128);
    EXPECT_FALSE(snap(P(41, 0.2, 0), result)) << "the foot on the first segment's line lies beyond it";
    manager.SetCurrentOSMODE(0);
    manager.SetInputModifier(1, int(OdDb::kOsModePerp));
    ASSERT_TRUE(snap(P(41, 0.2, 0), result));
    EXPECT_TRUE(result.isEqualTo(P(44, 2, 0))) << "on the second segment";
    ASSERT_TRUE(snap(P(44.2, 3, 0), result));
    EXPECT_TRUE(result.isEqualTo(P(44, 2, 0)));
}

TEST_F(ObjectSnapTest, ApparentIntersectionAsTheViewShowsIt) {
    addLine(P(80, -2, 0), P(84, 2, 0));
    addLine(P(80, 2, 6), P(84, -2, 6));
    OdGePoint3d result;
    manager.SetCurrentOSMODE(32);
    EXPECT_FALSE(snap(P(82.2, 0.1, 0), result)) << "they pass each other in space";
    manager.SetCurrentOSMODE(2048);
    ASSERT_TRUE(snap(P(82.2, 0.1, 0), result));
    EXPECT_TRUE(result.isEqualTo(P(82, 0, 0))) << "on the first line";
}

TEST_F(ObjectSnapTest, TrackingAlignsThroughBasePoints) {
    manager.AddOtrackBasePoint(P(10, 0, 0));
    OdGePoint3d result;
    ASSERT_TRUE(snap(P(15, 0.4, 0), result));
    EXPECT_TRUE(result.isEqualTo(P(15, 0, 0))) << "horizontal through the point";
    manager.AddOtrackBasePoint(P(15.3, 8, 0));
    ASSERT_TRUE(snap(P(15, 0.4, 0), result));
    EXPECT_TRUE(result.isEqualTo(P(15.3, 0, 0))) << "where the two alignments cross";
    EXPECT_FALSE(snap(P(13, 3, 0), result)) << "far from every alignment";
    manager.EnableOtrackCalculation(false);
    EXPECT_FALSE(snap(P(15, 0.4, 0), result));
}

TEST_F(ObjectSnapTest, MarkerIsDrawnOnTheSnapPoint) {
    manager.SetPending(true);
    manager.SetCurrentOSMODE(1);
    OdGePoint3d result;
    ASSERT_TRUE(snap(P(21.8, 0.3, 0), result));
    ASSERT_NE(manager.GetOsnap(), nullptr);
    EXPECT_EQ(manager.GetOsnap()->GetMode(), static_cast<int>(OdDb::kOsModeEnd));
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    manager.DrawOsnapMarker(painter, view);
    painter.end();
    const OdGePoint3d at = view.WorldToScreen(P(22, 0, 0));
    ASSERT_TRUE(image.rect().contains(int(at.x), int(at.y)));
    const int size = manager.GetOsnap()->GetOsnapSize();
    EXPECT_NE(image.pixel(int(at.x) + size, int(at.y)), QColor(Qt::black).rgb()) << "the square's side";
    EXPECT_EQ(image.pixel(int(at.x), int(at.y)), QColor(Qt::black).rgb()) << "the square is hollow";
}

// A request that ends (Escape at a point prompt) takes the marker of its snap with it: the idle
// prompt shows none while the pointer rests where the snap was.
TEST_F(ObjectSnapTest, TheMarkerGoesWithTheRequest) {
    manager.SetPending(true);
    manager.SetCurrentOSMODE(1);
    OdGePoint3d result;
    ASSERT_TRUE(snap(P(21.8, 0.3, 0), result));
    manager.SetPending(false);
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    manager.DrawOsnapMarker(painter, view);
    painter.end();
    QImage black(image.size(), QImage::Format_RGB32);
    black.fill(Qt::black);
    EXPECT_EQ(image, black);
}

} // namespace

namespace {

// Grips of a selected line and circle, drawn as squares, and the hot grip under the cursor.
TEST_F(ObjectSnapTest, GripsOfTheSelectedObjectsAndTheHotGrip) {
    CFxSelectionSetImplPrivate set(nullptr, false);
    set.SetSpace(db.get());
    set.SelectByPoint(P(5, 0, 0), 0.1, nullptr, nullptr);  // the line
    set.SelectByPoint(P(32, 0, 0), 0.1, nullptr, nullptr); // the circle
    manager.UpdateOnMainSelectionChanged(&set);
    std::vector<OdGePoint3d> points;
    for (const auto& grip : manager.GetGripPointsImpl()->GetGrips())
        points.push_back(grip.point);
    const std::vector<OdGePoint3d> expected = {P(0, 0, 0),  P(5, 0, 0),  P(10, 0, 0), P(30, 0, 0),
                                               P(32, 0, 0), P(30, 2, 0), P(28, 0, 0), P(30, -2, 0)};
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(points[i].isEqualTo(expected[i])) << i;

    // Within the grip size of a grip makes it hot; away from every grip none is.
    OdGePoint3d hot;
    manager.SetPrimaryPoint(P(32.3, 0.2, 0), false);
    manager.UpdateHotGrip(view);
    ASSERT_TRUE(manager.GetGripPoint(hot));
    EXPECT_TRUE(hot.isEqualTo(P(32, 0, 0)));
    manager.SetPrimaryPoint(P(31, 1, 0), false);
    manager.UpdateHotGrip(view);
    EXPECT_FALSE(manager.GetGripPoint(hot));

    // The hot grip is red, the others blue.
    const P grip(32, 0, 0);
    manager.SetGripPoint(&grip);
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    manager.DrawGrips(painter, view);
    painter.end();
    const OdGePoint3d hotAt = view.WorldToScreen(grip), coldAt = view.WorldToScreen(P(30, 2, 0));
    EXPECT_EQ(QColor(image.pixel(int(hotAt.x), int(hotAt.y))), QColor(255, 0, 0));
    EXPECT_EQ(QColor(image.pixel(int(coldAt.x), int(coldAt.y))), QColor(0, 0, 255));

    // Leaving the set takes an object's grips away, and a hot grip on it goes cold.
    set.Remove(set.GetIdArray().back());
    manager.UpdateOnMainSelectionChanged(&set);
    EXPECT_EQ(manager.GetGripPointsImpl()->GetGrips().size(), 3u);
    EXPECT_FALSE(manager.GetGripPoint(hot));
}

} // namespace

namespace {

// Both lines of an intersection come with the snap point, and the objects under the aperture are
// the two lines there.
TEST_F(ObjectSnapTest, IntersectionNamesBothLinesUnderTheAperture) {
    manager.SetCurrentOSMODE(32);
    OdGePoint3d result;
    ASSERT_TRUE(snap(P(73.3, 0.2, 0), result));
    const CFxOsnapPointImpl* found = static_cast<const CFxOsnapPointImpl*>(manager.GetOsnap());
    ASSERT_NE(found->GetPaths().first().subentPath(), nullptr);
    ASSERT_NE(found->GetPaths().second().subentPath(), nullptr);
    const OdDbObjectId first = found->GetPaths().first().subentPath()->objectId(0);
    const OdDbObjectId second = found->GetPaths().second().subentPath()->objectId(0);
    EXPECT_NE(first, second);
    EXPECT_EQ(found->GetObjectId(), first);

    const CFxSubentPaths under = manager.GetSelectionSet(1, view);
    ASSERT_EQ(under.size(), 2u);
    EXPECT_EQ(under.at(0)->objectId(0), first);
    EXPECT_EQ(under.at(1)->objectId(0), second);
    EXPECT_TRUE(manager.GetSelectionSet(2, view).isEmpty());
    manager.SetPrimaryPoint(P(73, 8, 0), false);
    EXPECT_TRUE(manager.GetSelectionSet(1, view).isEmpty());
}

} // namespace

namespace {

// In a sheet, the objects under the aperture are those of the paper and those of the model seen
// through the viewport under the cursor, each flagged with the view that showed it.
TEST_F(ObjectSnapTest, ObjectsUnderTheApertureInASheetComePerViewport) {
    db->setTILEMODE(false);
    const OdDbObjectId paper = db->getPaperSpaceId();
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    viewport->setCenterPoint(P(50, 50, 0));
    viewport->setWidth(80);
    viewport->setHeight(80);
    viewport->setNumber(OdInt16(2));
    viewport->setViewCenter(OdGePoint2d(5, 0));
    viewport->setViewHeight(10);
    add(viewport, paper);
    viewport.release();
    const OdDbObjectId border = addLine(P(0, 50, 0), P(100, 50, 0), paper); // crosses the viewport

    CFxLayoutViews views;
    views.Update(db.get(), QSize(400, 300));
    ASSERT_EQ(views.GetViews().size(), 2u);
    const CFxView& sheet = *views.GetViews()[0];
    const CFxView& through = *views.GetViews()[1];
    // Where the paper line crosses the model's line seen through the viewport.
    const OdGePoint3d at = sheet.WorldToScreen(P(50, 50, 0));
    ASSERT_TRUE(through.IsPointInView(int(at.x), int(at.y)));
    const OdGePoint3d modelPoint = through.ScreenToWorld(at.x, at.y);
    ASSERT_NEAR(modelPoint.y, 0, 0.5) << "the model's line lies under the cursor";

    const CFxSubentPaths under = manager.GetSelectionSet(1, views, int(at.x), int(at.y));
    ASSERT_GE(under.size(), 2u);
    EXPECT_EQ(under.at(0)->objectId(0), border);
    EXPECT_EQ(under.at(0)->flags(), 1);
    EXPECT_EQ(under.at(under.size() - 1)->flags(), 2);
}

// A sheet's views are kept while nothing changes, and follow every change of what they are made
// from: a viewport that moves, one that is added, the window's size and the paper view's camera.
TEST_F(ObjectSnapTest, ASheetsViewsFollowEachChangeOfWhatTheyAreMadeFrom) {
    db->setTILEMODE(false);
    const OdDbObjectId paper = db->getPaperSpaceId();
    auto addViewport = [&](double x, short number) {
        OdDbViewportPtr viewport = OdDbViewport::createObject();
        viewport->setCenterPoint(P(x, 50, 0));
        viewport->setWidth(40);
        viewport->setHeight(40);
        viewport->setNumber(number);
        return add(viewport, paper);
    };
    const OdDbObjectId first = addViewport(30, 2);
    CFxLayoutViews views;
    views.Update(db.get(), QSize(400, 300));
    ASSERT_EQ(views.GetViews().size(), 2u);
    const QRect before = views.GetViews()[1]->GetScreenRect();
    views.Update(db.get(), QSize(400, 300));
    EXPECT_EQ(views.GetViews()[1]->GetScreenRect(), before) << "unchanged";

    OdDbViewport::cast(first.openObject(OdDb::kForWrite))->setCenterPoint(P(60, 50, 0));
    views.Update(db.get(), QSize(400, 300));
    EXPECT_GT(views.GetViews()[1]->GetScreenRect().center().x(), before.center().x()) << "moved";

    addViewport(150, 3);
    views.Update(db.get(), QSize(400, 300));
    EXPECT_EQ(views.GetViews().size(), 3u) << "added";

    const QRect at400 = views.GetViews()[1]->GetScreenRect();
    views.Update(db.get(), QSize(800, 600));
    EXPECT_NE(views.GetViews()[1]->GetScreenRect(), at400) << "the window's size";

    const QRect at800 = views.GetViews()[1]->GetScreenRect();
    views.ZoomAbout(2.0, 400, 300);
    views.Update(db.get(), QSize(800, 600));
    EXPECT_GT(views.GetViews()[1]->GetScreenRect().width(), at800.width()) << "zoomed in";
}

} // namespace

namespace {

// An insert of eight levels of ten nested inserts (10^8 lines) under the aperture snaps to the
// end of the nested line there as the pointer moves, without listing what the insert expands to;
// a point beyond every line snaps to nothing.
TEST_F(ObjectSnapTest, DeeplyNestedInsertSnapsToTheLineUnderTheAperture) {
    const FxNestedBlocks nested = FxAddNestedBlocks(db.get(), 8);
    OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
    insert->setBlockTableRecord(nested.top);
    add(insert, db->getModelSpaceId());
    insert.release();
    const double x = nested.corner[0], y = nested.corner[1];
    // 0.1 units per pixel: the aperture reaches 0.2 units, less than the lines lie apart.
    view.SetCamera(P(x, y, 0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, 40, 30);
    manager.SetAperture(2);
    manager.SetCurrentOSMODE(1 | 32 | 64); // END, INT, INS
    OdGePoint3d result;
    ASSERT_TRUE(snap(P(x + 0.9, y + 1.1, 0), result));
    EXPECT_NEAR(result.x, x + 1, 1e-9);
    EXPECT_NEAR(result.y, y + 1, 1e-9);
    EXPECT_FALSE(snap(P(x + 0.75, y + 0.25, 0), result)) << "between the nested lines";
}

} // namespace
