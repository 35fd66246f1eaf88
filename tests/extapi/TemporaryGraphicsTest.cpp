// Temporary graphics, dragging, redraws and view control of the extension API, on a drawing with
// three circles and a line.
#include "FxSetOperationsFixture.h"

#include "CFxDisplayDevice.h"
#include "CFxGsModel.h"
#include "CFxKVTDragGenTracker.h"
#include "CFxTrackerContextImpl.h"
#include "CFxUserImageTracker.h"
#include "CFxView.h"
#include "OdDbObject.h"

#include <gtest/gtest.h>

namespace {

using fxapitest::SetOperationsTest;

// A display device that draws nothing, for the operations that need a document to have one.
class NoDevice : public CFxDisplayDevice {
public:
    // The empty bodies let API code that checks for a device or notifies it run without a window.
    void InitializeLayout(const OdDbObjectId&, CFxDrawContext*) override {}
    void DestroyLayout() override {}
    void Update(int, int, bool, bool) override {}
    void Redraw() override {}
    // There is no draw context behind this device, so it suits calls that need a device to exist
    // but do not draw through its context.
    CFxDrawContext* GetDrawContext() const override { return nullptr; }
    void AddReactor(CFxDeviceReactor*) override {}
    void RemoveReactor(CFxDeviceReactor*) override {}
};
// The document's device member, which the program's document sets when its window is made.
struct DeviceOf : CFxDocument {
    // C++ lets a derived class name a protected member only through itself, hence &DeviceOf::. The
    // pointer's type still belongs to CFxDocument, so ->* works on a plain document and no cast to
    // DeviceOf is needed.
    static constexpr CFxDisplayDevice* CFxDocument::*kMember = &DeviceOf::m_displayDevice;
};

class TemporaryGraphicsTest : public SetOperationsTest {
protected:
    void SetUp() override {
        SetOperationsTest::SetUp();
        // The base set-up must come first, since document is used here. The document gets a plain
        // pointer to the fixture's own view, so checks on view see what the API did to the active
        // view.
        document->activeView = &view;
    }
    CFxInputPointManagerImpl& Manager() { return document->io; }
    // Asks the manager again on each use, so a check sees the list as the last API call left it.
    const std::vector<CFxInputPointManagerImpl::GrVector>& Vectors() { return Manager().GetGrVecs(); }
    CFxView view;
};

// Makes one point item of a result buffer list, with z left at 0. The item does not own next, so
// the items are local variables that must outlive the call they are passed to.
kvt_resbufW Point(double x, double y, kvt_resbufW* next = nullptr) {
    kvt_resbufW rb{};
    rb.restype = 5009;
    rb.value.point[0] = x;
    rb.value.point[1] = y;
    rb.next = next;
    return rb;
}

TEST_F(TemporaryGraphicsTest, VectorsInPairsWithTheLastColour) {
    // The list is built from its end, because each item needs the address of the one after it.
    kvt_resbufW third = Point(5, 5);
    kvt_resbufW second = Point(1, 1, &third);
    kvt_resbufW first = Point(0, 0, &second);
    kvt_resbufW color{};
    color.restype = 5003;
    color.value.shortValue = 1;
    color.next = &first;
    // The colour item comes first and applies to the pair (0,0)-(1,1). The point (5,5) has no
    // partner, so it gives no vector, yet the call still succeeds.
    EXPECT_EQ(api->GrVecsW(&color, nullptr), 5100);
    ASSERT_EQ(Vectors().size(), 1u) << "the third point is left over";
    EXPECT_EQ(Vectors()[0].color, 1);
    EXPECT_EQ(Vectors()[0].to, OdGePoint3d(1, 1, 0));
    EXPECT_EQ(Vectors()[0].view, &view);

    // The translation stands in the last column, so the start (0,0) moves to (10,0). The list now
    // begins at first, past the colour item, and second no longer leads to the third point.
    const double shift[4][4] = {{1, 0, 0, 10}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    second.next = nullptr;
    EXPECT_EQ(api->GrVecsW(&first, shift), 5100);
    ASSERT_EQ(Vectors().size(), 2u);
    EXPECT_EQ(Vectors()[1].color, 7) << "white without a colour item";
    EXPECT_EQ(Vectors()[1].from, OdGePoint3d(10, 0, 0));

    kvt_resbufW text{};
    // A string item is neither a colour nor a point. It follows a complete pair, so the call fails
    // after that pair has been added, and the count goes from 2 to 3.
    text.restype = 5005;
    text.value.string = const_cast<char16_t*>(u"x");
    second.next = &text;
    EXPECT_EQ(api->GrVecsW(&first, nullptr), -5001);
    EXPECT_EQ(Vectors().size(), 3u) << "vectors added before stay";

    const double to[3] = {3, 4, 0};
    EXPECT_EQ(api->GrDraw(nullptr, to, 2, 1), 5100);
    EXPECT_EQ(Vectors().back().from, OdGePoint3d(0, 0, 0)) << "a null point is the origin";
    EXPECT_EQ(Vectors().back().highlight, 1);

    EXPECT_EQ(api->GrClear(), 5100);
    EXPECT_TRUE(Vectors().empty());
    // The value -1 stands for no rubber band, the same state the rubber band test finds after a
    // refused call.
    EXPECT_EQ(Manager().GetDragMode(), -1);
}

TEST_F(TemporaryGraphicsTest, RedrawModes) {
    // One vector, from the origin to itself, gives the redraws below something to keep or to
    // remove.
    EXPECT_EQ(api->GrDraw(nullptr, nullptr, 1, 0), 5100);
    // With an odd value the call still answers 5100, so the redraw counter and the vector list are
    // what show that nothing happened.
    variables.setDEVOPTIONS(1);
    EXPECT_EQ(api->Redraw(nullptr, 0), 5100);
    EXPECT_EQ(document->redraws, 0) << "odd DEVOPTIONS: nothing redrawn";
    EXPECT_EQ(Vectors().size(), 1u);

    variables.setDEVOPTIONS(0);
    EXPECT_EQ(api->Redraw(nullptr, 3), 5100);
    EXPECT_EQ(document->redraws, 1) << "a null name redraws the whole display, whatever the mode";
    EXPECT_TRUE(Vectors().empty()) << "the redraw takes the temporary vectors away";

    struct Row {
        int mode;
        int set;
        int clear;
    };
    // Modes 1 and 2 clear and set flag 1, modes 3 and 4 set and clear flag 2. Mode 9 is outside
    // these: it is accepted and recorded, but changes neither flag.
    for (const Row& row : {Row{1, 0, 1}, Row{2, 1, 0}, Row{3, 2, 0}, Row{4, 0, 2}, Row{9, 0, 0}}) {
        EXPECT_EQ(api->Redraw(Name(line).data(), row.mode), 5100);
        // The model keeps a record of each redraw, so back() is the one made by the call just
        // above.
        const CFxGsModel::Redraw& last = db->GetGsModel()->GetRedraws().back();
        EXPECT_EQ(last.ids, std::vector<OdDbObjectId>{line}) << row.mode;
        EXPECT_EQ(last.set, row.set) << row.mode;
        EXPECT_EQ(last.clear, row.clear) << row.mode;
    }
    // Redrawing a named entity goes to the graphics model, so the document's counter still holds
    // the 1 from the null name.
    EXPECT_EQ(document->redraws, 1);
}

TEST_F(TemporaryGraphicsTest, RubberBandTakesTwoPointsAtMost) {
    kvt_resbufW third = Point(5, 5);
    kvt_resbufW second = Point(1, 1, &third);
    kvt_resbufW first = Point(0, 0, &second);
    // Three points are refused as a whole and no drag mode is set, unlike GrVecsW, which keeps
    // what it added before an error.
    EXPECT_EQ(api->GrPolylineW(1, &first), -5001);
    EXPECT_EQ(Manager().GetDragMode(), -1);
    second.next = nullptr;
    EXPECT_EQ(api->GrPolylineW(2, &first), 5100);
    // The first argument of the accepted call, 2, becomes the drag mode.
    EXPECT_EQ(Manager().GetDragMode(), 2);
    kvt_resbufW color{};
    color.restype = 5003;
    // A list with a colour but no point gives the band nothing to start from.
    EXPECT_EQ(api->GrPolylineW(1, &color), -5001);
    // Removing the active view makes the same list that was accepted above fail, and GrClear fails
    // with it.
    document->activeView = nullptr;
    EXPECT_EQ(api->GrPolylineW(1, &first), -5001) << "without an active view";
    EXPECT_EQ(api->GrClear(), -5001);
}

TEST_F(TemporaryGraphicsTest, BoundingBoxes) {
    double low[3], high[3];
    int64_t set[2];
    MakeSet({circles[0], circles[2]}, set);
    // The box covers both members together, from -1 to 21 in x, so neither circle alone could give
    // it.
    EXPECT_EQ(api->BoundingBox(set, low, high), 5100);
    EXPECT_DOUBLE_EQ(low[0], -1.0);
    EXPECT_DOUBLE_EQ(high[0], 21.0);
    EXPECT_DOUBLE_EQ(high[1], 1.0);
    // The same call takes an entity name in place of a set name.
    EXPECT_EQ(api->BoundingBox(Name(line).data(), low, high), 5100);
    EXPECT_DOUBLE_EQ(low[1], 50.0);

    // Model extents never stored: the box of what model space holds.
    EXPECT_EQ(api->BoundingBox(nullptr, low, high), 5100);
    EXPECT_DOUBLE_EQ(low[0], -1.0);
    EXPECT_DOUBLE_EQ(high[0], 30.0) << "not the empty stored extents";

    db->setPEXTMIN(OdGePoint3d(-5, -6, 0));
    db->setPEXTMAX(OdGePoint3d(50, 60, 0));
    // With TILEMODE off a null name means the sheet, so the answer comes from the paper extents
    // set above and not from the model box.
    db->setTILEMODE(false);
    EXPECT_EQ(api->BoundingBox(nullptr, low, high), 5100);
    EXPECT_DOUBLE_EQ(low[1], -6.0) << "the stored paper extents in a sheet";
    EXPECT_DOUBLE_EQ(high[0], 50.0);
    db->setTILEMODE(true);

    // Erases the circles the set holds, so circles[0] is an erased entity from here on.
    api->EraseSs(set);
    MakeSet({}, set);
    CFxSelectionSet* registered = api->GetSelectionSets()->Lookup(set);
    // The erased circle is put straight into the registered set. The set is then not empty, but no
    // member has a box to give, and the call must fail rather than return an unset box.
    registered->Append(circles[0], true);
    EXPECT_EQ(api->BoundingBox(set, low, high), -5001) << "only erased members";
}

// A point request that moves the cursor once, as the user would, before the point is given:
// every tracker of the request is updated there.
class DraggingInput : public CFxUserIOImpl {
public:
    using CFxUserIOImpl::CFxUserIOImpl;
    // Stands in for the user: it records the prompt, moves the cursor, updates the trackers in
    // their order and then hands back the prepared point and answer. The point is written whatever
    // the answer is.
    int GetPoint(const CFxString& prompt, const OdGePoint3d*, const OdGePoint3d*, OdGePoint3d* result,
                 CFxDWGDirectTracker*, const CFxString&, bool, const std::vector<CFxTracker*>* trackers,
                 const OdGePlane*) override {
        prompts.push_back(prompt.toUtf8());
        // The cursor must be in place before the trackers are updated, because they read it
        // through the context made from this object.
        SetPrimaryPoint(cursor, false);
        CFxTrackerContextImpl context(this, nullptr, nullptr, nullptr);
        for (CFxTracker* tracker : trackers ? *trackers : std::vector<CFxTracker*>()) {
            names.push_back(tracker->GetName().toUtf8());
            tracker->Update(&context, nullptr);
        }
        *result = picked;
        return answer;
    }
    // What the trackers see. It is kept apart from picked, which the caller receives, so a test
    // can tell which of the two reached it.
    OdGePoint3d cursor;
    OdGePoint3d picked;
    int answer = 5100;
    std::vector<std::string> prompts;
    std::vector<std::string> names;
};

class DraggingDocument : public fxapitest::SetsDocument {
public:
    using SetsDocument::SetsDocument;
    // Sends the point requests of an API object attached to this document to the scripted input.
    CFxUserIO* GetFxUserIO() override { return &dragging; }
    DraggingInput dragging{this};
};

// The callback is a plain function without a user argument, so it can exchange data with a test
// only through globals. They keep their values between tests, so a test sets g_dragResult before
// it relies on it.
std::vector<double> g_seen;
int g_dragResult = 5100;
int Follow(double* point, double (*matrix)[4]) {
    // Records the matrix before changing it, so a test can check that it came in as identity. The
    // next line then leaves a shift in x by the cursor's x.
    g_seen = {point[0], point[1], matrix[0][0], matrix[0][3]};
    matrix[0][3] = point[0];
    return g_dragResult;
}

TEST_F(TemporaryGraphicsTest, DragGivesTheCallbackTheCursorAndMapsItsResult) {
    DraggingDocument dragged(db.get());
    CKVTWrapper wrapper(&dragged);
    DraggingInput& input = dragged.dragging;
    // No selection set is registered under this name, so the drag must fail before the user is
    // asked for a point.
    const int64_t unregistered[2] = {1, 999999};
    double point[3] = {0, 0, 0};
    EXPECT_EQ(wrapper.DragGenW(unregistered, u"Where", 0, Follow, point), -5001);
    EXPECT_TRUE(input.prompts.empty()) << "no prompt";

    int64_t set[2] = {0, 0};
    // A null set name makes a new set holding the line, and its name is written to set.
    ASSERT_EQ(wrapper.SsAdd(Name(line).data(), nullptr, set), 5100);
    input.cursor = OdGePoint3d(7, 8, 0);
    input.picked = OdGePoint3d(30, 40, 0);
    g_dragResult = 5100;
    EXPECT_EQ(wrapper.DragGenW(set, u"Where", 2, Follow, point), 5100);
    EXPECT_EQ(g_seen, (std::vector<double>{7, 8, 1, 0})) << "the cursor and an identity matrix";
    // The callback left a shift of 7 in x. Had it been applied to the point, x would be 37 and not
    // 30.
    EXPECT_DOUBLE_EQ(point[0], 30.0) << "the point as given";
    // Cursor mode 2 adds the pickbox tracker after the drag tracker. The refused drag above never
    // reached GetPoint, so the list holds just these two names.
    EXPECT_EQ(input.names, (std::vector<std::string>{"CFxKVTDragGenTracker", "CFxPickboxCursor"}));

    // The input still answers 5100 here, so the -5002 comes from the callback's result alone.
    g_dragResult = -5001;
    EXPECT_EQ(wrapper.DragGenW(set, u"Where", 0, Follow, point), -5002) << "the callback cancels";
    g_dragResult = 5100;
    struct Row {
        int answer;
        int expected;
    };
    // The callback succeeds again, so the input's answer decides. Cancel and error pass through,
    // 5000 becomes an error, and -5005 comes back with its sign turned.
    for (const Row& row : {Row{-5002, -5002}, Row{-5001, -5001}, Row{5000, -5001}, Row{-5005, 5005}}) {
        input.answer = row.answer;
        EXPECT_EQ(wrapper.DragGenW(set, u"Where", 1, Follow, point), row.expected) << row.answer;
    }
}

TEST(DragGenTracker, KeepsWhatTheCallbackLeft) {
    CFxKVTDragGenTracker tracker(nullptr, Follow);
    // Before the first update the result is 5000 and the matrix is identity, so a drag without a
    // cursor move has defined values.
    EXPECT_EQ(tracker.GetResult(), 5000);
    EXPECT_TRUE(tracker.GetMatrix().isEqualTo(OdGeMatrix3d::kIdentity));
    CFxInputPointManagerImpl manager;
    manager.SetPrimaryPoint(OdGePoint3d(4, 5, 6), false);
    CFxTrackerContextImpl context(&manager, nullptr, nullptr, nullptr);
    g_dragResult = 5100;
    tracker.Update(&context, nullptr);
    EXPECT_EQ(tracker.GetResult(), 5100);
    EXPECT_EQ(tracker.GetPoint(), OdGePoint3d(4, 5, 6));
    EXPECT_DOUBLE_EQ(tracker.GetMatrix()(0, 3), 4.0) << "the matrix the callback left";
    EXPECT_EQ(tracker.setAttributes(nullptr), 2u);
}

TEST_F(TemporaryGraphicsTest, ViewportsAndTheCursor) {
    short number = 0, viewport = 0;
    CKVTWrapper detached;
    // The call fails without a document but still writes -1 to both outputs, replacing the zeros.
    EXPECT_EQ(detached.GetCurrentViewport(&number, &viewport), -5001);
    EXPECT_EQ(number, -1);
    EXPECT_EQ(viewport, -1);

    document->SetFxNumber(3);
    EXPECT_EQ(api->SetCurrentViewport(3, 0), 5100);
    EXPECT_EQ(api->GetCurrentViewport(&number, &viewport), 5100);
    EXPECT_EQ(number, 3);
    EXPECT_EQ(viewport, 2) << "index 0 in the model tab";
    EXPECT_EQ(api->SetCurrentViewport(4, 0), -5001) << "no such document";

    kvt_resbufW flags{};
    flags.restype = 70;
    flags.value.shortValue = 0;
    EXPECT_EQ(api->SetViewportConfigW(&flags, 4), -5001) << "index 4";
    EXPECT_EQ(api->SetViewportConfigW(nullptr, 0), -5001) << "no group 70";
    flags.value.shortValue = 1;
    // The same value is refused in the model tab, and below, in a sheet, it is refused for its
    // index.
    EXPECT_EQ(api->SetViewportConfigW(&flags, 0), -5001) << "1 needs a sheet";
    db->setTILEMODE(false);
    EXPECT_EQ(api->SetViewportConfigW(&flags, 2), -5001) << "index 2 in a sheet";
    db->setTILEMODE(true);

    // A document with a display device and a view: the view is set, and the answer says so.
    const double direction[3] = {1, 0, 0}, up[3] = {0, 0, 1}, at[3] = {0, 0, 0};
    EXPECT_EQ(api->Set3dView(3, 0, direction, up, at, 10.0), -5001) << "no display device";
    NoDevice device;
    // The device is a local variable, so the document's pointer to it must be cleared again before
    // this test ends.
    document.get()->*DeviceOf::kMember = &device;
    // A known camera along z with a different height, so that the changes made by Set3dView can be
    // seen.
    view.SetCamera(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, 20.0, 10.0);
    const int redrawsBefore = document->redraws;
    EXPECT_EQ(api->Set3dView(3, 0, direction, up, at, 4.0), 5100);
    EXPECT_DOUBLE_EQ(view.GetFieldHeight(), 4.0);
    EXPECT_EQ(document->redraws, redrawsBefore + 1) << "the window shows the new view at once";
    // The view looks at the point along the direction, with the up vector up on the screen.
    const double point[3] = {5, 6, 7};
    EXPECT_EQ(api->Set3dView(3, 0, direction, up, point, 4.0), 5100);
    EXPECT_TRUE(view.GetTarget().isEqualTo(OdGePoint3d(5, 6, 7)));
    EXPECT_TRUE(view.GetViewDirection().isEqualTo(OdGeVector3d(-1, 0, 0)))
        << "from the point back to the eye";
    EXPECT_TRUE(view.GetUpVector().isEqualTo(OdGeVector3d(0, 0, 1)));
    const double zero[3] = {0, 0, 0};
    EXPECT_EQ(api->Set3dView(3, 0, zero, up, point, 4.0), -5001) << "no direction";
    EXPECT_EQ(api->Set3dView(3, 0, direction, up, point, 0.0), -5001) << "no height";
    EXPECT_TRUE(view.GetTarget().isEqualTo(OdGePoint3d(5, 6, 7))) << "a refused view changes nothing";
    EXPECT_EQ(api->Set3dView(3, 0, nullptr, up, at, 10.0), -5001);
    // The arguments are otherwise valid, so the viewport index alone causes the refusal.
    EXPECT_EQ(api->Set3dView(3, 1, direction, up, at, 10.0), -5001) << "only the active view, index 0";
    document.get()->*DeviceOf::kMember = nullptr;

    Manager().SetPrimaryPoint(OdGePoint3d(1, 2, 3), false);
    double cursor[3] = {0, 0, 0};
    EXPECT_EQ(api->GetCurrMousePos(cursor), 5100);
    EXPECT_EQ(OdGePoint3d(cursor[0], cursor[1], cursor[2]), OdGePoint3d(1, 2, 3));
    EXPECT_EQ(api->GrTextW(u"text", 0, 0), -5001);
}

// Only its address matters here: the tracker needs a function to call.
int Paint(void*, void*, int, int, int, int, double, double, double, double, double, double, double, double,
          int, int, int) {
    return 0;
}

TEST_F(TemporaryGraphicsTest, ImageTrackersJoinAndLeaveTheInput) {
    void* tracker = api->CreateImageTracker(0, 0, 10, 10, 0, Paint, 5);
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(document->io.GetTrackers().size(), 1u);
    // The handle is the tracker object itself, passed as a void pointer, which is why it can be
    // cast back.
    EXPECT_TRUE(static_cast<CFxUserImageTracker*>(tracker)->IsValid());
    EXPECT_EQ(api->DeleteImageTracker(tracker), 5100);
    EXPECT_TRUE(document->io.GetTrackers().empty());
    // Deleting a null handle counts as success and leaves the input's list alone.
    EXPECT_EQ(api->DeleteImageTracker(nullptr), 5100);

    CKVTWrapper detached;
    EXPECT_EQ(detached.CreateImageTracker(0, 0, 1, 1, 0, nullptr, 0), nullptr);
    EXPECT_NE(api->GetImages(), nullptr);
}

} // namespace
