// The user image tracker: the surface size it makes for a world rectangle in a view, what its
// callback is given and paints, the outline drawn while the view is turned against the working
// plane, and the end of its document.
#include "CFxTrackerContext.h"
#include "CFxUserImageTracker.h"
#include "CFxView.h"
#include "FxRequestTestFixture.h"
#include "OdAlloc.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using fxinputtest::DrawingDocument;
using fxinputtest::PointRequestTest;

// The working plane the context reports; the world plane unless a test stands it up.
class PlaneManager : public CFxInputPointManager {
public:
    CFxDocument* GetHitTestDocument() const override { return nullptr; }
    void SetHitTestDocument(CFxDocument*) override {}
    void GetWorkingPlaneSystem(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& n) const override {
        origin = OdGePoint3d::kOrigin;
        xAxis = OdGeVector3d::kXAxis;
        n = normal;
    }
    OdGeVector3d normal = OdGeVector3d::kZAxis;
};

// A 400 x 300 canvas; the view shows world (0, 0) to (400, 300) one unit a pixel, so that the
// world point (x, y) is the pixel (x, 300 - y).
class CanvasContext : public CFxTrackerContext {
public:
    CanvasContext() : canvas(400, 300, QImage::Format_RGB32) {
        canvas.fill(Qt::black);
        view.SetScreenRect(QRect(0, 0, 400, 300));
        view.SetCamera(OdGePoint3d(200, 150, 0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, 400, 300);
    }
    CFxView* GetView() const override { return const_cast<CFxView*>(&view); }
    CFxView* GetViewAt(int, int) const override { return GetView(); }
    CFxInputPointManager* GetInputPointManager() const override {
        return const_cast<PlaneManager*>(&manager);
    }
    QPainter* GetPainter() const override { return painter.get(); }
    void DrawDrawable(const OdGiDrawable*, bool, bool) override {}

    // Runs a repaint of the tracker onto the canvas.
    void Paint(const CFxUserImageTracker& tracker) {
        painter = std::make_unique<QPainter>(&canvas);
        tracker.DrawTracker(this, nullptr);
        painter.reset();
    }
    bool IsBlack(int x, int y) const { return canvas.pixel(x, y) == qRgb(0, 0, 0); }

    CFxView view;
    PlaneManager manager;
    QImage canvas;
    std::unique_ptr<QPainter> painter;
};

// One call of the extension's callback, with everything it was given and found.
struct Call {
    void* tracker;
    HDC dc;
    int ints[6];
    double corners[8];
    std::int32_t user;
    HGDIOBJ selected;
    BITMAP surface;
};
std::vector<Call> g_calls;

// Paints the surface blue with its first stored row red, reaching the pixels through the
// device context alone, as an extension does.
void PaintingCallback(void* tracker, HDC dc, int a, int height, int width, int b, double x1, double y1,
                      double x2, double y2, double cx1, double cy1, double cx2, double cy2, int c, int d,
                      std::int32_t user) {
    Call call{tracker, dc, {a, height, width, b, c, d}, {x1, y1, x2, y2, cx1, cy1, cx2, cy2}, user,
              nullptr, {}};
    call.selected = GetCurrentObject(dc, OBJ_BITMAP);
    if (GetObject(call.selected, sizeof call.surface, &call.surface) && call.surface.bmBits) {
        auto* pixels = static_cast<uint32_t*>(call.surface.bmBits);
        for (int i = 0; i < call.surface.bmWidth * call.surface.bmHeight; ++i)
            pixels[i] = i < call.surface.bmWidth ? 0x00ff0000 : 0x000000ff;
    }
    g_calls.push_back(call);
}

// Keeps the document-manager reactors and tells them of a document's end.
class ReactorManager : public FxFakeDocumentManager {
public:
    void AddReactor(CFxDocumentManagerReactor* reactor) override {
        if (std::find(reactors.begin(), reactors.end(), reactor) == reactors.end())
            reactors.push_back(reactor);
    }
    void RemoveReactor(CFxDocumentManagerReactor* reactor) override {
        reactors.erase(std::remove(reactors.begin(), reactors.end(), reactor), reactors.end());
    }
    void Close(CFxDocument* document) {
        for (CFxDocumentManagerReactor* reactor : reactors)
            reactor->DocumentToBeDestroyed(document);
    }
    std::vector<CFxDocumentManagerReactor*> reactors;
};

class ReactorServices : public fxinputtest::PrintingServices {
public:
    CFxDocumentManager* GetDocumentManager() override { return &reactorManager; }
    ReactorManager reactorManager;
};

class UserImageTrackerTest : public PointRequestTest {
protected:
    void SetUp() override {
        PointRequestTest::SetUp();
        SetFxSystemServices(&reactorServices);
        g_calls.clear();
        tracker = new CFxUserImageTracker(document.get());
        document->GetFxInputPointManager()->AddTracker(tracker);
    }
    void TearDown() override {
        delete tracker;
        EXPECT_TRUE(reactorServices.reactorManager.reactors.empty());
        PointRequestTest::TearDown();
    }
    void Show(const OdGePoint3d& first, const OdGePoint3d& second) {
        tracker->SetImageCallback(first, second, PaintingCallback, 77);
        tracker->Update(&context, nullptr);
    }

    ReactorServices reactorServices;
    CanvasContext context;
    CFxUserImageTracker* tracker = nullptr;
};

struct SizeCase {
    const char* name;
    OdGeVector3d direction;
    OdGeVector3d up;
    double field; // drawing units across the 400 pixels
    OdGePoint3d first;
    OdGePoint3d second;
    int width;
    int height;
};

} // namespace

TEST_F(UserImageTrackerTest, SurfaceIsTheRectanglesSizeOnScreen) {
    const OdGeVector3d z = OdGeVector3d::kZAxis, y = OdGeVector3d::kYAxis;
    const SizeCase cases[] = {
        {"one unit a pixel", z, y, 400, {50, 100, 0}, {150, 150, 0}, 100, 50},
        {"zoomed in twice", z, y, 200, {50, 100, 0}, {150, 150, 0}, 200, 100},
        {"corners swapped", z, y, 400, {150, 150, 0}, {50, 100, 0}, 100, 50},
        {"mirrored view", -z, y, 400, {50, 100, 0}, {150, 150, 0}, 100, 50},
        {"ten pixels", z, y, 400, {0, 0, 0}, {10, 10, 0}, 10, 10},
        {"fraction truncated", z, y, 400, {0, 0, 0}, {12.9, 20.5, 0}, 12, 20},
        {"capped", z, y, 400, {0, 0, 0}, {5000, 100, 0}, 2048, 100},
        {"9 pixels wide", z, y, 400, {0, 0, 0}, {9, 100, 0}, -1, -1},
        {"9 pixels high", z, y, 400, {0, 0, 0}, {100, 9.99, 0}, -1, -1},
        {"no width", z, y, 400, {5, 0, 0}, {5, 100, 0}, -1, -1},
        {"twisted view", z, OdGeVector3d(1, 2, 0), 400, {0, 0, 0}, {100, 100, 0}, -1, -1},
        {"tilted view", OdGeVector3d(0, -1, 1), y, 400, {0, 0, 0}, {100, 100, 0}, -1, -1},
    };
    for (const SizeCase& c : cases) {
        context.view.SetCamera(OdGePoint3d(200, 150, 0), c.direction, c.up, c.field, c.field * 0.75);
        Show(c.first, c.second);
        EXPECT_EQ(tracker->GetBitmapWidth(), c.width) << c.name;
        EXPECT_EQ(tracker->GetBitmapHeight(), c.height) << c.name;
        // The device context is there either way; the surface only with a size.
        EXPECT_NE(tracker->GetDeviceContext(), nullptr) << c.name;
        BITMAP surface;
        if (c.width < 0) {
            EXPECT_EQ(tracker->GetDIBSection(), nullptr) << c.name;
            continue;
        }
        ASSERT_TRUE(GetObject(tracker->GetDIBSection(), sizeof surface, &surface)) << c.name;
        EXPECT_EQ(surface.bmWidth, c.width) << c.name;
        EXPECT_EQ(surface.bmHeight, c.height) << c.name;
        EXPECT_EQ(surface.bmBitsPixel, 32) << c.name;
    }
}

TEST_F(UserImageTrackerTest, CallbackPaintsTheImageOverTheRectangle) {
    Show({50, 100, 0}, {150, 150, 0});
    HBITMAP surface = tracker->GetDIBSection();
    context.Paint(*tracker);

    ASSERT_EQ(g_calls.size(), 1u);
    const Call& call = g_calls[0];
    EXPECT_EQ(call.tracker, tracker);
    EXPECT_EQ(call.dc, tracker->GetDeviceContext());
    EXPECT_EQ(call.selected, surface);
    // Height before width; the corners twice; the user value last.
    const int ints[6] = {0, 50, 100, 0, 0, 0};
    const double corners[8] = {50, 100, 150, 150, 50, 100, 150, 150};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(call.ints[i], ints[i]) << i;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(call.corners[i], corners[i]) << i;
    EXPECT_EQ(call.user, 77);
    // The surface is deselected again after the paint.
    EXPECT_NE(GetCurrentObject(tracker->GetDeviceContext(), OBJ_BITMAP), surface);

    // The image covers pixels (50, 150) to (149, 199); the first stored row is its bottom row.
    EXPECT_EQ(context.canvas.pixel(50, 150), qRgb(0, 0, 255));
    EXPECT_EQ(context.canvas.pixel(149, 198), qRgb(0, 0, 255));
    EXPECT_EQ(context.canvas.pixel(50, 199), qRgb(255, 0, 0));
    EXPECT_EQ(context.canvas.pixel(149, 199), qRgb(255, 0, 0));
    EXPECT_TRUE(context.IsBlack(49, 175));
    EXPECT_TRUE(context.IsBlack(150, 175));
    EXPECT_TRUE(context.IsBlack(100, 149));
    EXPECT_TRUE(context.IsBlack(100, 200));

    // Repaints reuse the surface; only the next update makes a new one.
    context.Paint(*tracker);
    EXPECT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(tracker->GetDIBSection(), surface);
    BITMAP before;
    ASSERT_TRUE(GetObject(surface, sizeof before, &before));
    context.view.Zoom(2.0);
    tracker->Update(&context, nullptr);
    BITMAP after;
    ASSERT_TRUE(GetObject(tracker->GetDIBSection(), sizeof after, &after));
    EXPECT_EQ(after.bmWidth, 200);
    EXPECT_EQ(after.bmHeight, 100);
}

TEST_F(UserImageTrackerTest, ViewTurnedAgainstTheWorkingPlaneShowsTheClippedOutline) {
    // A working plane standing upright while the view looks down on the world plane. The
    // rectangle runs past the view's right edge; the view covers only part of the canvas.
    context.manager.normal = OdGeVector3d::kXAxis;
    context.view.SetScreenRect(QRect(0, 0, 300, 300));
    context.view.SetCamera(OdGePoint3d(150, 150, 0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, 300, 300);
    Show({100, 100, 0}, {350, 200, 0});
    ASSERT_NE(tracker->GetDIBSection(), nullptr);
    context.Paint(*tracker);

    EXPECT_TRUE(g_calls.empty());
    // The three sides in the view: left x = 100, top y = 100, bottom y = 200 (pixels).
    for (QPoint side : {QPoint(100, 150), QPoint(200, 100), QPoint(200, 200), QPoint(299, 100)})
        EXPECT_FALSE(context.IsBlack(side.x(), side.y())) << side.x() << "," << side.y();
    // Inside the rectangle and beyond the view nothing is drawn.
    for (QPoint none :
         {QPoint(200, 150), QPoint(101, 101), QPoint(300, 100), QPoint(350, 200), QPoint(349, 150)})
        EXPECT_TRUE(context.IsBlack(none.x(), none.y())) << none.x() << "," << none.y();
}

TEST_F(UserImageTrackerTest, DrawsNothingWithoutAValidTrackerOrACallback) {
    // Before the callback is set nothing is made or drawn.
    tracker->Update(&context, nullptr);
    EXPECT_EQ(tracker->GetDeviceContext(), nullptr);
    context.Paint(*tracker);

    // A null callback: the surface is made but nothing is drawn.
    tracker->SetImageCallback({50, 100, 0}, {150, 150, 0}, nullptr, 0);
    tracker->Update(&context, nullptr);
    EXPECT_NE(tracker->GetDIBSection(), nullptr);
    context.Paint(*tracker);
    QImage black(context.canvas.size(), QImage::Format_RGB32);
    black.fill(Qt::black);
    EXPECT_EQ(context.canvas, black);

    // Another document's end changes nothing; its own leaves the tracker installed but idle.
    Show({50, 100, 0}, {150, 150, 0});
    DrawingDocument other(db.get());
    ReactorManager& manager = reactorServices.reactorManager;
    manager.Close(&other);
    EXPECT_TRUE(tracker->IsValid());
    manager.Close(document.get());
    EXPECT_FALSE(tracker->IsValid());
    EXPECT_EQ(tracker->GetOwner(), nullptr);
    context.Paint(*tracker);
    tracker->Update(&context, nullptr);
    EXPECT_EQ(tracker->GetDeviceContext(), nullptr);
    context.Paint(*tracker);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(context.canvas, black);
}

TEST_F(UserImageTrackerTest, FreedTrackerLeavesNoHandleBehind) {
    Show({50, 100, 0}, {150, 150, 0});
    HDC dc = tracker->GetDeviceContext();
    HBITMAP surface = tracker->GetDIBSection();
    const std::vector<CFxTracker*>& trackers = io().GetTrackers();
    CFxTracker* surfaceOwner = tracker;
    ASSERT_EQ(std::count(trackers.begin(), trackers.end(), surfaceOwner), 1);
    delete tracker;
    tracker = nullptr;
    // The surface, the context and the registration with the document's input are gone.
    EXPECT_FALSE(DeleteObject(surface));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(std::count(trackers.begin(), trackers.end(), surfaceOwner), 0);
}
