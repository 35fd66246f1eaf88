// The input point manager of a document's drawing views: widget events become hit-test records
// for the trackers, trackers run and draw in order, holds give a continuous event, and the cursor
// point follows grid snap and ortho.
#include "DocumentFixture.h"

#include "CFxCursor.h"
#include "CFxCustomEvent.h"
#include "CFxGridTracker.h"
#include "FxDrawingGrid.h"
#include "CFxInputPointManagerImpl.h"
#include "CFxOverallWindow.h"
#include "FxPacedCall.h"
#include "FxWholeGrab.h"
#include "CFxPickboxCursor.h"
#include "CFxTrackerContext.h"
#include "CFxUserIOLineTracker.h"
#include "CFxView.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDictionary.h"
#include "OdDbLayout.h"
#include "OdDbLayoutManager.h"
#include "OdDbSymbolTable.h"
#include "OdDbLine.h"
#include "OdError.h"
#include "OdGePoint2d.h"
#include "OdResBuf.h"

#include <QApplication>
#include <QDataStream>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QWheelEvent>
#include <cmath>

namespace {

// The user input of a document reduced to a real input point manager.
class TrackingUserIO : public CFxUserIO, public CFxDeviceReactor {
public:
    explicit TrackingUserIO(CFxDocument* document) : manager(document) {}
    // The document holds this object through the unique_ptr its factory returns, so counting
    // references has nothing to do.
    void addRef() override {}
    void release() override {}
    OdString getString(const OdString&, int, const OdString&, const OdString&, OdEdInputTracker*) override {
        return OdString();
    }
    // Trackers and reactors added through the document's interface end up in the same manager that
    // the tests address directly.
    void AddTracker(CFxTracker* t) override { manager.AddTracker(t); }
    void RemoveTracker(CFxTracker* t) override { manager.RemoveTracker(t); }
    void AddInputContextReactor(CFxInputContextReactor* r) override { manager.AddInputContextReactor(r); }
    void RemoveInputContextReactor(CFxInputContextReactor* r) override {
        manager.RemoveInputContextReactor(r);
    }
    void FireBeginQuiescentState() override {}
    void InvalidateOsnapCache() override {}
    int GetInputContextFlags() const override { return 0; }
    void OnLayoutSwitched() override {}
    CFxInputPointManager* GetInputPointManager() override { return &manager; }
    CFxDeviceReactor* GetDeviceReactor() override { return this; }
    CFxKeywordsResolver* GetKeywordsResolver() override { return nullptr; }
    bool IsHistoryDisabled() const override { return false; }
    CFxUserIOImpl* GetUserIOImpl() override { return nullptr; }

    // Public and of the concrete type, because the tests call methods that the interface returned
    // by GetInputPointManager may not offer.
    CFxInputPointManagerImpl manager;
};

// A hold timer the test fires itself.
class ManualHoldTimer : public CFxHoldTimer {
public:
    // Keeps the callback instead of waiting. A second start replaces the delay and callback of the
    // first.
    void Start(int milliseconds, std::function<void()> timeout) override {
        delay = milliseconds;
        callback = std::move(timeout);
        active = true;
    }
    // The callback stays stored; the active flag alone decides whether Fire calls it.
    void Stop() override { active = false; }
    bool IsActive() const override { return active; }
    // Fires as the Qt timer would: only while started.
    void Fire() {
        if (!active)
            return;
        // Cleared before the call, so the timer fires once per start and the callback is free to
        // start it again.
        active = false;
        callback();
    }
    int delay = 0;
    bool active = false;
    std::function<void()> callback;
};

// What a tracker saw of one event.
struct Seen {
    CFxHitTestInfo::EventKind kind;
    // Bit masks of buttons. All values are copied while the event is handled, because the
    // manager's record changes with later events.
    int pressed, released, doubleClicked, held;
    bool shift, ctrl, cancel;
    std::string text;
    int x, y, wheel;
    CFxDocument* document;
};

// Asks the given test about each button in turn and joins the values of those that pass, so left
// and middle together give kLeftButton | kMiddleButton. The result can be compared with
// GetHeldButtons, which is a mask already.
int Mask(const CFxHitTestInfo& e, bool (CFxHitTestInfo::*test)(CFxHitTestInfo::Button) const) {
    int mask = 0;
    for (auto b : {CFxHitTestInfo::kLeftButton, CFxHitTestInfo::kRightButton, CFxHitTestInfo::kMiddleButton})
        if ((e.*test)(b))
            mask |= b;
    return mask;
}

// Writes its calls as "name.method" into a log shared by several trackers, which shows the order
// between them, and keeps the details of each event for itself in seen. The log is held by
// reference and has to outlive the tracker.
class RecordingTracker : public CFxTracker {
public:
    RecordingTracker(std::vector<std::string>& log, const char* name) : CFxTracker(name), m_log(log) {}
    void Update(CFxTrackerContext* context, CFxHitTestInfo* e) override {
        m_log.push_back(GetName().toUtf8() + ".Update");
        seen.push_back({e->GetEventKind(), Mask(*e, &CFxHitTestInfo::IsButtonPressed),
                        Mask(*e, &CFxHitTestInfo::IsButtonReleased),
                        Mask(*e, &CFxHitTestInfo::IsDoubleClicked), e->GetHeldButtons(), e->IsShiftHeld(),
                        e->IsCtrlHeld(), e->IsCancelKey(), e->GetKeyText().toUtf8(), e->GetScreenX(),
                        e->GetScreenY(), e->GetWheelDelta(), e->GetDocument()});
        // Runs after the call has been logged and recorded, so a callback that throws or removes
        // its own tracker still leaves a trace of the event.
        if (onUpdate)
            onUpdate(context, e);
    }
    void FinalUpdate(CFxTrackerContext*, CFxHitTestInfo*) override {
        m_log.push_back(GetName().toUtf8() + ".FinalUpdate");
    }
    void DrawTracker(CFxTrackerContext* context, const CFxHitTestInfo*) const override {
        // A missing painter gives a different log entry, so a comparison of the order also checks
        // that the painter was handed over.
        m_log.push_back(GetName().toUtf8() + (context->GetPainter() ? ".Draw" : ".DrawWithoutPainter"));
    }
    void DrawDDTracker(CFxTrackerContext*, const CFxHitTestInfo*) const override {
        m_log.push_back(GetName().toUtf8() + ".DrawDD");
    }

    std::vector<Seen> seen;
    std::function<void(CFxTrackerContext*, CFxHitTestInfo*)> onUpdate;

private:
    std::vector<std::string>& m_log;
};

// Compares by distance in world units, not coordinate by coordinate.
bool Near(const OdGePoint3d& a, const OdGePoint3d& b, double tol = 1e-9) {
    return a.distanceTo(b) <= tol;
}

} // namespace

class InputTrackingTest : public DocumentTest {
protected:
    // Read when the fixture is constructed, before SetUp changes the interval, so TearDown can put
    // back the value that applied outside this test.
    const int pacing = FxPacedCall::Interval();
    void SetUp() override {
        DocumentTest::SetUp();
        // Every change is shown at once; the pacing of change streams has tests of its own.
        FxPacedCall::SetInterval(0);
        // Installed before NewDocument so that the document gets this user input; Manager() relies
        // on it.
        GetFxDocumentPartFactories().userIO = [](CFxDocument* d) {
            return std::make_unique<TrackingUserIO>(d);
        };
        document = NewDocument();
        db = NewDrawing();
        document->AttachDatabase(db.get());
        window.reset(CFxOverallWindow::CreateOverallWindow(nullptr, document, false));
        // The tests use fixed pixel positions, up to 180 across and 80 down, which all have to lie
        // inside the widget.
        window->GetWidget()->resize(200, 100);
        auto timer = std::make_unique<ManualHoldTimer>();
        // The plain pointer is taken before ownership moves to the manager. It stays valid as long
        // as the manager keeps this timer.
        hold = timer.get();
        Manager().SetHoldTimer(std::move(timer));
    }
    void TearDown() override {
        // The window was created for the document, so it goes before the base fixture is torn
        // down.
        window.reset();
        FxPacedCall::SetInterval(pacing);
        DocumentTest::TearDown();
    }
    CFxInputPointManagerImpl& Manager() {
        // The cast is unchecked and holds only because SetUp installed the factory that makes a
        // TrackingUserIO.
        return static_cast<TrackingUserIO*>(document->GetFxUserIO())->manager;
    }
    CFxView& MainView() { return *window->GetFxViewForZoomPan(); }
    // sendEvent delivers before it returns, so a test can check the result on its next line and
    // the event can live on the stack.
    void Send(QEvent& event) { QCoreApplication::sendEvent(window->GetWidget(), &event); }
    // As in Qt, button is the one that caused the event and held lists those down after it. A left
    // press names the left button in both; a left release names it only in button.
    void Mouse(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QMouseEvent event(type, QPointF(x, y), button, held, modifiers);
        Send(event);
    }
    void Move(int x, int y, Qt::MouseButtons held = Qt::NoButton) {
        Mouse(QEvent::MouseMove, x, y, Qt::NoButton, held);
    }
    void SetVar(const char* name, const OdResBufPtr& value) { db->setSysVar(OdString(name), value.get()); }
    // Switches are stored as 16-bit integers, 1 for on and 0 for off.
    void SetFlag(const char* name, bool on) {
        SetVar(name, OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(on)));
    }
    void SetPoint2d(const char* name, double x, double y) {
        SetVar(name, OdResBuf::newRb(OdResBuf::kRtPoint2d, OdGePoint2d(x, y)));
    }

    CFxDocumentImpl* document = nullptr;
    CFxDatabaseImplPtr db;
    std::unique_ptr<CFxOverallWindow> window;
    ManualHoldTimer* hold = nullptr;
    std::vector<std::string> log;
};

TEST_F(InputTrackingTest, WidgetEventsBecomeHitTestRecords) {
    RecordingTracker tracker(log, "T");
    Manager().AddTracker(&tracker);
    const int L = CFxHitTestInfo::kLeftButton, M = CFxHitTestInfo::kMiddleButton;

    Mouse(QEvent::MouseButtonPress, 50, 40, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    Move(60, 45, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, 61, 46, Qt::LeftButton, Qt::NoButton);
    Mouse(QEvent::MouseButtonDblClick, 10, 20, Qt::MiddleButton, Qt::MiddleButton, Qt::ControlModifier);
    // Qt measures the turn in eighths of a degree, so 120 is one 15 degree notch of a common
    // wheel, and the minus sign means towards the user.
    QWheelEvent wheel(QPointF(30, 35), QPointF(30, 35), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    Send(wheel);
    // Escape brings its own character, code 27, so the record is expected to carry that text as
    // well as the cancel flag.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    Send(escape);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));
    Send(letter);

    struct Expect {
        const char* name;
        CFxHitTestInfo::EventKind kind;
        int pressed, released, doubleClicked, held;
        bool shift, ctrl, cancel;
        std::string text;
        int x, y, wheel;
    };
    // Pressed, released and double-clicked describe one event only, while held lasts: the move
    // after the press has pressed 0 but still holds L. A double-click counts as held but not as
    // pressed. Keys have no position of their own, so both key rows repeat the wheel's 30, 35, but
    // not its turn of -120.
    const Expect rows[] = {
        {"left press with Shift", CFxHitTestInfo::kPointerEvent, L, 0, 0, L, true, false, false, "", 50, 40,
         0},
        {"move with left held", CFxHitTestInfo::kPointerEvent, 0, 0, 0, L, false, false, false, "", 60, 45,
         0},
        {"left release", CFxHitTestInfo::kPointerEvent, 0, L, 0, 0, false, false, false, "", 61, 46, 0},
        {"middle double-click", CFxHitTestInfo::kPointerEvent, 0, 0, M, M, false, true, false, "", 10, 20, 0},
        {"wheel back one notch", CFxHitTestInfo::kWheelEvent, 0, 0, 0, 0, false, false, false, "", 30, 35,
         -120},
        {"Escape", CFxHitTestInfo::kKeyEvent, 0, 0, 0, 0, false, false, true, "\x1b", 30, 35, 0},
        {"a typed key", CFxHitTestInfo::kKeyEvent, 0, 0, 0, 0, true, false, false, "A", 30, 35, 0},
    };
    // Must stop the test on failure, because the loop below indexes the seen events by row.
    ASSERT_EQ(tracker.seen.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Expect& want = rows[i];
        const Seen& got = tracker.seen[i];
        // Names the row in a failure message, since the checks are the same lines for all rows.
        SCOPED_TRACE(want.name);
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_EQ(got.pressed, want.pressed);
        EXPECT_EQ(got.released, want.released);
        EXPECT_EQ(got.doubleClicked, want.doubleClicked);
        EXPECT_EQ(got.held, want.held);
        EXPECT_EQ(got.shift, want.shift);
        EXPECT_EQ(got.ctrl, want.ctrl);
        EXPECT_EQ(got.cancel, want.cancel);
        EXPECT_EQ(got.text, want.text);
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.wheel, want.wheel);
        EXPECT_EQ(got.document, document);
    }
    // The cursor point is where the wheel turned, on the XY plane.
    const OdGePoint3d expected = MainView().ScreenToWorld(30, 35);
    // The two keys sent after the wheel have not moved the point. Only x and y are taken from the
    // view; z belongs to the plane.
    EXPECT_TRUE(Near(Manager().GetPrimaryPoint(), OdGePoint3d(expected.x, expected.y, 0)));
}

TEST_F(InputTrackingTest, AHeldButtonGivesOneContinuousEventAtThePressPoint) {
    RecordingTracker tracker(log, "T");
    Manager().AddTracker(&tracker);
    Mouse(QEvent::MouseButtonPress, 50, 40, Qt::LeftButton, Qt::LeftButton);
    // Copied now, because the move below changes the primary point.
    const OdGePoint3d pressPoint = Manager().GetPrimaryPoint();
    EXPECT_TRUE(Manager().IsContinuousEventTimerActive());
    EXPECT_EQ(hold->delay, CFxInputPointManagerImpl::kHoldMilliseconds);
    Move(70, 40, Qt::LeftButton);

    hold->Fire();
    // The press, the move and the continuous event.
    ASSERT_EQ(tracker.seen.size(), 3u);
    EXPECT_EQ(tracker.seen[2].kind, CFxHitTestInfo::kContinuousEvent);
    EXPECT_EQ(tracker.seen[2].held, CFxHitTestInfo::kLeftButton);
    EXPECT_EQ(tracker.seen[2].x, 70) << "at the last position";
    // The event carries two places: the screen position is the latest one, 70, while this point
    // stays where the button went down.
    EXPECT_TRUE(Near(Manager().GetHitTestInfoImpl()->GetCountinuousEventPoint(), pressPoint));
    // The manual timer calls back only if it was started again, so this shows that the manager did
    // not restart it after the first event.
    hold->Fire();
    EXPECT_EQ(tracker.seen.size(), 3u) << "one continuous event per hold";

    // A release, Escape or the stop of a tracker ends the hold before it fires.
    Mouse(QEvent::MouseButtonRelease, 70, 40, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(Manager().IsContinuousEventTimerActive());
    // The first hold has already fired, so Escape and the explicit stop each follow a press of
    // their own.
    Mouse(QEvent::MouseButtonPress, 50, 40, Qt::RightButton, Qt::RightButton);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    Send(escape);
    EXPECT_FALSE(Manager().IsContinuousEventTimerActive());
    Mouse(QEvent::MouseButtonPress, 50, 40, Qt::RightButton, Qt::RightButton);
    Manager().StopContinuousEventTimer();
    // Taken just before firing, so the check does not depend on how many records the presses and
    // keys above produced.
    const size_t before = tracker.seen.size();
    hold->Fire();
    EXPECT_EQ(tracker.seen.size(), before);
}

TEST_F(InputTrackingTest, TrackersRunAndDrawInTheOrderTheyWereAdded) {
    RecordingTracker a(log, "A"), b(log, "B"), c(log, "C");
    Manager().AddTracker(&a);
    Manager().AddTracker(&b);
    Manager().AddTracker(&c);
    // Adding a tracker twice changes nothing: A is still called once per pass and keeps its first
    // place.
    Manager().AddTracker(&a);
    Move(20, 20);
    // There are two passes, not two calls per tracker: the last Update comes before the first
    // FinalUpdate, so a FinalUpdate can build on what the other trackers did in Update.
    EXPECT_EQ(log, (std::vector<std::string>{"A.Update", "B.Update", "C.Update", "A.FinalUpdate",
                                             "B.FinalUpdate", "C.FinalUpdate"}));
    log.clear();
    FxGrabWhole(window->GetWidget());
    // Drawing has two passes as well, with the DrawDD calls after the last Draw.
    EXPECT_EQ(log,
              (std::vector<std::string>{"A.Draw", "B.Draw", "C.Draw", "A.DrawDD", "B.DrawDD", "C.DrawDD"}))
        << "drawn once each, with the widget's painter";

    // A line tracker draws its band from the base point to the cursor into the view.
    Manager().RemoveTracker(&a);
    Manager().RemoveTracker(&b);
    Manager().RemoveTracker(&c);
    // The base point and the cursor both lie on pixel row 50, so the band is horizontal and passes
    // through 100, 50. The probe at row 20 lies well off it and shows the background.
    CFxUserIOLineTracker band(nullptr, MainView().ScreenToWorld(20, 50), false, false);
    Manager().AddTracker(&band);
    Move(180, 50);
    const QImage image = FxGrabWhole(window->GetWidget());
    EXPECT_EQ(image.pixelColor(100, 50), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(100, 20), QColor(Qt::black));
}

TEST_F(InputTrackingTest, CursorRepaintsReuseTheDrawingsPictureUntilTheDrawingOrTheViewChanges) {
    OdDbObjectId line = AddLine(db.get());
    {
        // The braces end the life of this pointer, which closes the line and finishes the write
        // before anything is painted.
        OdDbLinePtr open = OdDbLine::cast(line.safeOpenObject(OdDb::kForWrite));
        // The line lies on row 80 and the band on row 50, so each can be probed without meeting
        // the other.
        open->setStartPoint(MainView().ScreenToWorld(20, 80));
        open->setEndPoint(MainView().ScreenToWorld(180, 80));
    }
    CFxUserIOLineTracker band(nullptr, MainView().ScreenToWorld(20, 50), false, false);
    Manager().AddTracker(&band);
    QWidget* widget = window->GetWidget();
    // The first paint draws straight into the window; the second makes the picture.
    FxGrabWhole(widget);
    FxGrabWhole(widget);
    // The baseline, taken once the picture exists. The checks below compare against it instead of
    // assuming how many paints the setup needed.
    const int first = window->GetScenePaintCount();
    for (int x : {100, 150, 180}) {
        Move(x, 50);
        const QImage image = FxGrabWhole(widget);
        // Ten pixels behind the cursor is on the band, which starts at 20: the probes are at 90,
        // 140 and 170.
        EXPECT_EQ(image.pixelColor(x - 10, 50), QColor(Qt::white)) << "the band follows the cursor";
        EXPECT_EQ(image.pixelColor(100, 80), QColor(Qt::white)) << "the drawing stays";
    }
    EXPECT_EQ(window->GetScenePaintCount(), first);

    // The temporary pointer closes the line at the end of this statement, so the erase is complete
    // before the next grab.
    line.safeOpenObject(OdDb::kForWrite)->erase();
    EXPECT_EQ(FxGrabWhole(widget).pixelColor(100, 80), QColor(Qt::black));
    window->ZoomAbout(2.0, 100, 50);
    FxGrabWhole(widget);
    widget->resize(150, 100);
    FxGrabWhole(widget);
    // Erasing, zooming and resizing cost one new scene paint each.
    EXPECT_EQ(window->GetScenePaintCount(), first + 3);
}

TEST_F(InputTrackingTest, ATrackerRemovingItselfOrAnotherDuringUpdateKeepsTheWalkIntact) {
    RecordingTracker a(log, "A"), b(log, "B"), c(log, "C");
    auto added = std::make_unique<RecordingTracker>(log, "D");
    for (RecordingTracker* t : {&a, &b, &c})
        Manager().AddTracker(t);
    // Changes the list while the manager is walking it: the running tracker leaves, one not yet
    // reached leaves, and a new one joins.
    a.onUpdate = [&](CFxTrackerContext*, CFxHitTestInfo*) {
        Manager().RemoveTracker(&a);
        Manager().RemoveTracker(&c);
        Manager().AddTracker(added.get());
    };
    Move(20, 20);
    // C was in the list when the event began but is skipped, A gets no FinalUpdate after leaving,
    // and D is not drawn into the second pass halfway through the event.
    EXPECT_EQ(log, (std::vector<std::string>{"A.Update", "B.Update", "B.FinalUpdate"}))
        << "the removed are not called, the added joins at the next event";
    log.clear();
    Move(21, 20);
    // A is gone, so its callback does not run again. D comes after B because new trackers go to
    // the end.
    EXPECT_EQ(log, (std::vector<std::string>{"B.Update", "D.Update", "B.FinalUpdate", "D.FinalUpdate"}));
}

TEST_F(InputTrackingTest, EventsForAClosedOrForeignDocumentAreDropped) {
    RecordingTracker tracker(log, "T");
    Manager().AddTracker(&tracker);
    // Leaves a pressed button and a running hold behind, two pieces of state that a wrongly
    // accepted event would reset.
    Mouse(QEvent::MouseButtonPress, 50, 40, Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(tracker.seen.size(), 1u);

    // A begin-of-input event of another document changes nothing; this document's starts afresh.
    CFxDocumentImpl* other = NewDocument();
    CFxCustomEvent foreign(other, CFxCustomEvent::kInputBegins);
    // The display context is this window's own, so only the document named in the event marks it
    // as foreign.
    Manager().InitializeHitTestInfo(window->GetDisplayContext(), &foreign);
    EXPECT_TRUE(Manager().GetHitTestInfo()->IsButtonPressed(CFxHitTestInfo::kLeftButton));
    EXPECT_TRUE(Manager().IsContinuousEventTimerActive());
    CFxCustomEvent own(document, CFxCustomEvent::kInputBegins);
    Manager().InitializeHitTestInfo(window->GetDisplayContext(), &own);
    // The document's own event clears what the press left: no button counts as pressed and the
    // hold is stopped.
    EXPECT_EQ(Manager().GetHitTestInfo()->GetEventKind(), CFxHitTestInfo::kProgramEvent);
    EXPECT_FALSE(Manager().GetHitTestInfo()->IsButtonPressed(CFxHitTestInfo::kLeftButton));
    EXPECT_FALSE(Manager().IsContinuousEventTimerActive());

    // Once uninitialised, or once the document is closed, events reach no tracker.
    Manager().Uninit();
    Move(10, 10);
    EXPECT_EQ(tracker.seen.size(), 1u);
    // Binds the manager to the document again. The tracker was not added anew, yet the next move
    // reaches it, so Uninit had kept it in the list.
    Manager().SetHitTestDocument(document);
    Move(10, 10);
    EXPECT_EQ(tracker.seen.size(), 2u);
    // Registered afresh, so the silence below comes from the closed document and not from a
    // missing tracker.
    Manager().RemoveTracker(&tracker);
    Manager().AddTracker(&tracker);
    document->Uninitialize();
    Move(12, 10);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    Send(key);
    EXPECT_EQ(tracker.seen.size(), 2u);
}

TEST_F(InputTrackingTest, AnyTrackerReportingActivityAbortsARegeneration) {
    // Reports activity on demand. The quiet one is added first and answers false, so a true result
    // means the manager went on to ask the next tracker.
    struct Busy : CFxTracker {
        bool active = false;
        bool CheckRegenAbort(const CFxInputPointManager*) const override { return active; }
    } quiet, busy;
    Manager().AddTracker(&quiet);
    Manager().AddTracker(&busy);
    EXPECT_FALSE(Manager().CheckRegenAbort());
    busy.active = true;
    EXPECT_TRUE(Manager().CheckRegenAbort());
    // The removed tracker is still active, but it is no longer asked.
    Manager().RemoveTracker(&busy);
    EXPECT_FALSE(Manager().CheckRegenAbort());
}

TEST_F(InputTrackingTest, ATrackerTakingAKeyTellsTheCommandLineToSkipIt) {
    RecordingTracker tracker(log, "T");
    tracker.onUpdate = [](CFxTrackerContext*, CFxHitTestInfo* e) {
        e->PrepareEvent();
        e->Acknowledge();
    };
    Manager().AddTracker(&tracker);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // Called directly because the result matters here: it tells whether a tracker acknowledged the
    // event. Send drops that answer.
    EXPECT_TRUE(window->ProcessEvent(&key)) << "acknowledged";
    EXPECT_TRUE(Manager().GetHitTestInfoImpl()->GetSkipKeyboardInput());
    // The tracker acknowledges this move too, yet the flag is off again, because it speaks of
    // keyboard input only.
    Move(5, 5);
    EXPECT_FALSE(Manager().GetHitTestInfoImpl()->GetSkipKeyboardInput()) << "only for that key";
}

TEST_F(InputTrackingTest, ATrackerErrorStopsAtTheWidgetButReachesAModalCaller) {
    RecordingTracker tracker(log, "T");
    // Qt does not support exceptions passing through its event delivery, so an error raised during
    // a widget event has to be caught before it gets back there.
    tracker.onUpdate = [](CFxTrackerContext*, CFxHitTestInfo*) { throw OdError(OdString("tracker failed")); };
    Manager().AddTracker(&tracker);
    // From the widget's own events and from the hold timer it goes no further.
    EXPECT_NO_THROW(Mouse(QEvent::MouseButtonPress, 5, 5, Qt::LeftButton, Qt::LeftButton));
    EXPECT_NO_THROW(hold->Fire());
    // The press and the continuous event both reached the tracker, so the error really was thrown
    // twice and held back each time.
    EXPECT_EQ(tracker.seen.size(), 2u);
    // A wait for input hands the event over directly and hears of the error.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    EXPECT_THROW(window->ProcessEvent(&press), OdError);
}

TEST_F(InputTrackingTest, GeometryDraggedOverTheViewReachesTheTrackersUntilTheDragEnds) {
    RecordingTracker tracker(log, "T");
    // An address into the live record, looked at again after the later move, while seenSource is a
    // copy made during the event.
    const FxGeometryDragData* seenData = nullptr;
    std::uint64_t seenSource = 0;
    tracker.onUpdate = [&](CFxTrackerContext*, CFxHitTestInfo* e) {
        seenData = &e->GetDragData();
        seenSource = e->GetDragData().sourceDatabase;
    };
    Manager().AddTracker(&tracker);
    QMimeData mime;
    // The source database travels as decimal text and is read back as the number 4096.
    mime.setData("DATABASE", "4096");
    QByteArray ids, base;
    QDataStream idStream(&ids, QIODevice::WriteOnly), baseStream(&base, QIODevice::WriteOnly);
    // The list of entities begins with a 32-bit count. Zero means that no ids follow, which is
    // still a well-formed list.
    idStream << quint32(0);
    // The base point is streamed as a vector of three doubles.
    baseStream << QVector<double>{0, 0, 0};
    mime.setData("ENTITIES", ids);
    mime.setData("BASE_POINT", base);
    QDragMoveEvent drag(QPoint(70, 30), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                        Qt::NoModifier);
    // Stands for the decision taken before the event is handed to the view. DragMove must pass the
    // geometry on without changing it.
    drag.acceptProposedAction();
    window->DragMove(&drag);
    EXPECT_TRUE(drag.isAccepted()) << "the document window's decision stands";
    ASSERT_EQ(tracker.seen.size(), 1u);
    EXPECT_EQ(tracker.seen[0].kind, CFxHitTestInfo::kDragEvent);
    EXPECT_EQ(tracker.seen[0].x, 70);
    EXPECT_EQ(seenSource, 4096u);
    Move(71, 30);
    EXPECT_TRUE(seenData->IsEmpty()) << "a plain move means the drag is over";
}

TEST_F(InputTrackingTest, FinalPointFollowsGridSnapAndOrtho) {
    CFxView& view = MainView();
    // A window position whose world point lies off the grid in both directions.
    const OdGePoint3d raw = view.ScreenToWorld(57, 33);
    const OdGePoint3d base(1.0, 1.0, 0.0);
    struct Case {
        const char* name;
        bool snap, ortho, withBase;
        OdGePoint2d unit;
        double angle;
        OdGePoint3d expected;
    };
    // The unit is 1 along x and 0.5 along y, so y is doubled, rounded and halved: 3.3 becomes 6.6,
    // then 7, then 3.5. Plain multiples presume a snap base at the origin, which no case here
    // changes.
    const OdGePoint3d snapped(std::round(raw.x), std::round(raw.y * 2) / 2, 0);
    // Ortho keeps the axis on which the cursor is farther from the base point, x on a tie, and
    // takes the other coordinate from the base. From (1, 1), a cursor at (4, 2) gives (4, 1).
    const bool alongX = std::fabs(raw.x - base.x) >= std::fabs(raw.y - base.y);
    const OdGePoint3d ortho = alongX ? OdGePoint3d(raw.x, base.y, 0) : OdGePoint3d(base.x, raw.y, 0);
    // The axis is chosen again after snapping, as rounding can change which distance is longer.
    // From (1, 1), the cursor (2.4, 2.3) lies farther along x, but snapped to (2, 2.5) it lies
    // farther along y.
    const bool snappedAlongX = std::fabs(snapped.x - base.x) >= std::fabs(snapped.y - base.y);
    const OdGePoint3d both =
        snappedAlongX ? OdGePoint3d(snapped.x, base.y, 0) : OdGePoint3d(base.x, snapped.y, 0);
    // At 90 degrees the snap axes swap: the units then apply to y and x.
    const OdGePoint3d turned(std::round(raw.x * 2) / 2, std::round(raw.y), 0);
    // Without a base point ortho has nothing to measure from, so the cursor stays free although
    // the mode is on.
    const Case cases[] = {
        {"free cursor", false, false, false, {1, 0.5}, 0, OdGePoint3d(raw.x, raw.y, 0)},
        {"grid snap", true, false, false, {1, 0.5}, 0, snapped},
        {"ortho without a base point", false, true, false, {1, 0.5}, 0, OdGePoint3d(raw.x, raw.y, 0)},
        {"ortho from the base point", false, true, true, {1, 0.5}, 0, ortho},
        {"grid snap then ortho", true, true, true, {1, 0.5}, 0, both},
        {"snap at 90 degrees", true, false, false, {1, 0.5}, std::acos(-1.0) / 2, turned},
        {"a zero unit leaves that axis free",
         true,
         false,
         false,
         {0, 0.5},
         0,
         OdGePoint3d(raw.x, std::round(raw.y * 2) / 2, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes all of its settings, so nothing carries over from the one before.
        SetFlag("SNAPMODE", c.snap);
        SetFlag("ORTHOMODE", c.ortho);
        SetPoint2d("SNAPUNIT", c.unit.x, c.unit.y);
        // The angle is in radians: acos(-1) / 2 is a quarter turn.
        SetVar("SNAPANG", OdResBuf::newRb(OdResBuf::kRtDouble, c.angle));
        // A null pointer takes away the base point of the case before.
        Manager().SetBasePoint(c.withBase ? &base : nullptr);
        Move(57, 33);
        EXPECT_TRUE(Near(CFxCursor::GetFinalPoint(&Manager()), c.expected, 1e-9));
    }
    // Without a manager the result is the origin, not a failure.
    EXPECT_TRUE(Near(CFxCursor::GetFinalPoint(nullptr), OdGePoint3d::kOrigin));
}

TEST_F(InputTrackingTest, TheCursorLiesOnTheWorkingPlane) {
    // A plane lifted to z = 5: the cursor point keeps the view's x and y and takes the plane's z.
    Manager().SetWorkingPlane(OdGePlane(OdGePoint3d(0, 0, 5), OdGeVector3d::kZAxis));
    Move(57, 33);
    const OdGePoint3d raw = MainView().ScreenToWorld(57, 33);
    EXPECT_TRUE(Near(Manager().GetPrimaryPoint(), OdGePoint3d(raw.x, raw.y, 5)));
    // In the plane's own coordinates a point lying on it has z = 0, so only the height of 5
    // disappears.
    EXPECT_TRUE(Near(Manager().WorldToWorkingPlaneMatrix() * OdGePoint3d(2, 3, 5), OdGePoint3d(2, 3, 0)));
    // A plane without two axes is refused.
    Manager().SetWorkingPlane(OdGePlane(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kXAxis));
    // The same vector twice spans no plane and has no normal, so the plane set before stays in
    // force, still at z = 5.
    EXPECT_NEAR(Manager().GetWorkingPlane().pointOnPlane().z, 5.0, 1e-12);
}

TEST_F(InputTrackingTest, GridIsTooDenseWhenItsLinesCrowdThePixelsUnthinned) {
    CFxView& view = MainView();
    const double pixel = view.GetPixelSize();
    // Reads the drawing's settings anew on each call, so it sees the values set just before.
    // Thinning is switched off in the returned copy only; the drawing keeps its own setting.
    auto unthinned = [&] {
        FxDrawingGrid grid = FxDrawingGrid::Read(view.GetDatabase(), false);
        grid.display = 0;
        return grid;
    };
    // Spacings are given as multiples of the pixel size, so the checks hold at whatever zoom the
    // view starts with. Ten pixels both ways is wide enough.
    SetPoint2d("GRIDUNIT", pixel * 10, pixel * 10);
    EXPECT_FALSE(unthinned().IsTooDense(pixel));
    // One crowded direction is enough: lines two pixels apart along y make the grid too dense
    // although x is unchanged.
    SetPoint2d("GRIDUNIT", pixel * 10, pixel * 2);
    EXPECT_TRUE(unthinned().IsTooDense(pixel));
    // A zero grid spacing takes the snap spacing.
    SetPoint2d("GRIDUNIT", 0, 0);
    SetPoint2d("SNAPUNIT", pixel, pixel);
    EXPECT_DOUBLE_EQ(unthinned().spacing.x, pixel);
    EXPECT_TRUE(unthinned().IsTooDense(pixel));
    // The drawing's grid is thinned as GRIDDISPLAY is by default: never too dense to show.
    EXPECT_FALSE(CFxGridTracker::IsGridTooDense(&view));
    // Without a view there is no grid that could be too dense.
    EXPECT_FALSE(CFxGridTracker::IsGridTooDense(nullptr));
}

TEST_F(InputTrackingTest, ThePickBoxFollowsThePickboxSetting) {
    class PickboxHost : public FxTestDocumentHost {
    public:
        short getPICKBOX() const override { return 7; }
    };
    // Declared before the drawing, so it is destroyed after it: the drawing was created by this
    // host and takes its settings from it.
    OdStaticRxObject<PickboxHost> pickboxHost;
    OdDbDatabasePtr drawing = pickboxHost.createDatabase();
    CFxView view;
    view.SetContent(drawing.get(), drawing->getModelSpaceId());
    // The least a cursor needs in order to find its size: a view, through which the drawing and
    // its setting are reached. The other members answer with nothing.
    struct Context : CFxTrackerContext {
        CFxView* view;
        CFxView* GetView() const override { return view; }
        CFxView* GetViewAt(int, int) const override { return view; }
        CFxInputPointManager* GetInputPointManager() const override { return nullptr; }
        QPainter* GetPainter() const override { return nullptr; }
        void DrawDrawable(const OdGiDrawable*, bool, bool) override {}
    } context;
    context.view = &view;
    // Made without a size, the cursor takes 7 from the host.
    EXPECT_EQ(CFxPickboxCursor().GetHalfSize(&context), 7);
    EXPECT_EQ(CFxPickboxCursor(2).GetHalfSize(&context), 2) << "a given size stays";
}

TEST(GeometryDragData, ReadsTheDragFormatAndRefusesDamagedData) {
    // The announced count and the number of ids written are separate arguments, so the same
    // function builds both sound and damaged lists.
    auto make = [](quint32 count, int written) {
        auto mime = std::make_unique<QMimeData>();
        // This number is too large for a signed 64-bit integer, so the decimal text has to be read
        // back as unsigned.
        mime->setData("DATABASE", QVariant(qulonglong(0xFFFFFFFF80001000ull)).toByteArray());
        QByteArray ids;
        QDataStream idStream(&ids, QIODevice::WriteOnly);
        idStream << count;
        // Each id is streamed as a QVariant, which puts type information before the number, so an
        // entry takes more than eight bytes.
        for (int i = 0; i < written; ++i)
            idStream << QVariant(qulonglong(100 + i));
        mime->setData("ENTITIES", ids);
        QByteArray base;
        QDataStream baseStream(&base, QIODevice::WriteOnly);
        baseStream << QVector<double>{1.5, 2.5, 3.5};
        mime->setData("BASE_POINT", base);
        mime->setUrls({QUrl::fromLocalFile("/tmp/AbC123.dwg")});
        return mime;
    };
    FxGeometryDragData data;
    // The mime data is a temporary that dies at the end of this statement, so what is read has to
    // be copied into data.
    ASSERT_TRUE(CFxHitTestInfoImpl::ReadDragData(make(2, 2).get(), data));
    EXPECT_EQ(data.sourceDatabase, 0xFFFFFFFF80001000ull);
    EXPECT_EQ(data.objectIds, (std::vector<std::uint64_t>{100, 101}));
    EXPECT_TRUE(Near(data.basePoint, OdGePoint3d(1.5, 2.5, 3.5)));
    EXPECT_EQ(data.fileName.toUtf8(), "/tmp/AbC123.dwg");

    FxGeometryDragData untouched;
    // The list announces 2147483647 ids but holds two.
    EXPECT_FALSE(CFxHitTestInfoImpl::ReadDragData(make(0x7FFFFFFF, 2).get(), untouched))
        << "a count beyond the bytes";
    EXPECT_FALSE(CFxHitTestInfoImpl::ReadDragData(make(3, 2).get(), untouched)) << "a list cut short";
    // Plain text without any of the geometry formats is refused too, whatever it says.
    QMimeData text;
    text.setText("._DROPGEOMETRY");
    EXPECT_FALSE(CFxHitTestInfoImpl::ReadDragData(&text, untouched));
    // All three refused reads were given this same object, and none of them left anything in it.
    EXPECT_TRUE(untouched.IsEmpty());
}

// While a request waits, moving near the end of a line snaps the final point to it and draws the
// marker; at the idle prompt the cursor point stays as it is.
TEST_F(InputTrackingTest, ARequestsCursorSnapsToObjectsInTheView) {
    const OdDbObjectId line = AddLine(db.get());
    const OdGePoint3d end = MainView().ScreenToWorld(150, 60);
    {
        OdDbLinePtr open = OdDbLine::cast(line.safeOpenObject(OdDb::kForWrite));
        // The line runs along pixel row 60 from 20 to 150, so its right end is the only end near
        // the cursor positions used below.
        open->setStartPoint(MainView().ScreenToWorld(20, 60));
        open->setEndPoint(end);
    }
    Manager().SetCurrentOSMODE(1);
    // With an aperture of 10, the cursor at 147, 57 is close enough, being 3 pixels from the end
    // each way. The later one at 100, 20 is 50 and 40 pixels off.
    Manager().SetAperture(10);
    Move(147, 57);
    EXPECT_FALSE(Near(CFxCursor::GetFinalPoint(&Manager()), end, 1e-6)) << "no request waits";

    Manager().SetPending(true);
    // The same position as before, sent again so that an event is handled while a request waits;
    // the waiting is the only difference between the two checks.
    Move(147, 57);
    EXPECT_TRUE(Near(CFxCursor::GetFinalPoint(&Manager()), end, 1e-6));
    Move(100, 20);
    EXPECT_FALSE(Near(CFxCursor::GetFinalPoint(&Manager()), end, 1e-6)) << "out of the aperture";
}

namespace {

// The drawing cursor: crosshairs through the mouse at the idle prompt, with the pickbox at their
// crossing; gone when the mouse leaves the view; left to the pickbox of an object prompt.
TEST_F(InputTrackingTest, TheCursorIsDrawnWhereTheMouseIsWhileItIsOverTheView) {
    const QColor foreground = window->GetForeground();
    // Grabs the window anew on each call and compares one pixel with the foreground colour. Most
    // probes sit 4 pixels from the crossing, to meet a hair and not the small box around it.
    auto shown = [&](int x, int y) {
        const QImage image = FxGrabWhole(window->GetWidget());
        return QColor(image.pixel(x, y)) == foreground;
    };
    EXPECT_FALSE(shown(50 + 4, 40)) << "no cursor before the mouse came";
    Move(50, 40);
    EXPECT_TRUE(shown(50 + 4, 40) && shown(50 - 4, 40)) << "the crosshair's row";
    EXPECT_TRUE(shown(50, 40 + 4) && shown(50, 40 - 4)) << "the crosshair's column";
    // Diagonally off the crossing, this pixel is on neither hair and outside the box.
    EXPECT_FALSE(shown(50 + 4, 40 + 4));
    Move(120, 70);
    EXPECT_FALSE(shown(50 + 4, 40)) << "the cursor follows the mouse";
    EXPECT_TRUE(shown(120 + 4, 70));

    // With a half size of 3 the box's edge crosses row 70 at 123. The pixel at 125 is outside it
    // and would be lit only if the crosshair were still drawn.
    CFxPickboxCursor pickbox(3);
    Manager().AddTracker(&pickbox);
    Move(120, 70);
    EXPECT_FALSE(shown(120 + 5, 70)) << "an object prompt shows only its pickbox";
    EXPECT_TRUE(shown(120 + 3, 70));
    Manager().RemoveTracker(&pickbox);

    // The mouse events here are made by hand, so leaving the view has to be announced by hand as
    // well.
    QEvent leave(QEvent::Leave);
    Send(leave);
    EXPECT_FALSE(shown(120 + 4, 70)) << "no cursor once the mouse left the view";
}

} // namespace

// Two sheets whose objects have the same extents are seen through the same camera; the picture
// after a switch is still the sheet's own.
TEST_F(InputTrackingTest, EachSheetShowsItsOwnObjectsThroughTheSameCamera) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(OdString("*Paper_Space0"));
    const OdDbObjectId blockId =
        OdDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(block);
    OdDbLayoutPtr sheet = OdDbLayout::createObject();
    sheet->setLayoutName(OdString("Sheet2"));
    sheet->setTabOrder(2);
    sheet->setBlockTableRecordId(blockId);
    // The two objects refer to each other: the layout already names its block, and the block now
    // gets the id under which the dictionary stored the layout.
    block->setLayoutId(OdDbDictionary::cast(db->getLayoutDictionaryId().safeOpenObject(OdDb::kForWrite))
                           ->setAt(OdString("Sheet2"), sheet));
    // Both are released, and so closed, before the block is opened again for its line and before
    // the sheet is made current.
    sheet.release();
    block.release();
    // Opens the block only for this one statement; the temporary pointer closes it again.
    auto addLine = [](const OdDbObjectId& space, const OdGePoint3d& from, const OdGePoint3d& to) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(from);
        line->setEndPoint(to);
        OdDbBlockTableRecord::cast(space.safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(line);
    };
    // Made current first, so that the paper space asked for below is the block of Layout1.
    odDbLayoutManager()->setCurrentLayout(OdString("Layout1"), db.get());
    // Inside the paper (the limits, 12 by 9), away from its outline.
    addLine(db->getPaperSpaceId(), OdGePoint3d(2, 2, 0), OdGePoint3d(8, 6, 0)); // rising
    addLine(blockId, OdGePoint3d(2, 6, 0), OdGePoint3d(8, 2, 0));               // falling
    QWidget* widget = window->GetWidget();
    // Whether anything is drawn within a pixel of the world point, on the black of the view.
    auto inked = [this](const QImage& image, double x, double y) {
        const OdGePoint3d at = MainView().WorldToScreen(OdGePoint3d(x, y, 0));
        // Looks at the nine pixels around the rounded position, which allows for the line being
        // rounded to a neighbouring pixel.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (image.pixelColor(int(std::lround(at.x)) + dx, int(std::lround(at.y)) + dy) !=
                    QColor(Qt::black))
                    return true;
        return false;
    };
    // Each sheet is shown twice, since only on a return could a picture kept from an earlier visit
    // be shown by mistake.
    for (const char* name : {"Layout1", "Sheet2", "Layout1", "Sheet2"}) {
        SCOPED_TRACE(name);
        odDbLayoutManager()->setCurrentLayout(OdString(name), db.get());
        const QImage image = FxGrabWhole(widget);
        const bool rising = std::string(name) == "Layout1";
        // At x = 3.5 the rising line is at 2 + 1.5 * 4 / 6 = 3 and the falling one at 6 - 1 = 5.
        // Each sheet must show ink at its own point and none at the other's.
        EXPECT_EQ(inked(image, 3.5, 3), rising);
        EXPECT_EQ(inked(image, 3.5, 5), !rising);
    }
}
