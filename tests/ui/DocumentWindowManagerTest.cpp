/*
 * Checks how the document window manager frames drawing windows in its two modes: as sub-windows
 * of a workspace inside the main window, or as top-level frames of their own. The frame tests
 * build a manager on the fixture's main window, pass document windows to DocumentCreated, and read
 * back geometry, window state, reported activations or recorded commands. Key and activation
 * events are mostly handed straight to eventFilter, so its return value shows whether the event
 * was consumed. Order matters for geometry: the active frame gives its size to the next one, and
 * the last frame destroyed leaves its place to a later first frame.
 */
#include "CFxDocumentWindowManager.h"
#include "CFxWorkspaceImpl.h"

#include "MemorySettings.h"
#include "ShellTestSupport.h"

#include <QKeyEvent>
#include <QMdiSubWindow>

namespace {

class WindowManagerTest : public ShellTest {
protected:
    // The installer is static and outlives the manager that used it. One test installs a lambda
    // holding a reference to a local vector; left in place, it would write to a dead vector when a
    // later test creates a top-level frame.
    void TearDown() override {
        CFxDocumentWindowManager::SetShortcutInstaller(nullptr);
        ShellTest::TearDown();
    }
    // Also makes the new document the active one, so after several calls the last document made is
    // active.
    QWidget* NewWindow(std::uint16_t number) { return AddDocument(number, true)->GetDocumentWindow(); }
    // The offscreen screen: h = 2 * 600 / 3 and w = |800 - 600 + h + 30|.
    static QSize DefaultTopLevelSize() { return {630, 400}; }
    // Tests that skip this call run without a profile, which the test of missing profiles relies
    // on.
    void UseProfile() { services.profiles = &profile; }
    // A key that was not written reads as an empty string, so a comparison with a number fails.
    QString Stored(const char* key) const { return profile.settings.values.value(QString("window/") + key); }

    MemoryProfile profile;
};

// Records the key presses that reach a widget.
class KeyRecorder : public QObject {
public:
    // Returns false for every event, so the watched widget still gets it; releases pass through
    // without being recorded.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            keys.push_back(static_cast<QKeyEvent*>(event)->key());
        return false;
    }
    std::vector<int> keys;
};

// The constructor's second argument fixes the mode. In top-level mode GetWorkspace is null, so
// code that uses the workspace has to allow for that.
TEST_F(WindowManagerTest, MdiModeMakesTheWorkspaceTheCentralWidget) {
    CFxDocumentWindowManager manager(&window, false);
    EXPECT_FALSE(manager.IsTopLevelMode());
    ASSERT_NE(manager.GetWorkspace(), nullptr);
    EXPECT_EQ(window.centralWidget(), manager.GetWorkspace());

    CFxDocumentWindowManager topLevel(&window, true);
    EXPECT_TRUE(topLevel.IsTopLevelMode());
    EXPECT_EQ(topLevel.GetWorkspace(), nullptr);
}

// An area of 1000 x 600 gives frames of 830 x 400 that cascade by 30 and start over at the top
// when the next one would reach the bottom.
TEST_F(WindowManagerTest, MdiFramesCascadeOverTheWorkspace) {
    CFxDocumentWindowManager manager(&window, false);
    // Sized before the first frame is made, because frame size and cascade are worked out from the
    // workspace.
    manager.GetWorkspace()->resize(1000, 600);
    std::vector<QPoint> places;
    // Seven frames are one more than the six cascade places, so the last one shows the restart.
    for (std::uint16_t n = 1; n <= 7; ++n) {
        QWidget* documentWindow = NewWindow(n);
        QWidget* frame = manager.DocumentCreated(documentWindow);
        ASSERT_NE(qobject_cast<QMdiSubWindow*>(frame), nullptr);
        EXPECT_EQ(documentWindow->parentWidget(), frame);
        // The height is 2 * 600 / 3 = 400 and the width |1000 - 600 + 400 + 30| = 830, the same
        // rule as for top-level frames.
        EXPECT_EQ(frame->size(), QSize(830, 400));
        places.push_back(frame->pos());
    }
    const std::vector<QPoint> expected = {{0, 0},     {30, 30},   {60, 60}, {90, 90},
                                          {120, 120}, {150, 150}, {0, 0}};
    EXPECT_EQ(places, expected);
}

TEST_F(WindowManagerTest, MdiActivationIsReportedWithTheDocumentWindow) {
    CFxDocumentWindowManager manager(&window, false);
    window.show();
    QWidget* first = NewWindow(1);
    QWidget* second = NewWindow(2);
    manager.DocumentCreated(first)->show();
    manager.DocumentCreated(second)->show();
    std::vector<QWidget*> activated;
    // Connected after both frames are shown, so activations caused by showing them are not in the
    // list.
    QObject::connect(&manager, &CFxDocumentWindowManager::subWindowActivated,
                     [&](QWidget* w) { activated.push_back(w); });
    manager.ActivateWindow(first);
    ASSERT_FALSE(activated.empty());
    // Only the last report is compared, so earlier ones on the way to this window do no harm.
    EXPECT_EQ(activated.back(), first);
    // The signal carries the document window, but GetActiveWindow returns the frame around it.
    EXPECT_EQ(manager.GetActiveWindow(), first->parentWidget());

    manager.DocumentToBeDestroyed(second);
    // The document window must leave its frame before the frame goes, since a Qt parent deletes
    // its children.
    EXPECT_EQ(second->parentWidget(), nullptr);
    EXPECT_EQ(manager.GetWorkspace()->subWindowList().size(), 1);
}

TEST_F(WindowManagerTest, TopLevelFramesAreWindowsOfTheirOwnWithTheShortcuts) {
    std::vector<QWidget*> installedOn;
    // Set before DocumentCreated, which calls the installer with the new frame.
    CFxDocumentWindowManager::SetShortcutInstaller([&](QWidget* frame) { installedOn.push_back(frame); });
    CFxDocumentWindowManager manager(&window, true);
    QWidget* documentWindow = NewWindow(1);
    auto* frame = qobject_cast<QMainWindow*>(manager.DocumentCreated(documentWindow));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isWindow());
    EXPECT_EQ(frame->centralWidget(), documentWindow);
    // Without this attribute Qt leaves the frame out when it decides whether the last window has
    // closed and the application should quit.
    EXPECT_FALSE(frame->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_EQ(installedOn, std::vector<QWidget*>{frame});
    EXPECT_TRUE(frame->windowState() & Qt::WindowMaximized) << "the first frame opens maximized";

    manager.ActivateWindow(documentWindow);
    EXPECT_EQ(manager.GetActiveWindow(), frame);
    manager.DocumentToBeDestroyed(documentWindow);
    EXPECT_EQ(documentWindow->parentWidget(), nullptr);
    // Destroying the active document's frame must clear the active pointer too, or it would point
    // to a frame that is gone.
    EXPECT_EQ(manager.GetActiveWindow(), nullptr);
}

// Top-level frames: the document keys become commands, activating another frame reports it and
// keeps the active one, and the close button asks the document window instead of closing.
TEST_F(WindowManagerTest, TopLevelFramesTurnKeysActivationAndCloseIntoCommands) {
    CFxDocumentWindowManager manager(&window, true);
    manager.SetCommandRunner(Recorder());
    QWidget* first = NewWindow(1);
    auto* firstFrame = static_cast<QMainWindow*>(manager.DocumentCreated(first));
    QWidget* second = NewWindow(2);
    auto* secondFrame = static_cast<QMainWindow*>(manager.DocumentCreated(second));
    // The close request runs through the document window's own command runner, not the manager's,
    // so it needs a recorder as well. Only the second window is closed below, so only that one
    // gets it.
    static_cast<CFxDocumentWindow*>(second)->SetCommandRunner(Recorder());
    manager.ActivateWindow(second);
    EXPECT_TRUE(manager.IsDocumentWindow(firstFrame));
    EXPECT_FALSE(manager.IsDocumentWindow(&window));

    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(manager.eventFilter(secondFrame, &tab));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::ControlModifier);
    // The release is consumed like the press but adds no command, so one Ctrl+Tab switches once.
    // Document 2 is active and last in the list, so the step forward wraps to number 1.
    EXPECT_TRUE(manager.eventFilter(secondFrame, &release));
    EXPECT_EQ(commands, std::vector<std::string>{"CAN|CAN|_SETACTIVEDOCUMENT|_NU|1"});

    commands.clear();
    std::vector<QWidget*> activated;
    QObject::connect(&manager, &CFxDocumentWindowManager::subWindowActivated,
                     [&](QWidget* w) { activated.push_back(w); });
    QEvent activate(QEvent::WindowActivate);
    // The manager consumes the event and reports the document window, but does not change its
    // active frame; that waits for ActivateWindow.
    EXPECT_TRUE(manager.eventFilter(firstFrame, &activate));
    EXPECT_EQ(activated, std::vector<QWidget*>{first});
    EXPECT_FALSE(manager.eventFilter(secondFrame, &activate)) << "the active frame's own activation";
    EXPECT_EQ(manager.GetActiveWindow(), secondFrame);

    // close returns false because the close event is refused. The frame keeps its document window,
    // and the only trace is the recorded command.
    EXPECT_FALSE(secondFrame->close());
    EXPECT_EQ(second->parentWidget(), secondFrame);
    EXPECT_EQ(commands, std::vector<std::string>{"CAN|CAN|_CLOSE"});
}

// The first top-level frame opens maximized over its cascaded normal geometry; the next takes the
// size of the active frame and the next cascade place.
TEST_F(WindowManagerTest, TopLevelFramesTakeTheActiveFramesSizeAndCascade) {
    CFxDocumentWindowManager manager(&window, true);
    QWidget* first = NewWindow(1);
    QWidget* firstFrame = manager.DocumentCreated(first);
    EXPECT_EQ(firstFrame->pos(), QPoint(0, 0));
    EXPECT_EQ(firstFrame->size(), DefaultTopLevelSize());
    EXPECT_TRUE(firstFrame->windowState() & Qt::WindowMaximized);

    // The next frame copies the size of the active frame, so the first one has to be active before
    // it is resized.
    manager.ActivateWindow(first);
    // Clears the maximized flag on the widget without asking the window system, so that 500 x 300
    // counts as its normal size.
    firstFrame->overrideWindowState(Qt::WindowNoState);
    firstFrame->resize(500, 300);
    QWidget* secondFrame = manager.DocumentCreated(NewWindow(2));
    // Size and place have separate sources: 500 x 300 comes from the active frame, while (30, 30)
    // is the next cascade step.
    EXPECT_EQ(secondFrame->pos(), QPoint(30, 30));
    EXPECT_EQ(secondFrame->size(), QSize(500, 300));
    EXPECT_FALSE(secondFrame->windowState() & Qt::WindowMaximized);
}

// The last frame to go leaves its size and place to the next first frame, which then opens
// there without being maximized.
TEST_F(WindowManagerTest, LastTopLevelFrameLeavesItsGeometryToTheNext) {
    CFxDocumentWindowManager manager(&window, true);
    QWidget* first = NewWindow(1);
    QWidget* second = NewWindow(2);
    QWidget* firstFrame = manager.DocumentCreated(first);
    // Made before any frame is activated here, so it has the default size and not the 500 x 300
    // given to the first one below.
    manager.DocumentCreated(second);
    manager.ActivateWindow(first);
    firstFrame->move(40, 50);
    firstFrame->resize(500, 300);
    // A frame is still open, so this geometry is not the one handed on; the second frame's is,
    // once it goes as the last.
    manager.DocumentToBeDestroyed(first);
    EXPECT_EQ(manager.GetActiveWindow(), nullptr);
    manager.DocumentToBeDestroyed(second);

    QWidget* next = manager.DocumentCreated(NewWindow(3));
    EXPECT_EQ(next->size(), DefaultTopLevelSize()) << "the frame closed last was the second one";
    // A remembered geometry turns off the maximized start that a first frame otherwise gets.
    EXPECT_FALSE(next->windowState() & Qt::WindowMaximized);

    manager.ActivateWindow(next->findChild<CFxDocumentWindow*>());
    next->move(70, 80);
    next->resize(450, 250);
    // This is the only frame left, so its place (70, 80) and size 450 x 250 pass to the next one.
    manager.DocumentToBeDestroyed(next->findChild<CFxDocumentWindow*>());
    QWidget* again = manager.DocumentCreated(NewWindow(4));
    EXPECT_EQ(again->geometry(), QRect(70, 80, 450, 250));
    EXPECT_FALSE(again->windowState() & Qt::WindowMaximized);
}

TEST_F(WindowManagerTest, ResetCascadePositionStartsAtTheTopLeftAgain) {
    CFxDocumentWindowManager manager(&window, false);
    manager.GetWorkspace()->resize(1000, 600);
    manager.DocumentCreated(NewWindow(1));
    EXPECT_EQ(manager.DocumentCreated(NewWindow(2))->pos(), QPoint(30, 30));
    // Without the reset the third frame would go to (60, 60), as in the cascade test.
    manager.ResetCascadePosition();
    EXPECT_EQ(manager.DocumentCreated(NewWindow(3))->pos(), QPoint(0, 0));
}

// Top-level mode keeps the geometry in the profile; MDI mode neither reads nor writes it.
TEST_F(WindowManagerTest, WindowGeometryIsKeptInTheProfileInTopLevelModeOnly) {
    UseProfile();
    profile.settings.values = {{"window/last_document_x", "50"},
                               {"window/last_document_y", "60"},
                               {"window/last_document_width", "400"},
                               {"window/last_document_height", "300"}};
    {
        CFxDocumentWindowManager mdi(&window, false);
        mdi.LoadWindowGeometry();
        // Emptied after the load, so that anything MDI mode wrote on saving would stand out.
        profile.settings.values.clear();
        EXPECT_FALSE(mdi.SaveWindowGeometry());
        EXPECT_TRUE(profile.settings.values.isEmpty());
    }
    // Only the size is stored this time; x and y are absent and stay at 0, which gives the
    // rectangle (0, 0, 400, 300).
    profile.settings.values = {{"window/last_document_width", "400"}, {"window/last_document_height", "300"}};
    CFxDocumentWindowManager manager(&window, true);
    manager.LoadWindowGeometry();
    QWidget* documentWindow = NewWindow(1);
    QWidget* frame = manager.DocumentCreated(documentWindow);
    EXPECT_EQ(frame->geometry(), QRect(0, 0, 400, 300)) << "absent keys keep their start values";
    EXPECT_FALSE(frame->windowState() & Qt::WindowMaximized);

    // A drawing still open at exit keeps the place of its window.
    manager.ActivateWindow(documentWindow);
    frame->move(15, 25);
    frame->resize(640, 480);
    // Saving reads the frame as it is now, moved and resized since it was created, and not the
    // geometry loaded earlier.
    EXPECT_TRUE(manager.SaveWindowGeometry());
    EXPECT_EQ(Stored("last_document_x"), "15");
    EXPECT_EQ(Stored("last_document_y"), "25");
    EXPECT_EQ(Stored("last_document_width"), "640");
    EXPECT_EQ(Stored("last_document_height"), "480");
    EXPECT_EQ(profile.settings.openCount, 0);
    EXPECT_EQ(profile.settings.closedAccesses, 0);

    // A new manager shares nothing with the first but the profile, so the geometry it gives its
    // first frame must have come through the stored values.
    CFxDocumentWindowManager nextRun(&window, true);
    nextRun.LoadWindowGeometry();
    EXPECT_EQ(nextRun.DocumentCreated(NewWindow(2))->geometry(), QRect(15, 25, 640, 480));
}

TEST_F(WindowManagerTest, WithoutAProfileTheGeometryIsNeitherReadNorWritten) {
    CFxDocumentWindowManager manager(&window, true);
    manager.LoadWindowGeometry();
    EXPECT_FALSE(manager.SaveWindowGeometry());
    // With nothing loaded, the first frame opens maximized, as it does for a manager that never
    // called LoadWindowGeometry.
    EXPECT_TRUE(manager.DocumentCreated(NewWindow(1))->windowState() & Qt::WindowMaximized);
}

// Keys of a frame: the document keys are swallowed while a command runs, ordinary without an
// active drawing, and typing goes to the main window, whose command line takes it.
TEST_F(WindowManagerTest, TopLevelFrameKeysWhileBusyWithoutADrawingAndTyping) {
    CFxDocumentWindowManager manager(&window, true);
    manager.SetCommandRunner(Recorder());
    QWidget* documentWindow = NewWindow(1);
    QWidget* frame = manager.DocumentCreated(documentWindow);
    KeyRecorder mainWindowKeys;
    window.installEventFilter(&mainWindowKeys);
    // Kept so that the active document can be taken away and put back later in the test.
    auto* active = static_cast<CFxDocumentImpl*>(services.documents.active);

    Busy(active);
    QKeyEvent closeKey(QEvent::KeyPress, Qt::Key_F4, Qt::ControlModifier);
    // Consumed although no command runs; otherwise Qt would go on to handle the key while the
    // drawing is busy.
    EXPECT_TRUE(manager.eventFilter(frame, &closeKey));
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(manager.eventFilter(frame, &tab));
    EXPECT_TRUE(commands.empty()) << "nothing runs during a command";
    // Ends the busy state, so the next results depend on the missing drawing alone.
    active->GetFxCommandContext()->PopCommandToken();

    services.documents.active = nullptr;
    // With no active document the same two events are left to Qt: they give no command and are not
    // passed to the main window either.
    EXPECT_FALSE(manager.eventFilter(frame, &closeKey));
    EXPECT_FALSE(manager.eventFilter(frame, &tab));
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(mainWindowKeys.keys.empty());

    services.documents.active = active;
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_L, Qt::NoModifier, "l");
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QKeyEvent typedRelease(QEvent::KeyRelease, Qt::Key_L, Qt::NoModifier, "l");
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    // True means that the press was handed on to the main window, so the frame must not handle it
    // a second time.
    EXPECT_TRUE(manager.eventFilter(frame, &typed));
    EXPECT_TRUE(manager.eventFilter(frame, &up));
    EXPECT_FALSE(manager.eventFilter(frame, &typedRelease));
    // A modifier pressed alone is not typing and stays with the frame, so only L and Up are
    // recorded.
    EXPECT_FALSE(manager.eventFilter(frame, &shift));
    EXPECT_EQ(mainWindowKeys.keys, (std::vector<int>{Qt::Key_L, Qt::Key_Up}));
    EXPECT_FALSE(manager.eventFilter(&window, &typed)) << "only the document frames are watched";
    window.removeEventFilter(&mainWindowKeys);
}

// One list of open documents with the numbers expected on either side of the active one; 0 stands
// for no document to go to.
struct AdjacentCase {
    const char* name;
    std::vector<std::uint16_t> numbers;
    int active; // index into numbers, -1 for a document the manager does not list
    std::uint16_t forward;
    std::uint16_t backward;
};

TEST_F(WindowManagerTest, AdjacentDocumentFollowsTheManagersOrderAndWraps) {
    // Neighbours follow list order, not the size of the numbers: in {4, 7, 5} with 7 active,
    // forward gives 5 and backward 4. Sorted by number, 7 would come last and forward would wrap
    // to 4.
    const AdjacentCase cases[] = {
        {"last goes to first", {1, 2, 3}, 2, 1, 2},
        {"first goes back to last", {1, 2, 3}, 0, 2, 3},
        {"middle", {4, 7, 5}, 1, 5, 4},
        {"single", {5}, 0, 5, 5},
        {"active not listed", {1, 2, 3}, -1, 0, 3},
        {"no documents", {}, -1, 0, 0},
    };
    for (const AdjacentCase& c : cases) {
        // The fixture lives through all the cases, so documents left from one would be counted in
        // the next.
        services.documents.documents.clear();
        services.documents.active = nullptr;
        for (std::size_t i = 0; i < c.numbers.size(); ++i)
            AddDocument(c.numbers[i], int(i) == c.active);
        // Makes a document active without listing it, so these cases test an unknown active
        // document and not a null one.
        if (c.active < 0)
            services.documents.active = NewDocument();
        EXPECT_EQ(CFxDocumentWindowManager::GetAdjacentDocumentNumber(true), c.forward) << c.name;
        EXPECT_EQ(CFxDocumentWindowManager::GetAdjacentDocumentNumber(false), c.backward) << c.name;
    }
}

} // namespace
