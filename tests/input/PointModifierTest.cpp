// Point modifiers typed at a point request, answered from queued tokens on a small drawing seen
// through one view: object snaps, filters, FROm, M2P, tracking and how each hands back to the
// request around it; and the extended-intersection tracker on its own.
#include "CFxGetPointModifier.h"
#include "CFxUserIOExtendedIntersectionTracker.h"
#include "CFxTrackerContextImpl.h"
#include "CFxView.h"
#include "FxRequestTestFixture.h"

#include "OdDbArc.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbEllipse.h"
#include "OdDbLine.h"
#include "OdDbSymbolTable.h"
#include "OdError.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace fxinputtest;
typedef OdGePoint3d P;

// Compares in space, height included, so a point at the right place in plan but on the wrong level
// does not pass.
bool Near(const P& a, const P& b) {
    return a.distanceTo(b) < 1e-6;
}

// Point requests on a small drawing whose entities are spaced so that a click falls on the
// intended curve. The aperture reaches one unit, so new geometry within a unit of a click used
// below can change what that test finds.
class PointModifierTest : public PointRequestTest {
protected:
    void SetUp() override {
        PointRequestTest::SetUp();
        line = AddLine(P(0, 0, 0), P(10, 0, 0));
        // The upper half of a circle around (20, 10): it starts at (24, 10), peaks at (20, 14) and
        // ends at (16, 10). The tracker tests use the two ends, where the full circle crosses y =
        // 10.
        OdDbArcPtr arc = OdDbArc::createObject();
        arc->setCenter(P(20, 10, 0));
        arc->setRadius(4);
        arc->setStartAngle(0);
        arc->setEndAngle(std::acos(-1.0));
        // The local smart pointer hides the member of the same name, hence this->.
        this->arc = Add(arc);
        // With slopes 1 and -1 this line and the next cross at (73, 0), the one place here where
        // two lines truly intersect on a single level.
        AddLine(P(70, -3, 0), P(76, 3, 0));
        AddLine(P(70, 3, 0), P(76, -3, 0));
        // This line and the upright one at x = 20 do not touch. Extended, y = 20 and x = 20 meet
        // at (20, 20), which the int row with two picks expects.
        shortLine = AddLine(P(0, 20, 0), P(10, 20, 0));
        AddLine(P(20, 25, 0), P(20, 30, 0));
        // Cross in plan at (5, 45), five units apart in height.
        AddLine(P(0, 40, 0), P(10, 50, 0));
        AddLine(P(0, 50, 5), P(10, 40, 5));
        // Level with the arc's centre, so its extension along y = 10 runs through the middle of
        // the circle and meets it twice.
        stub = AddLine(P(10, 10, 0), P(12, 10, 0));
        // 0.2 drawing units a pixel: the aperture of 5 pixels reaches one unit.
        view.SetScreenRect(QRect(0, 0, 400, 300));
        // Eighty by sixty units around (40, 25) span x 0 to 80 and y -5 to 55, which keeps the
        // entities added above in sight.
        view.SetCamera(P(40, 25, 0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, 80, 60);
        view.SetContent(db.get(), db->getModelSpaceId());
        view.SetActive(true);
        document->activeView = &view;
        io().SetAperture(5);
    }

    // Appends to model space unless a block is given. The returned id is what the tests use to
    // build paths to the entity, and the defaults are set before appending so that the entity
    // already has its layer and style data.
    OdDbObjectId Add(OdDbEntity* entity, OdDbObjectId into = OdDbObjectId()) {
        entity->setDatabaseDefaults(db);
        if (into.isNull())
            into = db->getModelSpaceId();
        return OdDbBlockTableRecord::cast(into.safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(entity);
    }
    OdDbObjectId AddLine(const P& a, const P& b, OdDbObjectId into = OdDbObjectId()) {
        OdDbLinePtr made = OdDbLine::createObject();
        made->setStartPoint(a);
        made->setEndPoint(b);
        return Add(made, into);
    }
    // The outer request leaves no running modifier, its keywords and options, and no forced snap.
    void ExpectOuterStateBack(const char* keywords, int options) {
        // Zero frames means that each modifier has removed itself, however it ended: by a point, a
        // keyword, a cancel or an error.
        EXPECT_EQ(CFxGetPointModifier::FrameCount(), 0);
        EXPECT_EQ(io().GetInputModifierType(), 0);
        // A space follows each name, so a request with the single keyword Undo is compared with
        // "Undo " including the trailing space.
        std::string names;
        for (const CFxString& name : io().GetKeywordsResolverConst().GetKeywordsLocal())
            names += name.toUtf8() + " ";
        EXPECT_EQ(names, keywords);
        EXPECT_EQ(io().GetInputOptions(), options);
    }

    OdDbObjectId line, arc, shortLine, stub;
    CFxView view;
};

// Each row queues answers for one point request and checks the status, the point and a text
// the command window must show.
TEST_F(PointModifierTest, ModifiersAtAPointPrompt) {
    // The answers are tokens in typing order, modifier first. point is where the request must end
    // up after snapping or combining, which usually differs from the coordinates typed.
    struct Row {
        const char* name;
        std::vector<const char*> answers;
        int status;
        P point;
        const char* shown;
    };
    // Some rows worked out: end at (9.5, 0.3) is about 0.58 from (10, 0), inside the one-unit
    // aperture. With .x then .y, the second filter replaces the first, so y = 2 comes from the
    // first point and x = 4, z = 6 from the second. mtp halves (0, 0, 0) and (10, 4, 2) to (5, 2,
    // 1). from adds the offset (5, 0) to (10, 10). In rows with a third point after a failed snap,
    // the outer request takes that point unsnapped.
    const Row rows[] = {
        {"end snaps to the line's end", {"end", "9.5,0.3"}, kRTNORM, P(10, 0, 0), "\nof "},
        {"global name and underscore", {"_ENDP", "0.4,0.2"}, kRTNORM, P(0, 0, 0), "\nof "},
        {"mid of a line", {"mid", "4,0.5"}, kRTNORM, P(5, 0, 0), "\nof "},
        {"cen from the arc's curve", {"cen", "20,14.3"}, kRTNORM, P(20, 10, 0), "\nof "},
        {"nea asks 'to'", {"nea", "3,0.4"}, kRTNORM, P(3, 0, 0), "\nto "},
        {"non takes the point as given", {"non", "9.5,0.3"}, kRTNORM, P(9.5, 0.3, 0), ""},
        {"en is too short to be a modifier", {"en", "1,2"}, kRTNORM, P(1, 2, 0), "\nInvalid point."},
        {"cen in empty space",
         {"cen", "50,50", "1,1"},
         kRTNORM,
         P(1, 1, 0),
         "No Center point found for specified point."},
        {"a snap at a snap's prompt is refused", {"end", "mid", "9.5,0.3"}, kRTNORM, P(10, 0, 0), "\nof "},
        {"int at two crossing lines", {"int", "73.2,0.3"}, kRTNORM, P(73, 0, 0), "\nof "},
        {"int on one line, then the other", {"int", "5,20", "20,27"}, kRTNORM, P(20, 20, 0), "and "},
        {"app where 3D lines cross in plan", {"app", "5.1,45"}, kRTNORM, P(5, 45, 0), "\nof "},
        {"int finds no crossing in space there",
         {"int", "5.1,45", "2,2"},
         kRTNORM,
         P(2, 2, 0),
         "No Intersection found for specified point."},
        {"filter .x then the rest", {".x", "1,2,3", "7,8,9"}, kRTNORM, P(1, 8, 9), "(need YZ) "},
        {"a nested filter changes the choice",
         {".x", ".y", "1,2,3", "4,5,6"},
         kRTNORM,
         P(4, 2, 6),
         "(need XZ) "},
        {"a number for the last coordinate", {".xy", "1,2,3", "5"}, kRTNORM, P(1, 2, 5), "(need Z) "},
        {"a snap inside a filter", {".x", "end", "9.5,0.3", "1,2,3"}, kRTNORM, P(10, 2, 3), "\nof "},
        {"mtp", {"mtp", "0,0,0", "10,4,2"}, kRTNORM, P(5, 2, 1), "Second point of mid"},
        {"m2p", {"m2p", "2,2", "4,4"}, kRTNORM, P(3, 3, 0), "First point of mid"},
        {"from a base by an offset", {"from", "10,10", "@5,0"}, kRTNORM, P(15, 10, 0), "(Offset)"},
        {"tracking ends with Enter at its last point",
         {"tk", "1,1", "4,5", ""},
         kRTNORM,
         P(4, 5, 0),
         "Next point (Press ENTER to end inferencing) "},
        {"tt, then the request asks again",
         {"tt", "2,3", "7,7"},
         kRTNORM,
         P(7, 7, 0),
         "\nSpecify temporary point: "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The printed text accumulates, so without this a row could pass on a prompt that an
        // earlier row had shown.
        services.printed.clear();
        for (const char* answer : row.answers)
            document->Queue({answer});
        OdGePoint3d point;
        EXPECT_EQ(GetPoint(point), row.status);
        EXPECT_TRUE(Near(point, row.point)) << point.x << "," << point.y << "," << point.z;
        EXPECT_NE(services.printed.find(row.shown), std::string::npos) << services.printed;
        ExpectOuterStateBack("", 0);
    }
}

// A refused nested modifier asks its own prompt again; TT records the tracking point.
TEST_F(PointModifierTest, NestedRefusalsRepeatTheInnerPrompt) {
    // The first tt opens the temporary-point prompt, the second is refused there, (2, 3) answers
    // the repeated prompt, and (7, 7) answers the outer request.
    document->Queue({"tt", "tt", "2,3", "7,7"});
    OdGePoint3d point;
    EXPECT_EQ(GetPoint(point), kRTNORM);
    EXPECT_TRUE(Near(point, P(7, 7, 0)));
    const std::string prompt = "\nSpecify temporary point: ";
    const std::size_t first = services.printed.find(prompt);
    ASSERT_NE(first, std::string::npos);
    // Searching from one past the first hit finds a second occurrence, which proves that the
    // prompt was printed again.
    EXPECT_NE(services.printed.find(prompt, first + 1), std::string::npos) << "tt at the TT prompt";
    ASSERT_FALSE(io().GetOtrackBasePoints().empty());
    EXPECT_TRUE(Near(io().GetOtrackBasePoints().back(), P(2, 3, 0)));

    services.printed.clear();
    document->Queue({"end", "end", "9.5,0.3"});
    EXPECT_EQ(GetPoint(point), kRTNORM);
    const std::size_t of = services.printed.find("\nof ");
    ASSERT_NE(of, std::string::npos);
    EXPECT_NE(services.printed.find("\nof ", of + 1), std::string::npos) << "the snap prompt repeats";
}

// Enter, words, keywords and Escape in a sub-prompt settle against the outer request.
TEST_F(PointModifierTest, AnswersInASubPromptSettleAgainstTheOuterRequest) {
    OdGePoint3d point;
    const OdGePoint3d fallback(8, 8, 0);
    document->Queue({"end", ""});
    EXPECT_EQ(GetPoint(point, &fallback), kRTNORM) << "Enter takes the outer default";
    EXPECT_TRUE(Near(point, fallback));

    // Without a default, Enter comes back as a keyword status with no text, so a caller has to
    // look at the text to tell it from a real keyword.
    document->Queue({"mid", ""});
    EXPECT_EQ(GetPoint(point), kRTKWORD) << "Enter without default";
    EXPECT_EQ(Text(), "");

    Keywords(1, "Undo Close");
    // Enter at the end prompt is passed out and refused, since option 1 forbids it, so the request
    // asks again. C is then typed at the mid prompt but matched against the outer keywords, and
    // the answer is the global name with its underscore.
    document->Queue({"end", "", "mid", "C"});
    EXPECT_EQ(GetPoint(point), kRTKWORD) << "Enter refused by option 1 asks again; then a keyword";
    EXPECT_EQ(Text(), "_Close");

    Keywords(0, "Undo");
    // The same click after mid alone gives the midpoint (5, 0). Here it must come back as typed,
    // (4, 0.5), because the rejected word has ended the snap along with its prompt.
    document->Queue({"mid", "banana", "4,0.5"});
    EXPECT_EQ(GetPoint(point), kRTNORM) << "a word that is no keyword asks the outer prompt again";
    EXPECT_TRUE(Near(point, P(4, 0.5, 0)));

    // With option 128 the same word is an answer and not an error: it ends both the snap and the
    // outer request.
    Keywords(128, "Undo");
    document->Queue({"mid", "banana"});
    EXPECT_EQ(GetPoint(point), kRTKWORD) << "arbitrary text is the outer request's";
    EXPECT_EQ(Text(), "banana");

    Keywords(0, "Undo");
    // The filter already holds x = 1 when the cancel arrives. That half-built point is dropped and
    // the cancel ends the outer request too.
    document->Queue({".x", "1,2"});
    document->Queue(OdResBuf::newRb(OdResBuf::kRtCancel));
    EXPECT_EQ(GetPoint(point), kRTCAN);
    ExpectOuterStateBack("", 0);
}

// The running object-snap mode of the request comes back after the snap.
TEST_F(PointModifierTest, OsmodeAndKeywordsComeBack) {
    io().SetCurrentOSMODE(4);
    Keywords(0, "Undo");
    OdGePoint3d point;
    document->Queue({"int", "5,20", "20,27"});
    const int before = io().GetCurrentOSMODE();
    // Called directly and not through GetPoint, so the keywords set above are still in place
    // afterwards and can be checked for having survived the snap.
    ASSERT_EQ(io().PointInputLoop(false, CFxString("Point"), nullptr, &point, nullptr, CFxString(), nullptr),
              kRTNORM);
    EXPECT_EQ(io().GetCurrentOSMODE(), before);
    ExpectOuterStateBack("Undo ", 0);
}

// The distance and corner requests take a modified point as their second point.
TEST_F(PointModifierTest, DistanceAndCornerRequestsTakeModifiedPoints) {
    const OdGePoint3d origin(0, 0, 0);
    double distance = 0;
    // The snap moves the second point to (10, 0), so the distance from the origin is exactly 10.
    // The unsnapped click would give about 9.505.
    document->Queue({"end", "9.5,0.3"});
    EXPECT_EQ(io().GetDistance(CFxString("Radius"), nullptr, &origin, &distance, nullptr, nullptr,
                               CFxString(), false, nullptr, nullptr),
              kRTNORM);
    EXPECT_DOUBLE_EQ(distance, 10);
    const double fallback = 7;
    document->Queue({"end", ""});
    EXPECT_EQ(io().GetDistance(CFxString("Radius"), &fallback, &origin, &distance, nullptr, nullptr,
                               CFxString(), false, nullptr, nullptr),
              kRTNORM)
        << "Enter at the snap prompt takes the default distance";
    EXPECT_DOUBLE_EQ(distance, 7);

    OdGePoint3d corner;
    // Halfway between (0, 0) and (20, 10) is (10, 5), which becomes the opposite corner.
    document->Queue({"mtp", "0,0", "20,10"});
    EXPECT_EQ(io().GetCorner(CFxString("Other corner"), nullptr, origin, &corner, nullptr, CFxString(),
                             nullptr, nullptr),
              kRTNORM);
    EXPECT_TRUE(Near(corner, P(10, 5, 0)));
}

// Stands in for a failure in the middle of input handling; whatever token it is given, it throws.
bool ThrowingHook(const OdResBufPtr&, int*, CFxUserIOImpl*) {
    throw OdError(eInvalidInput);
}

// An error raised inside a modifier's request leaves with everything of the outer request back.
TEST_F(PointModifierTest, AnErrorInsideAModifierGivesTheOuterStateBack) {
    io().SetCurrentOSMODE(4);
    Keywords(0, "Undo");
    io().GetCurrentInputContext().inputHook = ThrowingHook;
    // A snap inside a filter puts two modifiers on top of the outer request, so the error has to
    // unwind both levels, not just the innermost.
    document->Queue({".x", "end"});
    document->Queue(OdResBuf::newRb(OdResBuf::kRtEntName));
    OdGePoint3d point;
    EXPECT_THROW(
        io().PointInputLoop(false, CFxString("Point"), nullptr, &point, nullptr, CFxString(), nullptr),
        OdError);
    EXPECT_EQ(io().GetCurrentOSMODE(), 4);
    ExpectOuterStateBack("Undo ", 0);
}

// Drives the tracker without a request around it: MoveTo plays a cursor move, and the tests then
// read what the tracker found.
class IntersectionTrackerTest : public PointModifierTest {
protected:
    // The tracker at the cursor, as a cursor move would find it.
    void MoveTo(CFxUserIOExtendedIntersectionTracker& tracker, const P& cursor) {
        // The order matters. The cursor position and the snap mode must be set before UpdateOsnap
        // looks for curves, and the tracker then works from what that search found. The mode is
        // asked from the tracker on each move, so it follows the phase the tracker is in.
        io().SetPrimaryPoint(cursor, false);
        io().SetInputModifier(1, tracker.GetSnapMode());
        io().UpdateOsnap(view);
        tracker.UpdateInView(io(), view);
    }
    OdDbObjectId AddBlock(const char* name) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(OdString(name));
        return OdDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(block);
    }
};

TEST_F(IntersectionTrackerTest, PhasesAndWhatTheyFind) {
    CFxUserIOExtendedIntersectionTracker tracker(nullptr, 6);
    MoveTo(tracker, P(5, 50.5, 0));
    EXPECT_TRUE(tracker.GetFirstCurve().isEmpty()) << "nothing under the cursor";
    MoveTo(tracker, P(11, 10.2, 0));
    ASSERT_FALSE(tracker.GetFirstCurve().isEmpty());
    EXPECT_EQ(tracker.GetFirstCurve().objectIds()[0], stub);

    // The second phase keeps the stub as first curve and looks for a partner to intersect it with.
    tracker.SetSecondPhase(true);
    MoveTo(tracker, P(11.5, 10, 0));
    EXPECT_FALSE(tracker.IsPointFound()) << "the first curve again";
    // The cursor is about 0.4 from the arc, within the aperture. The stub's extension meets the
    // circle at (16, 10) and (24, 10), which are about 7.5 and 0.9 away, so the right one wins.
    // The last move, to (16.3, 10.9), turns the choice round.
    MoveTo(tracker, P(23.5, 10.8, 0));
    ASSERT_TRUE(tracker.IsPointFound()) << "the stub extended meets the arc's circle twice";
    EXPECT_TRUE(Near(tracker.GetResultPoint(), P(24, 10, 0))) << "the one nearer the cursor";
    OdGePoint3d offered;
    ASSERT_TRUE(io().GetOsnapPoint(offered));
    EXPECT_TRUE(Near(offered, P(24, 10, 0)));
    MoveTo(tracker, P(16.3, 10.9, 0));
    EXPECT_TRUE(Near(tracker.GetResultPoint(), P(16, 10, 0)));
}

// Phase one marks the nearest point of the one curve under the cursor, and nothing over two.
TEST_F(IntersectionTrackerTest, MarkerOnlyOverASingleCurve) {
    AddLine(P(30, 0, 0), P(40, 0, 0));
    AddLine(P(30, 0.2, 0), P(40, 0.2, 0));
    auto markedPixels = [&](const P& cursor) {
        // A new tracker for each cursor, so that a curve found by one call cannot affect the next.
        CFxUserIOExtendedIntersectionTracker tracker(nullptr, 12);
        MoveTo(tracker, cursor);
        // Same size as the view's screen rectangle, so view pixels and image pixels coincide and
        // the marker cannot fall outside.
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        CFxTrackerContextImpl context(&io(), nullptr, &view, &painter);
        tracker.DrawTracker(&context, nullptr);
        // The painter has to finish before the pixels are read back.
        painter.end();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) != qRgb(0, 0, 0);
        return count;
    };
    EXPECT_GT(markedPixels(P(5, 0.3, 0)), 0);
    EXPECT_EQ(markedPixels(P(35, 0.1, 0)), 0) << "two curves under the cursor";
}

TEST_F(IntersectionTrackerTest, ParallelsAndHeights) {
    const OdDbObjectId twin = AddLine(P(30, 0, 0), P(40, 0, 0));
    const OdDbObjectId upper = AddLine(P(30, 5, 0), P(40, 5, 0));
    OdGePoint3dArray points;
    EXPECT_FALSE(CFxUserIOExtendedIntersectionTracker::IntersectExtended(
        OdDbFullSubentPath(twin, OdDb::kNullSubentType, 0),
        OdDbFullSubentPath(upper, OdDb::kNullSubentType, 0), 6, OdGeVector3d::kZAxis, points))
        << "parallel lines";

    // In plan these follow y = x - 50 and y = 60 - x and would meet at (55, 5), but one lies at
    // height 0 and the other at 7. Mode 6 demands a real meeting in space and fails; mode 12, the
    // one behind _APPint, accepts the crossing as seen along the view direction.
    const OdDbObjectId low = AddLine(P(50, 0, 0), P(52, 2, 0));
    const OdDbObjectId high = AddLine(P(60, 0, 7), P(58, 2, 7));
    const OdDbFullSubentPath a(low, OdDb::kNullSubentType, 0), b(high, OdDb::kNullSubentType, 0);
    EXPECT_FALSE(
        CFxUserIOExtendedIntersectionTracker::IntersectExtended(a, b, 6, OdGeVector3d::kZAxis, points))
        << "in space they pass each other";
    points.clear();
    ASSERT_TRUE(
        CFxUserIOExtendedIntersectionTracker::IntersectExtended(a, b, 12, OdGeVector3d::kZAxis, points));
    EXPECT_NEAR(points[0].x, 55, 1e-9);
    EXPECT_NEAR(points[0].y, 5, 1e-9);
}

// A curve inside a turned block reference meets another where the reference puts it.
TEST_F(IntersectionTrackerTest, NestedCurveInItsPlace) {
    const OdDbObjectId blockId = AddBlock("POST");
    const OdDbObjectId nested = AddLine(P(0, 0, 0), P(2, 0, 0), blockId);
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(blockId);
    reference->setPosition(P(60, 30, 0));
    // A quarter turn about (60, 30) stands the nested line upright at x = 60, so its extension
    // meets y = 20 at (60, 20). Taken in the block's own coordinates it would be parallel to
    // shortLine and meet nothing.
    reference->setRotation(std::acos(-1.0) / 2);
    const OdDbObjectId referenceId = Add(reference);

    // The path runs from the outside in: the reference first, then the curve inside its block.
    OdDbObjectIdArray chain;
    chain.append(referenceId);
    chain.append(nested);
    const OdDbFullSubentPath inBlock(chain, OdDbSubentId());
    OdDbEntityPtr placed = CFxUserIOExtendedIntersectionTracker::OpenPathAsEntity(inBlock);
    ASSERT_FALSE(placed.isNull());
    OdGePoint3dArray points;
    ASSERT_TRUE(CFxUserIOExtendedIntersectionTracker::IntersectExtended(
        inBlock, OdDbFullSubentPath(shortLine, OdDb::kNullSubentType, 0), 6, OdGeVector3d::kZAxis, points));
    EXPECT_TRUE(Near(points[0], P(60, 20, 0))) << points[0].x << "," << points[0].y;
}

// A circle, an arc and an ellipse in a block inserted twice as wide meet a line where they are
// drawn: on the ellipses the stretch makes of them, not nowhere.
TEST_F(IntersectionTrackerTest, StretchedCurvesMeetWhereTheyAreDrawn) {
    const OdDbObjectId blockId = AddBlock("WIDE");
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setRadius(2);
    OdDbArcPtr arc = OdDbArc::createObject();
    arc->setRadius(2);
    arc->setEndAngle(std::acos(-1.0));
    OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
    ellipse->setMajorAxis(OdGeVector3d(2, 0, 0));
    ellipse->setRadiusRatio(0.5);
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(blockId);
    reference->setPosition(P(50, 30, 0));
    // Doubling x alone turns the radius-2 circle into an ellipse with half-axes 4 and 2, and the
    // block's own 2 by 1 ellipse into one of 4 by 1.
    reference->setXScale(2);
    const OdDbObjectId referenceId = Add(reference);
    // Both lines are one unit long and lie far to the left of the block, so they reach the curves
    // only when extended.
    const OdDbFullSubentPath across(AddLine(P(30, 31, 0), P(31, 31, 0)), OdDb::kNullSubentType, 0);
    const OdDbFullSubentPath low(AddLine(P(20, 30.5, 0), P(21, 30.5, 0)), OdDb::kNullSubentType, 0);
    struct Case {
        const char* name;
        OdDbEntity* curve;
        const OdDbFullSubentPath* line;
    };
    for (const Case& c : {Case{"circle", circle.get(), &across}, Case{"arc", arc.get(), &across},
                          Case{"ellipse", ellipse.get(), &low}}) {
        SCOPED_TRACE(c.name);
        OdDbObjectIdArray chain;
        chain.append(referenceId);
        // Each curve joins the block in its own pass. During the circle's pass the block holds
        // nothing else, so the pick further down can hit only the circle.
        chain.append(Add(c.curve, blockId));
        const OdDbFullSubentPath inBlock(chain, OdDbSubentId());
        OdGePoint3dArray points;
        ASSERT_TRUE(CFxUserIOExtendedIntersectionTracker::IntersectExtended(inBlock, *c.line, 6,
                                                                            OdGeVector3d::kZAxis, points));
        ASSERT_EQ(points.size(), 2u);
        const double y = c.line == &low ? 30.5 : 31;
        for (unsigned k = 0; k < points.size(); ++k) {
            // At y = 31 the circle's ellipse gives (1 / 2)² = 0.25, so x is 4 · √0.75 = 2√3 from
            // the centre. The flatter ellipse gives the same fraction at y = 30.5, 0.5 over a
            // half-axis of 1, so one formula serves the three cases. The arc covers the upper
            // half, where both points lie.
            EXPECT_NEAR(std::fabs(points[k].x - 50), 2 * std::sqrt(3.0), 1e-9);
            EXPECT_NEAR(points[k].y, y, 1e-9);
        }
        if (c.curve != circle.get())
            continue;
        // As a person picks them: the circle in the block under the cursor, then the line.
        CFxUserIOExtendedIntersectionTracker tracker(nullptr, 6);
        // The stretched circle's lowest point is (50, 28), a tenth of a unit from this cursor.
        MoveTo(tracker, P(50, 28.1, 0));
        EXPECT_EQ(tracker.GetFirstCurve().objectIds(), chain) << "the circle in its reference";
        tracker.SetSecondPhase(true);
        MoveTo(tracker, P(30.5, 31.1, 0));
        ASSERT_TRUE(tracker.IsPointFound());
        // Of the two crossings, the left one is nearer to a cursor at x = 30.5.
        EXPECT_TRUE(Near(tracker.GetResultPoint(), P(50 - 2 * std::sqrt(3.0), 31, 0)));
    }
}

TEST(ModifierKeywords, SnapModesAndNames) {
    struct Row {
        const char* keyword;
        bool snap;
        int mode;
        const char* name;
    };
    // _TT is a modifier but not a snap, and _N is too short to name one, so both must be refused.
    const Row rows[] = {
        {"_ENDpoint", true, 1, "End point"},
        {"_APPint", true, 12, "Virtual intersection"},
        {"_NONe", true, 0, "None"},
        {"_PARallel", true, 14, "Parallel"},
        {"_N", false, 0, ""},
        {"_TT", false, 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keyword);
        // -1 is no mode in the table, so a call that reports success without setting the mode is
        // caught.
        int mode = -1;
        EXPECT_EQ(CFxGetPointModifier::IsSnapKeyword(CFxString(row.keyword), &mode), row.snap);
        if (row.snap) {
            EXPECT_EQ(mode, row.mode);
            EXPECT_EQ(CFxGetPointModifier::GetSnapModeName(mode).toUtf8(), row.name);
        }
    }
    EXPECT_EQ(CFxGetPointModifier::GetSnapModeName(11).toUtf8(), "ESnaps");

    std::vector<CFxString> global, local;
    CFxGetPointModifier::GetModifierKeywords(2, global, local);
    EXPECT_EQ(global.size(), 5u);
    CFxGetPointModifier::GetModifierKeywords(3, global, local);
    EXPECT_EQ(global.size(), 26u);
    CFxGetPointModifier::GetModifierKeywords(4, global, local);
    // These checks depend on the order and number of keywords. Adding one means adjusting the
    // counts, and possibly the index 12 and the expected last entry.
    ASSERT_EQ(global.size(), 27u);
    EXPECT_EQ(global.back().toUtf8(), "_.XYZ,.XYZ");
    EXPECT_EQ(global[12].toUtf8(), "_ENDpoint");
}

} // namespace
