// The trackers and cursors of the commands base library, drawn into a recording context, and the
// wheel accumulator.
#include "CFxBigCrossCursor.h"
#include "CFxCursor.h"
#include "CFxDWGDirectTracker.h"
#include "CFxFrameTracker.h"
#include "CFxHitTestInfoImpl.h"
#include "CFxInputContext.h"
#include "CFxInputPointManager.h"
#include "CFxMouseWheelAccumulator.h"
#include "CFxPickboxCursor.h"
#include "CFxShiftTracker.h"
#include "CFxTrackerContext.h"
#include "CFxUserIOLineTracker.h"
#include "CFxView.h"
#include "FxViewCursor.h"

#include "OdGiSinkWorldDraw.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <gtest/gtest.h>
#include <climits>
#include <vector>

namespace {

// Answers the trackers' questions from public fields the tests set directly, so a test moves the
// cursor by assigning rubber and turns an object snap on by setting hasOsnap together with osnap.
class FakeManager : public CFxInputPointManager {
public:
    CFxDocument* GetHitTestDocument() const override { return document; }
    void SetHitTestDocument(CFxDocument* d) override { document = d; }
    OdGePoint3d GetRubberLinePoint() const override { return rubber; }
    // Without a snap the caller's point is left untouched, so the return value has to be checked
    // before the point is used.
    bool GetOsnapPoint(OdGePoint3d& point) const override {
        if (hasOsnap)
            point = osnap;
        return hasOsnap;
    }
    CFxDocument* document = nullptr;
    OdGePoint3d rubber;
    bool hasOsnap = false;
    OdGePoint3d osnap;
};

// One outline drawn through the context.
struct Drawn {
    // World coordinates in drawing order; a closed outline carries its first point again at the
    // end.
    std::vector<OdGePoint3d> points;
    bool allViews;
    bool highlighted;
};

// Plays both ends of the drawing path: as the tracker context it is handed a drawable, and as the
// geometry sink it receives the polylines that drawable breaks into. The tests read the result
// from drawn, and use the same view to turn pixels into expected world points.
class RecordingContext : public CFxTrackerContext, public OdGiGeometrySink {
public:
    RecordingContext() { view.SetScreenRect(QRect(0, 0, 200, 100)); }
    // The getters are const but hand out mutable pointers, hence the casts; the objects behind
    // them are this context's own members and live as long as it does.
    CFxView* GetView() const override { return const_cast<CFxView*>(&view); }
    CFxView* GetViewAt(int, int) const override { return GetView(); }
    CFxInputPointManager* GetInputPointManager() const override { return const_cast<FakeManager*>(&manager); }
    QPainter* GetPainter() const override { return nullptr; }
    void DrawDrawable(const OdGiDrawable* drawable, bool allViews, bool highlighted) override {
        // The flags have to be stored before drawAll, because polyline() is called back from
        // within it and knows them only through these members.
        m_allViews = allViews;
        m_highlighted = highlighted;
        OdGiSinkWorldDraw draw(this);
        draw.drawAll(drawable);
        // Counted apart from drawn, so that a drawable which yields no polyline still shows up as
        // a draw call.
        ++drawCalls;
    }
    void polyline(const OdGePoint3d* points, OdUInt32 count, const Traits&) override {
        // The points are copied, so a record does not depend on the array the drawable passed in.
        drawn.push_back({std::vector<OdGePoint3d>(points, points + count), m_allViews, m_highlighted});
    }
    // Arcs and texts are dropped; a count of drawn is a count of polylines.
    void arc(const OdGePoint3d&, double, const OdGeVector3d&, const OdGeVector3d&, double,
             const Traits&) override {}
    void text(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, double, double, double,
              const OdString&, const Traits&) override {}

    CFxView view;
    FakeManager manager;
    std::vector<Drawn> drawn;
    int drawCalls = 0;

private:
    bool m_allViews = false;
    bool m_highlighted = false;
};

// Keeps every point it is handed, in order, so a test can tell both how often the cursor was
// passed on and where it was. Its document is null until a test sets one, the same as the
// FakeManager's.
class PointTracker : public CFxDWGDirectTracker {
public:
    void SetPoint(const OdGePoint3d& point) override { points.push_back(point); }
    CFxDocument* GetFxDocument() const override { return document; }
    bool IsDrawInAllViewports() const override { return true; }
    std::vector<OdGePoint3d> points;
    CFxDocument* document = nullptr;
};

// The tolerance absorbs the rounding of a trip from pixels to world coordinates and back.
bool Near(const OdGePoint3d& a, const OdGePoint3d& b) {
    return a.distanceTo(b) < 1e-9;
}

// The rvalue reference lets callers pass a temporary event. That event is gone once the calling
// expression ends, while the returned info is used afterwards, so the tests count on SetFromEvent
// taking out what it needs.
CFxHitTestInfoImpl Event(QEvent&& event) {
    CFxHitTestInfoImpl info;
    info.SetFromEvent(&event);
    return info;
}

CFxHitTestInfoImpl MouseAt(int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return Event(QMouseEvent(QEvent::MouseMove, QPointF(x, y), Qt::NoButton, Qt::NoButton, modifiers));
}

} // namespace

TEST(FrameTracker, OutlineAndLineStyleFollowTheModes) {
    RecordingContext context;
    const OdGePoint3d first = context.view.ScreenToWorld(20, 20);
    // One cursor lies right of the first corner (x 120 against 20) and one left of it (x 5), since
    // an implied window changes to a crossing by that side alone.
    const OdGePoint3d right = context.view.ScreenToWorld(120, 70), left = context.view.ScreenToWorld(5, 70);
    OdArray<OdGePoint3d> corner;
    corner.push_back(first);
    OdArray<OdGePoint3d> polygon = corner;
    polygon.push_back(context.view.ScreenToWorld(60, 10));

    struct Case {
        const char* name;
        CFxFrameTracker tracker;
        OdGePoint3d cursor;
        // The number of distinct points, without the repeated one that closes the drawn line.
        size_t points;
        bool closed, dashed;
    };
    // The solid corner request is tried with the cursor on the left on purpose: there an implied
    // frame would turn dashed, but an explicit request keeps its own style. The polygon cases
    // start from two picked points, and the cursor makes the third.
    const Case cases[] = {
        {"window", CFxFrameTracker(0, 1, corner), right, 4, true, false},
        {"crossing", CFxFrameTracker(0, 2, corner), right, 4, true, true},
        {"dashed corner request", CFxFrameTracker(0, -1, corner), right, 4, true, true},
        {"solid corner request", CFxFrameTracker(0, -2, corner), left, 4, true, false},
        {"implied window to the right", CFxFrameTracker(first), right, 4, true, false},
        {"implied crossing to the left", CFxFrameTracker(first), left, 4, true, true},
        {"window polygon", CFxFrameTracker(1, 1, polygon), right, 3, true, false},
        {"fence", CFxFrameTracker(2, -1, polygon), right, 3, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case expects exactly one outline, so the one before it has to go first.
        context.drawn.clear();
        context.manager.rubber = c.cursor;
        const std::vector<OdGePoint3d> outline = c.tracker.GetOutline(&context);
        ASSERT_EQ(outline.size(), c.points);
        EXPECT_TRUE(Near(outline.front(), first));
        // A rectangle runs from the first corner over a side corner to the cursor, which puts the
        // cursor at index 2; a polygon or fence simply ends with it.
        EXPECT_TRUE(Near(c.points == 4 ? outline[2] : outline.back(), c.cursor)) << "ends at the cursor";
        c.tracker.DrawTracker(&context, nullptr);
        ASSERT_EQ(context.drawn.size(), 1u);
        // Closing adds one point: a rectangle draws 5, the window polygon 4, and the open fence
        // stays at 3.
        EXPECT_EQ(context.drawn[0].points.size(), c.points + (c.closed ? 1 : 0));
        EXPECT_EQ(context.drawn[0].highlighted, c.dashed);
    }
    // The rectangle stands square to the window.
    context.manager.rubber = right;
    // From pixel (20, 20) to (120, 70) the side corners are (120, 20) and then (20, 70), which
    // fixes the direction the rectangle runs in.
    const std::vector<OdGePoint3d> box = CFxFrameTracker(0, 1, corner).GetOutline(&context);
    EXPECT_TRUE(Near(box[1], context.view.ScreenToWorld(120, 20)));
    EXPECT_TRUE(Near(box[3], context.view.ScreenToWorld(20, 70)));
    // With no corner picked yet there is nothing to span, and the outline is empty rather than a
    // single point at the cursor.
    EXPECT_TRUE(CFxFrameTracker(0, 1, OdArray<OdGePoint3d>()).GetOutline(&context).empty());
}

TEST(UserIOTracker, HandsTheCursorToTheDragTrackerAndDrawsItWhereItBelongs) {
    RecordingContext context;
    PointTracker drag;
    CFxUserIOTracker tracker(&drag);
    EXPECT_EQ(tracker.GetName().toUtf8(), "CFxUserIOTracker");
    context.manager.rubber = OdGePoint3d(3, 4, 0);
    // The event lies at pixel (10, 10), yet the expected points are those of the manager: the
    // event says that the cursor moved, not where to.
    CFxHitTestInfoImpl move = MouseAt(10, 10);
    tracker.Update(&context, &move);
    context.manager.hasOsnap = true;
    context.manager.osnap = OdGePoint3d(7, 7, 0);
    tracker.Update(&context, &move);
    CFxHitTestInfoImpl key = Event(QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    tracker.Update(&context, &key);
    ASSERT_EQ(drag.points.size(), 2u) << "keys move no cursor";
    EXPECT_TRUE(Near(drag.points[0], OdGePoint3d(3, 4, 0)));
    EXPECT_TRUE(Near(drag.points[1], OdGePoint3d(7, 7, 0))) << "the object snap wins";

    // Both documents are still null here and so match, which lets the drag tracker be drawn.
    tracker.DrawTracker(&context, &move);
    EXPECT_EQ(context.drawCalls, 1);
    // A drag tracker of another document is not drawn in these views.
    int otherDocument = 0;
    // Only the address matters, as a document pointer that differs from the manager's null; it
    // points to an int and must not be dereferenced.
    drag.document = reinterpret_cast<CFxDocument*>(&otherDocument);
    tracker.DrawTracker(&context, &move);
    EXPECT_EQ(context.drawCalls, 1);
    // A tracker without a drag tracker has nothing to draw and leaves the count at 1.
    CFxUserIOTracker(nullptr).DrawTracker(&context, &move);
    EXPECT_EQ(context.drawCalls, 1);
}

TEST(UserIOLineTracker, DrawsTheBandFromTheBasePoint) {
    RecordingContext context;
    context.manager.rubber = OdGePoint3d(5, 0, 0);
    context.manager.hasOsnap = true;
    context.manager.osnap = OdGePoint3d(6, 1, 0);
    // A snap is available to both trackers. The flags (true, false) still end the band at the
    // rubber point and highlight it; (false, true) end it at the snap point, not highlighted.
    CFxUserIOLineTracker toRubber(nullptr, OdGePoint3d(1, 1, 0), true, false);
    CFxUserIOLineTracker toFinal(nullptr, OdGePoint3d(1, 1, 0), false, true);
    toRubber.DrawTracker(&context, nullptr);
    toFinal.DrawTracker(&context, nullptr);
    ASSERT_EQ(context.drawn.size(), 2u);
    EXPECT_TRUE(Near(context.drawn[0].points[0], OdGePoint3d(1, 1, 0)));
    EXPECT_TRUE(Near(context.drawn[0].points[1], OdGePoint3d(5, 0, 0)));
    EXPECT_TRUE(context.drawn[0].highlighted);
    EXPECT_TRUE(Near(context.drawn[1].points[1], OdGePoint3d(6, 1, 0)));
    EXPECT_FALSE(context.drawn[1].highlighted);
}

TEST(Cursors, PickboxAndBigCrossSurroundTheCursor) {
    RecordingContext context;
    CFxHitTestInfoImpl at = MouseAt(50, 40);
    CFxPickboxCursor(4).DrawTracker(&context, &at);
    ASSERT_EQ(context.drawn.size(), 1u);
    ASSERT_EQ(context.drawn[0].points.size(), 5u) << "a closed square";
    // A half size of 4 about pixel (50, 40) spans 46 to 54 across and 36 to 44 down; points 0 and
    // 2 are opposite corners.
    EXPECT_TRUE(Near(context.drawn[0].points[0], context.view.ScreenToWorld(46, 36)));
    EXPECT_TRUE(Near(context.drawn[0].points[2], context.view.ScreenToWorld(54, 44)));
    // Sizes given outright are clamped to the range from 0 to kMaxHalfSize.
    EXPECT_EQ(CFxPickboxCursor(100000).GetHalfSize(&context), CFxPickboxCursor::kMaxHalfSize);
    EXPECT_EQ(CFxPickboxCursor(-3).GetHalfSize(&context), 0);
    EXPECT_EQ(CFxPickboxCursor().GetHalfSize(&context), CFxPickboxCursor::kDefaultHalfSize) << "no drawing";

    context.drawn.clear();
    CFxBigCrossCursor().DrawTracker(&context, &at);
    ASSERT_EQ(context.drawn.size(), 2u);
    // The first line is the horizontal one, starting at the window's left edge at the cursor's
    // height; the second starts at the top edge in the cursor's column.
    EXPECT_TRUE(Near(context.drawn[0].points[0], context.view.ScreenToWorld(0, 40)));
    EXPECT_TRUE(Near(context.drawn[1].points[0], context.view.ScreenToWorld(50, 0)));
    CFxBigCrossCursor().DrawTracker(&context, nullptr);
    EXPECT_EQ(context.drawn.size(), 2u) << "no event, no cursor";
}

// The view's drawn crosshairs cross at the pointer's pixel also when the cursor point comes back
// from the drawing a hair off it, on either side.
TEST(Cursors, TheCrosshairsCrossAtTheNearestPixel) {
    // Truncating 19.9999999 would give column 19 and rounding up 20.0000001 would give 21; all
    // four points must land on pixel (20, 15).
    for (const QPointF at : {QPointF(20, 15), QPointF(19.9999999, 14.9999999),
                             QPointF(20.0000001, 15.0000001), QPointF(20.4, 14.6)}) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        FxViewCursor cursor;
        cursor.at = at;
        // At 100 percent the arms reach close enough to the window's edges for the probes at x 2
        // and y 2 to meet them, well away from the crossing.
        cursor.sizePercent = 100;
        FxDrawViewCursor(painter, image.rect(), cursor, Qt::white);
        painter.end();
        const auto white = [&image](int x, int y) { return image.pixel(x, y) == qRgb(255, 255, 255); };
        EXPECT_TRUE(white(2, 15) && white(20, 2)) << at.x() << "," << at.y();
        // The rows and columns on either side must not be white, so a line shifted by a pixel or
        // drawn thicker is caught too.
        EXPECT_FALSE(white(2, 14) || white(2, 16) || white(19, 2) || white(21, 2)) << at.x() << "," << at.y();
    }
}

TEST(UserIOTracker, TrackIconsDrawAtThePoint) {
    RecordingContext context;
    // Even 99 and -1 must draw something, and within the same bounds as the other numbers.
    for (int icon : {0, 5, 7, 10, 99, -1}) {
        SCOPED_TRACE(icon);
        context.drawn.clear();
        CFxUserIOTracker::DrawTrackIcon(&context, OdGePoint3d(0, 0, 0), icon, 10);
        ASSERT_FALSE(context.drawn.empty());
        const OdGePoint3d centre = context.view.WorldToScreen(OdGePoint3d(0, 0, 0));
        for (const Drawn& outline : context.drawn)
            for (const OdGePoint3d& p : outline.points) {
                const OdGePoint3d pixel = context.view.WorldToScreen(p);
                // An icon of size 10 is centred on its point, so it reaches at most 5 pixels each
                // way.
                EXPECT_LE(std::fabs(pixel.x - centre.x), 5.0 + 1e-9);
                EXPECT_LE(std::fabs(pixel.y - centre.y), 5.0 + 1e-9);
            }
    }
    context.drawn.clear();
    // A size of zero and a null context both draw nothing.
    CFxUserIOTracker::DrawTrackIcon(&context, OdGePoint3d(0, 0, 0), 5, 0);
    CFxUserIOTracker::DrawTrackIcon(nullptr, OdGePoint3d(0, 0, 0), 5, 10);
    EXPECT_TRUE(context.drawn.empty());
}

TEST(ShiftTracker, FollowsShiftOfPointerEventsOnly) {
    CFxShiftTracker tracker;
    CFxHitTestInfoImpl shifted = MouseAt(1, 1, Qt::ShiftModifier);
    // The context may be null, as the state comes from the event.
    tracker.Update(nullptr, &shifted);
    EXPECT_TRUE(tracker.IsShiftPressed());
    // The key event carries no modifier, so taking its modifiers over would wrongly clear the
    // state.
    CFxHitTestInfoImpl key = Event(QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    tracker.Update(nullptr, &key);
    EXPECT_TRUE(tracker.IsShiftPressed()) << "a key leaves it";
    CFxHitTestInfoImpl plain = MouseAt(2, 1);
    tracker.Update(nullptr, &plain);
    EXPECT_FALSE(tracker.IsShiftPressed());
}

TEST(MouseWheelAccumulator, KeepsOneRemainderPerInterface) {
    CFxMouseWheelAccumulator* wheel = CFxMouseWheelAccumulator::instance();
    EXPECT_EQ(wheel, CFxMouseWheelAccumulator::instance());
    const auto view = CFxMouseWheelAccumulator::eDrawingView;
    const auto preview = CFxMouseWheelAccumulator::ePlotPreview;
    // The accumulator is one shared instance, so remainders left by earlier use are cleared before
    // the sums are checked, and cleared again at the end for whatever runs next.
    wheel->setAccumulatedDelta(0, view);
    wheel->setAccumulatedDelta(0, preview);

    // Half a notch is kept; the next half makes a whole one.
    EXPECT_EQ(wheel->getAccumulatedDelta(60, view), 60);
    // getAccumulatedDelta returns the kept remainder plus the new delta; what should be carried on
    // is handed back through setAccumulatedDelta.
    wheel->setAccumulatedDelta(60, view);
    EXPECT_EQ(wheel->getAccumulatedDelta(-30, preview), -30) << "the preview keeps its own";
    wheel->setAccumulatedDelta(-30, preview);
    // The 60 kept and the 60 new make 120, with the preview's -30 left out.
    EXPECT_EQ(wheel->getAccumulatedDelta(60, view), 120);
    EXPECT_EQ(wheel->getAccumulatedDelta(0, preview), -30);

    // Unknown interfaces keep nothing; huge sums do not overflow.
    const auto unknown = static_cast<CFxMouseWheelAccumulator::enumInterface>(42);
    wheel->setAccumulatedDelta(500, unknown);
    // The 500 stored above was dropped, so the sum is 7 and not 507.
    EXPECT_EQ(wheel->getAccumulatedDelta(7, unknown), 7);
    wheel->setAccumulatedDelta(INT_MAX, view);
    // INT_MAX plus 120 does not fit an int; the sum stops at INT_MAX instead of wrapping to a
    // negative delta.
    EXPECT_EQ(wheel->getAccumulatedDelta(120, view), INT_MAX);
    wheel->setAccumulatedDelta(0, view);
    wheel->setAccumulatedDelta(0, preview);
}

TEST(InputContext, FinalReleaseDropsTheSnapCache) {
    int document = 0;
    CFxInputContext context(reinterpret_cast<CFxDocument*>(&document));
    EXPECT_FALSE(context.IsCached());
    // Setting the nodes also marks the cache as valid.
    context.SetOsnapNodes({FxOsnapNode{OdGePoint3d(1, 2, 0), 1, OdDbObjectId()}});
    EXPECT_TRUE(context.IsCached());
    // This clears the flag alone; the node list goes only with FinalRelease, which also lets go of
    // the document.
    context.SetCached(false);
    EXPECT_EQ(context.GetOsnapNodes().size(), 1u) << "stale, but kept until found again";
    context.FinalRelease();
    EXPECT_TRUE(context.GetOsnapNodes().empty());
    EXPECT_EQ(context.GetDocument(), nullptr);
    // A second release of an already released context has to be harmless.
    context.FinalRelease();
}
