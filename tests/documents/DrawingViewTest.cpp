// The drawing views of a document: camera arithmetic, what the overall window paints for each
// entity kind, sheets with viewports, repaints after changes, and the view variables that
// follow zooms.
#include "DocumentFixture.h"

#include "CFxAbstractViewPE.h"
#include "CFxOverallWindow.h"
#include "FxPacedCall.h"
#include "CFxOverallWindowGL.h"
#include "CFxView.h"
#include "FxHostVariableAccessors.h"

#include "OdDbArc.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLine.h"
#include "OdDbPolyline.h"
#include "OdDbSymbolTables.h"
#include "OdDbText.h"
#include "OdDbViewport.h"
#include "OdDbViewportTableRecord.h"
#include "FxWaitFor.h"
#include "FxWholeGrab.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <cmath>
#include <memory>

namespace {

const double kPi = 3.14159265358979323846;

// The tolerance is in the units of the points given: drawing units for world positions, pixels for
// screen positions.
bool Near(const OdGePoint3d& a, const OdGePoint3d& b, double tol = 1e-7) {
    return a.distanceTo(b) <= tol;
}

OdDbObjectId Append(CFxDatabase* db, const OdDbObjectId& spaceId, OdDbEntity* entity, OdInt16 color) {
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(spaceId.safeOpenObject(OdDb::kForWrite));
    // The defaults come first because they also set the colour from the drawing's current settings
    // and would overwrite the one asked for.
    entity->setDatabaseDefaults(db);
    entity->setColorIndex(color);
    // The block closes when space goes out of scope. The entity stays open for as long as the
    // caller holds its own pointer.
    return space->appendOdDbEntity(entity);
}

// The line is closed on return, so a test can open the id for writing straight away.
OdDbObjectId AddColoredLine(CFxDatabase* db, const OdGePoint3d& a, const OdGePoint3d& b, OdInt16 color) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(a);
    line->setEndPoint(b);
    return Append(db, db->getModelSpaceId(), line, color);
}

// Pixels of a colour within a square of the given half-size about a window position.
int CountColor(const QImage& image, const QColor& color, const OdGePoint3d& at, int half = 1) {
    // With the default half of 1 this searches 3 by 3 pixels: a position of (20.4, 9.6) covers
    // columns 19 to 21 and rows 9 to 11. That absorbs rounding of one pixel. Colours must match
    // exactly, so a blended pixel does not count, and positions off the image are skipped.
    int count = 0;
    for (int y = int(std::lround(at.y)) - half; y <= int(std::lround(at.y)) + half; ++y)
        for (int x = int(std::lround(at.x)) - half; x <= int(std::lround(at.x)) + half; ++x)
            if (image.valid(x, y) && image.pixelColor(x, y) == color)
                ++count;
    return count;
}

// Counts over the whole image except the allowed rectangles. With an empty list nothing is
// excluded, which is how the tests ask whether a colour appears at all.
int CountColorOutside(const QImage& image, const QColor& color, const std::vector<QRect>& allowed) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            bool inside = false;
            for (const QRect& r : allowed)
                inside = inside || r.contains(x, y);
            if (!inside && image.pixelColor(x, y) == color)
                ++count;
        }
    return count;
}

} // namespace

TEST(DrawingViewCamera, ScreenAndWorldRoundTripAfterZoomAboutAPointAndPan) {
    CFxView view;
    view.SetScreenRect(QRect(0, 0, 200, 100));
    // A field of 40 by 20 on 200 by 100 pixels makes 5 pixels per unit, so the fixed point (12, 3)
    // starts 35 pixels right of and 10 below the target (5, 5).
    view.SetCamera(OdGePoint3d(5, 5, 0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, 40, 20);
    const OdGePoint3d fixed(12, 3, 0);
    const OdGePoint3d before = view.WorldToScreen(fixed);
    view.ZoomAbout(1.25, fixed);
    EXPECT_TRUE(Near(view.WorldToScreen(fixed), before, 1e-9));
    // The field is divided by the factor: 20 / 1.25 = 16. The scale becomes 100 / 16 = 6.25 pixels
    // per unit.
    EXPECT_DOUBLE_EQ(view.GetFieldHeight(), 16.0);
    view.Pan(OdGeVector3d(3, -2, 0));
    for (const OdGePoint3d& p : {OdGePoint3d(0, 0, 0), OdGePoint3d(-7.5, 11, 0), OdGePoint3d(1e4, -3e3, 0)})
        EXPECT_TRUE(Near(view.ScreenToWorld(view.WorldToScreen(p).x, view.WorldToScreen(p).y), p, 1e-6));
    // The pan moved the camera by three units right: the fixed point is now left of where it was.
    const double pixelsPerUnit = 1.0 / view.GetPixelSize();
    // Three units at 6.25 pixels make a shift of 18.75 to the left. The camera also moved down by
    // two units, so the point rises by 12.5; screen rows count downwards, hence the minus in y as
    // well.
    EXPECT_NEAR(view.WorldToScreen(fixed).x, before.x - 3 * pixelsPerUnit, 1e-9);
    EXPECT_NEAR(view.WorldToScreen(fixed).y, before.y - 2 * pixelsPerUnit, 1e-9);
}

TEST(DrawingViewCamera, DegenerateAndHugeInputsKeepAUsableCamera) {
    CFxView view;
    view.SetScreenRect(QRect(0, 0, 0, 0)); // a window not laid out yet
    // The pixel size is used as a divisor, so it must be positive even when the window has no
    // area.
    EXPECT_GT(view.GetPixelSize(), 0.0);
    // A box that is a single point keeps the field it had.
    OdGeExtents3d point(OdGePoint3d(1, 1, 0), OdGePoint3d(1, 1, 0));
    EXPECT_TRUE(view.ZoomExtents(point, 1.02));
    EXPECT_GT(view.GetFieldHeight(), 0.0);
    EXPECT_TRUE(Near(view.GetTarget(), OdGePoint3d(1, 1, 0)));
    // Extents near 1e20 are clamped, and screen positions stay finite.
    view.SetScreenRect(QRect(0, 0, 200, 100));
    EXPECT_TRUE(
        view.ZoomExtents(OdGeExtents3d(OdGePoint3d(-1e20, -1e20, 0), OdGePoint3d(1e20, 1e20, 0)), 1.0));
    EXPECT_LE(view.GetFieldHeight(), CFxView::kMaxField);
    EXPECT_TRUE(std::isfinite(view.WorldToScreen(OdGePoint3d(1e20, 0, 0)).x));
    // A factor above 1 narrows the field and one below 1 widens it. This asks for a vast field and
    // the next zoom for a vanishing one; the limits hold at both ends.
    view.Zoom(1e-30);
    EXPECT_LE(view.GetFieldWidth(), CFxView::kMaxField);
    view.Zoom(1e30);
    EXPECT_GE(view.GetFieldHeight(), CFxView::kMinField);
    // Refused: a zero direction, a zero or negative zoom factor.
    const OdGePoint3d target = view.GetTarget();
    // The whole call is refused, not just the direction: the target (9, 9, 9) passed with it must
    // not be taken over either.
    view.SetCamera(OdGePoint3d(9, 9, 9), OdGeVector3d(0, 0, 0), OdGeVector3d::kYAxis, 1, 1);
    view.Zoom(0.0);
    view.Zoom(-2.0);
    EXPECT_TRUE(Near(view.GetTarget(), target));
    // An empty box changes nothing.
    EXPECT_FALSE(view.ZoomExtents(OdGeExtents3d(), 1.0));
    // A box reaching 1e300 (a block inserted at that scale) is seen up to where a camera reaches:
    // its matrices still turn round, and pans and zooms that would leave that range are refused.
    EXPECT_TRUE(view.ZoomExtents(OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(1e300, 1e300, 0)), 1.0));
    EXPECT_LE(std::fabs(view.GetTarget().x), CFxView::kMaxCoordinate);
    // Building the matrix must not throw, which would happen if the camera had moved so far out
    // that its matrix could no longer be inverted.
    EXPECT_NO_THROW(view.worldToEye());
    // The hundred pans would add up to 1e16, so this tests that the limit holds against many
    // moderate steps as well as one huge one.
    for (int i = 0; i < 100; ++i)
        view.Pan(OdGeVector3d(1e14, 0, 0));
    view.ZoomAbout(1e-10, OdGePoint3d(1e300, 0, 0));
    EXPECT_LE(std::fabs(view.GetTarget().x), CFxView::kMaxCoordinate);
    EXPECT_NO_THROW(view.worldToEye());
}

// Sets up an attached drawing shown in an overall window of 200 by 100 pixels, the size behind the
// pixel figures in the tests. The document is a plain pointer obtained from NewDocument(), and the
// window is built on it, so the window has to go before the base class tears down.
class DrawingViewTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // Every change is shown at once; the pacing of change streams has tests of its own.
        FxPacedCall::SetInterval(0);
        document = NewDocument();
        db = NewDrawing();
        document->AttachDatabase(db.get());
        window.reset(CFxOverallWindow::CreateOverallWindow(nullptr, document, false));
        window->GetWidget()->resize(200, 100);
    }
    void TearDown() override {
        // The window goes first, while the document and drawing it shows still exist.
        window.reset();
        FxPacedCall::SetInterval(pacing);
        DocumentTest::TearDown();
    }
    // RGB32 has no transparency, so pixels compare equal to opaque colours such as Qt::red.
    QImage Grab() { return FxGrabWhole(window->GetWidget()).convertToFormat(QImage::Format_RGB32); }
    // Use it only while the document has a drawing: without one GetFxViewForZoomPan() returns
    // null, and this dereferences it.
    CFxView& MainView() { return *window->GetFxViewForZoomPan(); }

    CFxDocumentImpl* document = nullptr;
    CFxDatabaseImplPtr db;
    // Read when the fixture is constructed, before SetUp() sets the interval to 0, so TearDown()
    // can put the earlier value back for other tests.
    const int pacing = FxPacedCall::Interval();
    std::unique_ptr<CFxOverallWindow> window;
};

// Each kind gets a colour of its own and is probed at one point where it must be and, for most, at
// one where a typical mistake would put it. The probes are world points turned into pixels by the
// view, so they hold whatever camera the zoom chooses.
TEST_F(DrawingViewTest, EachEntityKindPaintsWhereTheViewPutsIt) {
    AddColoredLine(db.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(40, 40, 0), 1);
    OdDbArcPtr arc = OdDbArc::createObject();
    arc->setCenter(OdGePoint3d(70, 20, 0));
    arc->setRadius(15);
    arc->setStartAngle(0);
    // Half a circle of radius 15 about (70, 20), counter-clockwise from the right: its top is at
    // (70, 35), and (70, 5) would be painted only if the full circle were drawn.
    arc->setEndAngle(kPi);
    Append(db.get(), db->getModelSpaceId(), arc, 3);
    OdDbPolylinePtr bulged = OdDbPolyline::createObject();
    // A bulge is the tangent of a quarter of the arc's angle, so 1.0 is a half circle. It runs
    // counter-clockwise from (100, 0) to (140, 0), which takes it through (120, -20).
    bulged->addVertexAt(0, OdGePoint2d(100, 0), 1.0);
    bulged->addVertexAt(1, OdGePoint2d(140, 0));
    Append(db.get(), db->getModelSpaceId(), bulged, 5);
    OdDbTextPtr text = OdDbText::createObject();
    text->setPosition(OdGePoint3d(150, 10, 0));
    text->setHeight(20);
    text->setTextString(OdString("HH"));
    Append(db.get(), db->getModelSpaceId(), text, 2);
    // A block whose line takes the colour of its reference, inserted turned by 90 degrees.
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(OdString("TICK"));
    OdDbObjectId blockId =
        OdDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(block);
    OdDbLinePtr tick = OdDbLine::createObject();
    tick->setEndPoint(OdGePoint3d(30, 0, 0));
    // Colour 0 means by block: the line is painted in the colour 6 of the reference below. In the
    // block it runs from (0, 0) to (30, 0).
    Append(db.get(), blockId, tick, 0);
    OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
    insert->setBlockTableRecord(blockId);
    insert->setPosition(OdGePoint3d(200, 0, 0));
    // The quarter turn takes the block's line to x = 200, from y = 0 to 30, so its middle is at
    // (200, 15). Unrotated it would pass through (215, 0).
    insert->setRotation(kPi / 2);
    Append(db.get(), db->getModelSpaceId(), insert, 6);
    // A line on a layer that is off is not drawn.
    OdDbLayerTableRecordPtr hidden = OdDbLayerTableRecord::createObject();
    hidden->setName(OdString("HIDDEN"));
    hidden->setIsOff(true);
    OdDbObjectId hiddenId =
        OdDbSymbolTable::cast(db->getLayerTableId().safeOpenObject(OdDb::kForWrite))->add(hidden);
    OdDbLinePtr unseen = OdDbLine::createObject();
    unseen->setStartPoint(OdGePoint3d(0, 40, 0));
    unseen->setEndPoint(OdGePoint3d(40, 0, 0));
    // Append() is not used here: it calls setDatabaseDefaults() last, which would put the line
    // back on the current layer. The defaults come first and the hidden layer after them.
    unseen->setDatabaseDefaults(db.get());
    unseen->setLayer(hiddenId);
    unseen->setColorIndex(4);
    OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))
        ->appendOdDbEntity(unseen);

    ASSERT_TRUE(window->ZoomExtents());
    const QImage image = Grab();
    const CFxView& view = MainView();
    auto at = [&](double x, double y) { return view.WorldToScreen(OdGePoint3d(x, y, 0)); };
    EXPECT_GT(CountColor(image, Qt::red, at(20, 20)), 0) << "line";
    EXPECT_GT(CountColor(image, Qt::green, at(70, 35)), 0) << "arc top";
    EXPECT_EQ(CountColor(image, Qt::green, at(70, 5)), 0) << "no lower half of the arc";
    EXPECT_GT(CountColor(image, Qt::blue, at(120, -20)), 0) << "bulge swings below the chord";
    EXPECT_EQ(CountColor(image, Qt::blue, at(120, 0)), 0) << "no chord";
    // Letter strokes cannot be placed to the pixel, so the probe is a wide square of 10 units each
    // way about (170, 20). It covers y from 10 to 30, the full height of the text.
    EXPECT_GT(CountColor(image, Qt::yellow, at(170, 20), int(10 / view.GetPixelSize())), 3) << "text";
    EXPECT_GT(CountColor(image, Qt::magenta, at(200, 15)), 0) << "rotated insert";
    EXPECT_EQ(CountColor(image, Qt::magenta, at(215, 0)), 0) << "insert not drawn unrotated";
    // The hidden line crosses the red one at (20, 20), but no cyan may appear anywhere, not just
    // there.
    EXPECT_EQ(CountColorOutside(image, Qt::cyan, {}), 0) << "layer off";
}

TEST_F(DrawingViewTest, ASheetWithTwoViewportsShowsModelSpaceTwiceClipped) {
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setRadius(10);
    Append(db.get(), db->getModelSpaceId(), circle, 1);
    // Turns the drawing to its sheet, so that the window shows paper space and the viewports on
    // it.
    db->setTILEMODE(false);
    const OdDbObjectId paper = db->getPaperSpaceId();
    for (int i = 0; i < 2; ++i) {
        OdDbViewportPtr viewport = OdDbViewport::createObject();
        // The centres are (50, 50) and (150, 50). At 80 wide the frames span 10 to 90 and 110 to
        // 190, so they do not overlap and red between them would be a clipping fault.
        viewport->setCenterPoint(OdGePoint3d(50 + 100 * i, 50, 0));
        viewport->setWidth(80);
        viewport->setHeight(80);
        viewport->setNumber(OdInt16(2 + i));
        // The second viewport looks closer: the circle does not fit and is cut at the frame.
        viewport->setViewHeight(i == 0 ? 30 : 16);
        Append(db.get(), paper, viewport, 7);
    }
    const QImage image = Grab();
    const auto& views = window->GetLayoutViews().GetViews();
    // The sheet itself comes first, followed by the two viewports in the order of their numbers 2
    // and 3.
    ASSERT_EQ(views.size(), 3u);
    EXPECT_TRUE(views[0]->IsPaperSpace());
    std::vector<QRect> frames;
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(views[i]->GetViewportNumber(), i + 1);
        frames.push_back(views[i]->GetScreenRect());
    }
    // The first view is 30 high and shows 15 units each way, so the top of the circle at (0, 10)
    // is inside it.
    EXPECT_GT(CountColor(image, Qt::red, views[1]->WorldToScreen(OdGePoint3d(0, 10, 0))), 0);
    // The second view shows just 8 units each way, so the circle's top is cut off. At 45 degrees
    // the circle passes through about (7.07, 7.07), which is still inside.
    EXPECT_GT(
        CountColor(image, Qt::red,
                   views[2]->WorldToScreen(OdGePoint3d(10 * std::cos(kPi / 4), 10 * std::sin(kPi / 4), 0))),
        0);
    EXPECT_EQ(CountColorOutside(image, Qt::red, frames), 0);
    // A viewport switched off shows nothing.
    OdDbViewportPtr first =
        OdDbViewport::cast(views[1]->GetViewportObjectId().safeOpenObject(OdDb::kForWrite));
    first->setStackOrder(0);
    // Closes the viewport, so that the change is complete before the views are listed again.
    first.release();
    // The list is asked for anew: the sheet and the second viewport remain.
    EXPECT_EQ(window->GetLayoutViews().GetViews().size(), 2u);
}

// A viewport with a view twist shows the model turned counter-clockwise by it, about the centre
// its view names in the turned frame, as other readers show it; a zoom to the extents within it
// keeps the twist and brings the model into its frame.
TEST_F(DrawingViewTest, ATwistedViewportShowsTheModelTurned) {
    AddColoredLine(db.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(60, 0, 0), 1);
    AddColoredLine(db.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(0, 40, 0), 1);
    db->setTILEMODE(false);
    const double twist = kPi / 6;
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    viewport->setCenterPoint(OdGePoint3d(50, 50, 0));
    viewport->setWidth(80);
    viewport->setHeight(80);
    viewport->setNumber(2);
    viewport->setViewHeight(100);
    // With 30 degrees the centre set below comes to about (15.98, 32.32). Passing the plain (30,
    // 20) would aim the view at a different model point.
    viewport->setTwistAngle(twist);
    // The model point (30, 20) in the turned frame.
    viewport->setViewCenter(OdGePoint2d(30 * std::cos(twist) - 20 * std::sin(twist),
                                        30 * std::sin(twist) + 20 * std::cos(twist)));
    const OdDbObjectId viewportId = Append(db.get(), db->getPaperSpaceId(), viewport, 7);
    // Closes the viewport, so that the picture is taken from its final state and it can be opened
    // again later.
    viewport.release();

    // Takes a picture, checks that both axes are turned by the twist, and returns how many pixels
    // the model point (30, 20) lies from the middle of the viewport's frame.
    const auto shown = [&](const char* when) {
        SCOPED_TRACE(when);
        const QImage image = Grab();
        const auto& views = window->GetLayoutViews().GetViews();
        // The fatal ASSERT macros return without a value and cannot be used in a lambda that
        // returns a point, so the count is checked and then tested again to leave early.
        EXPECT_EQ(views.size(), 2u);
        if (views.size() != 2u)
            return OdGePoint3d();
        const CFxView& seen = *views[1];
        const OdGePoint3d origin = seen.WorldToScreen(OdGePoint3d(0, 0, 0)),
                          alongX = seen.WorldToScreen(OdGePoint3d(60, 0, 0)),
                          alongY = seen.WorldToScreen(OdGePoint3d(0, 40, 0));
        // Screen rows run down: the x axis rises by the twist, the y axis leans left by it.
        EXPECT_NEAR(std::atan2(origin.y - alongX.y, alongX.x - origin.x), twist, 1e-9);
        // The y axis is a quarter turn further on: 30 + 90 = 120 degrees.
        EXPECT_NEAR(std::atan2(origin.y - alongY.y, alongY.x - origin.x), twist + kPi / 2, 1e-9);
        const OdGePoint3d middle = seen.WorldToScreen(OdGePoint3d(30, 0, 0));
        // The middle of the x line may fall outside the frame, where it is rightly clipped; its
        // colour is checked only when it is inside.
        if (seen.GetScreenRect().contains(int(middle.x), int(middle.y))) {
            EXPECT_GT(CountColor(image, Qt::red, middle), 0);
        }
        // QRect::center() rounds to whole pixels. The QRectF form keeps the half pixel, which
        // matters against the limit of one pixel used below.
        const QPointF centre = QRectF(seen.GetScreenRect()).center();
        return seen.WorldToScreen(OdGePoint3d(30, 20, 0)) - OdGeVector3d(centre.x(), centre.y(), 0);
    };
    const OdGePoint3d offCentre = shown("as set");
    EXPECT_LT(std::hypot(offCentre.x, offCentre.y), 1.0) << "the view's centre lies in the turned frame";

    OdStaticRxObject<CFxAbstractViewportPE> pe;
    OdDbViewportPtr open = OdDbViewport::cast(viewportId.safeOpenObject(OdDb::kForWrite));
    // The eye's x axis as seen from the world, about (0.866, -0.5, 0): the camera is turned
    // clockwise by 30 degrees, and so the model appears turned counter-clockwise.
    const OdGeVector3d eyeX = pe.eyeToWorld(open.get()) * OdGeVector3d::kXAxis;
    EXPECT_TRUE(eyeX.isEqualTo(OdGeVector3d(std::cos(twist), -std::sin(twist), 0), OdGeTol(1e-9)));
    ASSERT_TRUE(pe.zoomExtents(open.get(), nullptr, 1.0));
    // Closes the viewport after the zoom has written to it, before the next picture is taken.
    open.release();
    // The offset returned is not used: after the zoom the middle of the frame follows from the
    // extents and no longer from (30, 20).
    shown("zoomed to the extents");
    // at() throws if the viewport's view is absent, since the count check inside shown() records a
    // failure without stopping the test.
    const CFxView& zoomed = *window->GetLayoutViews().GetViews().at(1);
    for (const OdGePoint3d& end : {OdGePoint3d(0, 0, 0), OdGePoint3d(60, 0, 0), OdGePoint3d(0, 40, 0)}) {
        const OdGePoint3d at = zoomed.WorldToScreen(end);
        // With a margin factor of 1.0 the line ends may land right on the frame's edge, so one
        // pixel of rounding is allowed on each side.
        EXPECT_TRUE(QRectF(zoomed.GetScreenRect()).adjusted(-1, -1, 1, 1).contains(QPointF(at.x, at.y)))
            << end.x << "," << end.y;
    }
}

TEST_F(DrawingViewTest, AnErasedEntityLeavesThePicture) {
    OdDbObjectId id = AddColoredLine(db.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(10, 10, 0), 1);
    ASSERT_TRUE(window->ZoomExtents());
    // Worked out once and used for both pictures: erasing the entity leaves the camera where it
    // is.
    const OdGePoint3d middle = MainView().WorldToScreen(OdGePoint3d(5, 5, 0));
    EXPECT_GT(CountColor(Grab(), Qt::red, middle), 0);
    id.safeOpenObject(OdDb::kForWrite)->erase();
    EXPECT_EQ(CountColor(Grab(), Qt::red, middle), 0);
}

TEST_F(DrawingViewTest, ZoomsWriteTheViewVariables) {
    AddColoredLine(db.get(), OdGePoint3d(10, 20, 0), OdGePoint3d(30, 40, 0), 1);
    ASSERT_TRUE(window->ZoomExtents());
    OdResBufPtr centre = db->getSysVar(OdString("VIEWCTR"));
    EXPECT_TRUE(Near(centre->getPoint3d(), OdGePoint3d(20, 30, 0), 1e-9));
    // The box is 20 by 20 and the window twice as wide as high, so the height decides: 20 with a
    // margin of 2 percent is 20.4.
    EXPECT_NEAR(db->getSysVar(OdString("VIEWSIZE"))->getDouble(), 20 * 1.02, 1e-9);
    window->PanPixels(10, 0);
    // The pan moves the centre but keeps the size, so zooming by 2 gives 20.4 / 2 = 10.2. VIEWCTR
    // has to follow both moves and is compared with the live camera.
    window->ZoomAbout(2.0, 100, 50);
    EXPECT_NEAR(db->getSysVar(OdString("VIEWSIZE"))->getDouble(), 20 * 1.02 / 2, 1e-9);
    EXPECT_TRUE(Near(db->getSysVar(OdString("VIEWCTR"))->getPoint3d(), MainView().GetTarget(), 1e-9));
    // A view built afresh from the record shows the same.
    CFxView before = MainView();
    window->View(0, 0);
    EXPECT_TRUE(Near(MainView().GetTarget(), before.GetTarget(), 1e-9));
}

TEST_F(DrawingViewTest, AnEmptyDrawingKeepsTheDefaultCamera) {
    // With nothing to measure the zoom reports false and leaves VIEWSIZE at the 9.0 of a new
    // drawing.
    EXPECT_FALSE(window->ZoomExtents());
    EXPECT_DOUBLE_EQ(db->getSysVar(OdString("VIEWSIZE"))->getDouble(), 9.0);
    // Painting an empty drawing just has to get through; the picture is not examined.
    Grab();
}

TEST_F(DrawingViewTest, TheGLFormFallsBackToPaintingWithoutOpenGL) {
    AddColoredLine(db.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(10, 10, 0), 1);
    // A second window on the same document, next to the fixture's own, with its own size and
    // camera.
    std::unique_ptr<CFxOverallWindow> gl(CFxOverallWindowGL::CreateOverallWindowGL(nullptr, document));
    EXPECT_TRUE(gl->IsGLFallback());
    gl->GetWidget()->resize(200, 100);
    ASSERT_TRUE(gl->ZoomExtents());
    const QImage image = FxGrabWhole(gl->GetWidget()).convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(CountColor(image, Qt::red, gl->GetFxViewForZoomPan()->WorldToScreen(OdGePoint3d(5, 5, 0))), 0);
    // The lookup from a widget must lead back to this window even though it paints by the
    // fallback.
    EXPECT_EQ(CFxOverallWindow::FromWidget(gl->GetWidget()), gl.get());
}

TEST_F(DrawingViewTest, ADocumentWithoutADrawingPaintsTheBackgroundOnly) {
    CFxDocumentImpl* empty = NewDocument();
    std::unique_ptr<CFxOverallWindow> bare(CFxOverallWindow::CreateOverallWindow(nullptr, empty, false));
    bare->GetWidget()->resize(50, 40);
    const QImage image = FxGrabWhole(bare->GetWidget()).convertToFormat(QImage::Format_RGB32);
    // No rectangle is excluded, so all 50 * 40 = 2000 pixels have to be black.
    EXPECT_EQ(CountColorOutside(image, Qt::black, {}), 50 * 40);
    // Without a drawing there is no view. Callers have to expect null here, and the calls below
    // have to cope with it by returning false.
    EXPECT_EQ(bare->GetFxViewForZoomPan(), nullptr);
    EXPECT_FALSE(bare->ZoomExtents());
    EXPECT_FALSE(bare->CanDrop(nullptr));
}

TEST_F(DrawingViewTest, ViewportProtocolExtensionsZoomRecordsToTheirExtents) {
    AddColoredLine(db.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(40, 10, 0), 1);
    OdStaticRxObject<CFxAbstractViewportTableRecordPE> pe;
    OdDbViewportTablePtr table = OdDbViewportTable::cast(db->getViewportTableId().safeOpenObject());
    // Opened for writing because zoomExtents() stores the new centre and height in the record.
    OdDbViewportTableRecordPtr active =
        OdDbViewportTableRecord::cast(table->getActiveViewportId().safeOpenObject(OdDb::kForWrite));
    OdGeExtents3d box;
    ASSERT_TRUE(pe.viewExtents(active.get(), box));
    EXPECT_TRUE(Near(box.maxPoint(), OdGePoint3d(40, 10, 0)));
    ASSERT_TRUE(pe.zoomExtents(active.get(), nullptr, 1.0));
    // The middle of the box from (0, 0) to (40, 10).
    EXPECT_TRUE(
        Near(OdGePoint3d(active->centerPoint().x, active->centerPoint().y, 0), OdGePoint3d(20, 5, 0)));
    // 40 wide at the record's aspect of 12:9 needs a height of 30.
    EXPECT_NEAR(active->height(), 30.0, 1e-9);
    // The record looks straight down without a twist, so eye and world axes agree and the box
    // above can be read in plain world coordinates.
    EXPECT_TRUE(pe.eyeToWorld(active.get()).isIdentity());
}

TEST_F(DrawingViewTest, ChangesRepaintThroughThePaintHookAndEventsReachTheHandler) {
    int paints = 0;
    // The hook counts paints instead of looking at pixels. Each step notes the count first and
    // then waits for it to grow, so paints from an earlier step cannot satisfy a later one.
    window->SetPaintHook([&](QPainter&) { ++paints; });
    QWidget* widget = window->GetWidget();
    widget->show();
    ASSERT_TRUE(FxWaitFor([&] { return paints > 0; })) << "shown";
    // Kept across the append and the erasure to show that a repaint updates this view in place; a
    // caller that holds the pointer goes on seeing the current camera.
    CFxView* view = window->GetFxViewForZoomPan();
    const int before = paints;
    OdDbObjectId id = AddColoredLine(db.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0), 1);
    EXPECT_TRUE(FxWaitFor([&] { return paints > before; })) << "appended";
    const int now = paints;
    id.safeOpenObject(OdDb::kForWrite)->erase();
    EXPECT_TRUE(FxWaitFor([&] { return paints > now; })) << "erased";
    // The view handed out stays the one that paints.
    EXPECT_EQ(window->GetFxViewForZoomPan(), view);

    std::vector<QEvent::Type> heard;
    window->SetEventHandler([&](QEvent* event) {
        heard.push_back(event->type());
        // True means that the event has been dealt with, which is why sendEvent() below returns
        // true for the key press. Other event types are passed on to the widget.
        return event->type() == QEvent::KeyPress;
    });
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_TRUE(QCoreApplication::sendEvent(widget, &key));
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), QEvent::KeyPress);
    // A hidden widget gets no more paint events, and the paint hook counts into a local of this
    // test.
    widget->hide();
}

TEST_F(DrawingViewTest, ALineReachingFarBeyondTheWindowIsCutToIt) {
    AddColoredLine(db.get(), OdGePoint3d(-1e20, 0, 0), OdGePoint3d(1e20, 0, 0), 1);
    // A window of 20 by 20 units on 200 by 100 pixels makes 5 pixels per unit, which puts the
    // line's ends about 5e20 pixels away, far beyond an int. The line has to be cut in floating
    // point before it is painted.
    ASSERT_TRUE(window->ZoomWindow(OdGePoint3d(-10, -10, 0), OdGePoint3d(10, 10, 0)));
    const QImage image = Grab();
    // Both sides and the middle are probed, since a badly cut line could survive in just one part.
    // The field is 40 units wide, so x = -9 and 9 are well inside.
    for (double x : {-9.0, 0.0, 9.0})
        EXPECT_GT(CountColor(image, Qt::red, MainView().WorldToScreen(OdGePoint3d(x, 0, 0))), 0) << x;
    // Zoomed to its extents the line is clamped to the largest field, not lost.
    ASSERT_TRUE(window->ZoomExtents());
    EXPECT_LE(MainView().GetFieldWidth(), CFxView::kMaxField);
    EXPECT_GT(CountColorOutside(Grab(), Qt::red, {}), 0);
}

// SCREENSIZE measures the document's drawing surface: the overall window's widget, which it
// follows through resizes; without a device or surface it reads (0, 0).
TEST_F(DrawingViewTest, TheDrawingSurfaceSizeFollowsTheWindow) {
    // Fetched once and read after each resize, so the same surface object has to report the new
    // size.
    CFxDrawContext* surface = window->GetDisplayContext();
    window->GetWidget()->resize(800, 600);
    EXPECT_EQ(surface->GetWidth(), 800);
    EXPECT_EQ(surface->GetHeight(), 600);
    window->GetWidget()->resize(1024, 768);
    EXPECT_EQ(surface->GetWidth(), 1024);
    EXPECT_EQ(surface->GetHeight(), 768);

    // Set to differ from the window's 1024 by 768: reading 800 by 600 back shows that the size
    // comes from the context of the document's own frame.
    Frame(document).context.width = 800;
    Frame(document).context.height = 600;
    EXPECT_EQ(DrawingSurfaceSize(document), OdGePoint2d(800, 600));
    EXPECT_EQ(DrawingSurfaceSize(NewDocument()), OdGePoint2d(0, 0)) << "no drawing, no device";
}
