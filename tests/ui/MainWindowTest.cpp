// The main window frame: its palettes, the option toolbar's two placements, the status bar in
// both modes, the UI manager's part in adding palettes, key forwarding, the close request and
// the power broadcast.
#include "CFxCommandLine.h"
#include "FxTestProfile.h"
#include "CFxCommandWindow.h"
#include "CFxDockWidgetMac.h"
#include "CFxDockWidgetWin.h"
#include "CFxMainWindowImpl.h"
#include "CFxMatrixToolbar.h"
#include "CFxMenuBarImpl.h"
#include "CFxOptionToolBar.h"
#include "CFxOutputWindow.h"
#include "CFxPreferencesImpl.h"
#include "CFxProfileManager.h"
#include "CFxStatusBarImpl.h"
#include "CFxTestEventPlayer.h"
#include "DocumentFixture.h"
#include "FakeSystemServices.h"
#include "FxFakeDocumentManager.h"
#include "FxMainWindowHooks.h"
#include "FxNativeWindow.h"
#include "FxWaitFor.h"
#include "FxWinTypes.h"
#include "ShellTestSupport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QMenuBar>
#include <QWindow>

#include <memory>

namespace {

using FrameProfile = FxTestProfile;

// Answers the requests that the window code makes to the system services from plain fields, so a
// test steers the window by writing a field: the open drawings, the preferences, the quitting
// flag. The getters hand out pointers to members, so the object has to outlive a window that asks
// for them.
class FrameServices : public FakeSystemServices {
public:
    CFxMainFrame* GetMainFrame() override { return frame; }
    CFxDocumentManager* GetDocumentManager() override { return &documents; }
    CFxProfileManager* GetProfileManager() override { return &profile; }
    // Records the box instead of opening a modal one, which would block the test. Text and flags
    // are joined by a blank, so the text "Object name is empty for Layers Docking Widget" with
    // flags 48 is stored with " 48" at its end; the second string is dropped.
    int MessageBox(const CFxString& text, const CFxString&, int flags) override {
        boxes.push_back(text.toUtf8() + " " + std::to_string(flags));
        return 1;
    }
    bool IsQuitting() override { return quitting; }

    // Not owned. It stays null until MakeWindow stores the finished window, so GetMainFrame
    // answers null while a test's first window is being constructed.
    CFxMainFrame* frame = nullptr;
    FxFakeDocumentManager documents;
    FrameProfile profile;
    std::vector<std::string> boxes;
    // Decides a close request: with false the window stays open and runs its exit command, with
    // true it closes.
    bool quitting = false;
};

// Exposes the native-event entry, as the window system calls it.
class PowerWindow : public CFxMainWindowImpl {
public:
    // Returns the answer of nativeEvent, where false lets Qt go on handling the message. The
    // subclass is needed because nativeEvent is protected; the value written to result is dropped.
    bool Deliver(MSG& message) {
        long result = 0;
        return nativeEvent(FxNativeWindow::NativeEventType(), &message, &result);
    }
};

// Installs the services before a window exists, builds the window on demand and records the
// commands it runs. Tests that need a certain preference during construction set it first and call
// MakeWindow afterwards.
class MainWindowTest : public DocumentTest {
protected:
    // The services go in here, ahead of the test body, because the window reads its preferences
    // while it is built: the option toolbar mode and the top-level mode already show in the
    // finished window.
    void SetUp() override {
        DocumentTest::SetUp();
        SetFxSystemServices(&services);
    }
    // The window goes first, while the services and hooks it may call are still in place. The
    // hooks are global and can hold lambdas that refer to a test's local variables, so they are
    // put back to the default for the next test.
    void TearDown() override {
        window.reset();
        GetFxMainWindowHooks() = FxMainWindowHooks();
        SetFxSystemServices(nullptr);
        DocumentTest::TearDown();
    }
    // Can be called repeatedly in one test, as the option toolbar test does. The new window is
    // built before the previous one is destroyed, and references from an earlier call end there.
    CFxMainWindowImpl& MakeWindow() {
        window = std::make_unique<CFxMainWindowImpl>();
        services.frame = window.get();
        // Commands are written down as text and not run, so a close request leaves "CAN|CAN|_EXIT"
        // in the list and has no further effect.
        window->SetCommandRunner(
            [this](bool, CFxDocument*, OdResBufPtr chain) { commands.push_back(DescribeChain(chain)); });
        return *window;
    }
    // The test aid's lines in a file of the folder; its path.
    static QString WriteEvents(const QTemporaryDir& folder, const QByteArray& lines) {
        // The local file object closes, and so flushes, when the function returns; the player can
        // then read the complete lines by the returned path.
        QFile events(folder.filePath("events.txt"));
        // EXPECT and not ASSERT, since a fatal assertion needs a function that returns void and
        // this one returns the path.
        EXPECT_TRUE(events.open(QIODevice::WriteOnly));
        events.write(lines);
        return events.fileName();
    }
    // The main window shown with an active drawing, ready for typed keys.
    CFxMainWindowImpl& ShowWindowWithDrawing() {
        // The order matters: ShowActiveDocument reaches the command window through the window
        // member, which MakeWindow fills.
        CFxMainWindowImpl& frame = MakeWindow();
        frame.show();
        ShowActiveDocument();
        return frame;
    }
    // An active drawing, shown by the command window: without one its line takes no keys.
    void ShowActiveDocument() {
        CFxDocumentImpl* document = NewDocument();
        services.documents.documents.push_back(document);
        // The drawing has to be both in the list and active: the list tells the frame that
        // drawings are open, the active pointer tells the command window which one to show.
        services.documents.active = document;
        window->GetCommandWindowWidget()->ShowCurrentDocument();
        window->GetCommandWindowWidget()->SetPrompt(CFxString(), document);
    }
    // Gives "name#index" in the order of GetDockWidgets, for example "CommandWindow#1". The index
    // is read from a dynamic property; a missing property would read as 0, so the palettes after
    // the first are the ones that prove the numbering.
    std::vector<std::string> PaletteNames() const {
        std::vector<std::string> names;
        for (CFxDockWidgetImpl* palette : window->GetDockWidgets())
            names.push_back(palette->GetName().toUtf8() + "#" +
                            std::to_string(palette->GetWidget()->property("index").toInt()));
        return names;
    }
    // This is the same object that the services hand to the window. A value set before MakeWindow
    // steers the construction, one set later goes through the live setters.
    CFxPreferencesImpl& Preferences() { return services.profile.preferences; }

    // Declared before the window, so that the reverse order of destruction would also take the
    // window down first.
    FrameServices services;
    std::unique_ptr<CFxMainWindowImpl> window;
    std::vector<std::string> commands;
};

// First checks what the constructor builds, then the two outcomes of AddDockWidget: a known object
// name gives the existing palette back with new title, content and areas, and an unknown one
// creates a palette with the next index.
TEST_F(MainWindowTest, PalettesCountInCreationOrderAndAreReusedByName) {
    CFxMainWindowImpl& frame = MakeWindow();
    EXPECT_EQ(frame.objectName(), "MainWindow");
    EXPECT_EQ(frame.windowTitle(), QCoreApplication::applicationName());
    // Four palettes belong to the default preferences. The mode that puts the option toolbar in a
    // floating dock leaves three, and the numbers would then move up.
    EXPECT_EQ(PaletteNames(), (std::vector<std::string>{"PropertyWindow#0", "CommandWindow#1",
                                                        "OptionToolBar#2", "MatrixToolbarWindow#3"}));
    // QMainWindow creates an empty bar when statusBar() or menuBar() finds none, so a null check
    // would prove nothing; the bars are compared with the frame's own objects.
    EXPECT_EQ(frame.statusBar(), frame.GetStatusBar());
    EXPECT_EQ(frame.menuBar(), qobject_cast<QMenuBar*>(frame.findChild<CFxMenuBarImpl*>()));
    EXPECT_EQ(frame.GetCommandLine(), frame.GetCommandWindowWidget()->GetCommandLine());
    ASSERT_NE(frame.GetMdiArea(), nullptr);
    EXPECT_EQ(frame.centralWidget(), static_cast<QWidget*>(frame.GetMdiArea()));

    auto* replacement = new QLabel;
    // Looked up before the call, so that the comparison of pointers shows a reuse and not a second
    // palette with the same name.
    QWidget* properties = frame.findChild<CFxDockWidgetWin*>("PropertyWindow");
    // The fifth argument, the object name, is the key for the reuse; the fourth is just the title,
    // which changes here from the old one to "Renamed".
    QWidget* reused = frame.AddDockWidget(replacement, Qt::LeftDockWidgetArea, Qt::LeftDockWidgetArea,
                                          CFxString(u"Renamed"), CFxString(u"PropertyWindow"), -1, -1, -1, -1,
                                          -1, -1, false);
    EXPECT_EQ(reused, properties);
    EXPECT_EQ(reused->windowTitle(), "Renamed");
    EXPECT_EQ(static_cast<QDockWidget*>(reused)->widget(), replacement);
    EXPECT_EQ(static_cast<QDockWidget*>(reused)->allowedAreas(), Qt::LeftDockWidgetArea);
    EXPECT_EQ(frame.GetDockWidgets().size(), 4u);

    QWidget* added =
        frame.AddDockWidget(new QLabel, Qt::LeftDockWidgetArea, Qt::LeftDockWidgetArea, CFxString(u"Tools"),
                            CFxString(u"ToolPalette"), -1, -1, -1, -1, -1, -1, false);
    // The four palettes of the constructor hold 0 to 3, and the reuse above took no number, so the
    // next new palette gets 4.
    EXPECT_EQ(added->property("index").toInt(), 4);
    EXPECT_EQ(frame.GetDockWidgetArea(frame.CastToDockWidget(added)), int(Qt::LeftDockWidgetArea));
}

// Follows the connection in both directions: the frame shows and hides the palette around the
// matrix, and the palette's tabified signal changes the view of the matrix.
TEST_F(MainWindowTest, TheToolMatrixLivesInItsPaletteOnTheLeft) {
    CFxMainWindowImpl& frame = MakeWindow();
    CFxMatrixToolbar* matrix = frame.GetMatrixToolbar();
    ASSERT_NE(matrix, nullptr);
    EXPECT_TRUE(matrix->IsDisabledOnCommand());
    auto* palette = frame.findChild<CFxDockWidgetWin*>("MatrixToolbarWindow");
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->windowTitle(), "Tool Matrix");
    EXPECT_EQ(palette->widget(), matrix);
    EXPECT_EQ(frame.GetDockWidgetArea(frame.CastToDockWidget(palette)), int(Qt::LeftDockWidgetArea));
    frame.show();
    // The call names the matrix but acts on the palette that holds it, hence the check on the
    // palette's own hidden flag.
    frame.ShowMatrixToolbar(false);
    EXPECT_TRUE(palette->isHidden());
    frame.ShowMatrixToolbar(true);
    EXPECT_FALSE(palette->isHidden());
    // The palette's tabbed state reaches the matrix.
    matrix->toggleSmallView();
    emit palette->tabified(true);
    // The small view was switched on just before the signal, so its loss here is the effect of the
    // signal: a tabbed palette shows the extended view.
    EXPECT_TRUE(matrix->IsTabified());
    EXPECT_FALSE(matrix->IsSmallView());
}

// Mode 1 gives the floating dock, modes 0 and 2 the palette at the top. The two are exclusive, so
// the test checks that one exists exactly where the other is missing.
TEST_F(MainWindowTest, TheOptionToolbarModeChoosesAFloatingDockOrATopPalette) {
    const struct {
        int mode;
        bool floatingDock;
    } cases[] = {{1, true}, {0, false}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Has to come before MakeWindow, as the choice is made while the window is built; a new
        // window is made for each mode.
        Preferences().GetDisplayPreferences()->SetOptionsToolbarMode(c.mode);
        CFxMainWindowImpl& frame = MakeWindow();
        auto* dock = frame.findChild<QDockWidget*>("OptionsWidget");
        QWidget* palette = frame.findChild<CFxDockWidgetWin*>("OptionToolBar");
        EXPECT_EQ(dock != nullptr, c.floatingDock);
        EXPECT_EQ(palette == nullptr, c.floatingDock);
        if (dock) {
            EXPECT_EQ(dock->widget(), frame.GetOptionToolBar());
            // The dock starts hidden and floating, cannot be docked anywhere and has no close
            // button. It is a plain QDockWidget outside the list of palettes, which therefore
            // counts 3 and not 4.
            EXPECT_TRUE(dock->isHidden());
            EXPECT_TRUE(dock->isFloating());
            EXPECT_FALSE(dock->features().testFlag(QDockWidget::DockWidgetClosable));
            EXPECT_EQ(dock->allowedAreas(), Qt::NoDockWidgetArea);
            EXPECT_EQ(frame.GetDockWidgets().size(), 3u);
        } else {
            ASSERT_NE(palette, nullptr);
            EXPECT_EQ(frame.GetDockWidgetArea(frame.CastToDockWidget(palette)), int(Qt::TopDockWidgetArea));
            // In a palette the toolbar is an ordinary child and does not count as standalone.
            EXPECT_EQ(frame.GetOptionToolBar()->parentWidget(), palette);
            EXPECT_FALSE(frame.GetOptionToolBar()->IsStandalone());
        }
    }
}

// Top-level mode has no MDI area, and the command palette is a CFxDockWidgetMac that carries the
// status bar. Names and indices of the palettes stay as in the other mode, so code that looks them
// up by name works in both.
TEST_F(MainWindowTest, TopLevelModePutsTheStatusBarUnderTheCommandPalette) {
    Preferences().GetSystemPreferences()->SetTopLevelMode(true);
    CFxMainWindowImpl& frame = MakeWindow();
    EXPECT_EQ(frame.GetMdiArea(), nullptr);
    auto* palette = frame.findChild<CFxDockWidgetMac*>("CommandWindow");
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->statusBar(), frame.GetStatusBar());
    // The minimum leaves 20 pixels above the status bar: with a bar 22 pixels high it would be 42.
    EXPECT_EQ(palette->minimumHeight(), 20 + frame.GetStatusBar()->height());
    EXPECT_EQ(palette->minimumWidth(), 344);
    // Qt::Tool consists of several bits, and testFlag answers true only if they are all set, so
    // another window type that shares one of them does not pass.
    EXPECT_TRUE(palette->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(PaletteNames(), (std::vector<std::string>{"PropertyWindow#0", "CommandWindow#1",
                                                        "OptionToolBar#2", "MatrixToolbarWindow#3"}));
    // findChild answers null when the frame holds no CFxDockWidgetWin, and the cast has to pass
    // that null through.
    EXPECT_EQ(frame.CastToDockWidget(frame.findChild<CFxDockWidgetWin*>()), nullptr);
}

TEST_F(MainWindowTest, ARestoredPaletteKeepsItsStateAndOthersGetTheDefaults) {
    // Answers true for the one name "Restored". The palettes that the constructor adds are thus
    // treated as not restored, like "Fresh" below.
    GetFxMainWindowHooks().restoreDockWidget = [](CFxDockWidgetImpl* palette) {
        return palette->GetName() == CFxString(u"Restored");
    };
    CFxMainWindowImpl& frame = MakeWindow();
    for (const char16_t* name : {u"Restored", u"Fresh"}) {
        const bool restored = CFxString(name) == CFxString(u"Restored");
        SCOPED_TRACE(restored);
        QWidget* palette =
            frame.AddDockWidget(new QLabel, Qt::LeftDockWidgetArea, Qt::LeftDockWidgetArea, CFxString(name),
                                CFxString(name), -1, -1, -1, -1, 300, 200, true);
        // A palette without a restored state is marked to be shown later. A restored one is not
        // marked, because its visibility is part of the state that came back.
        EXPECT_EQ(frame.CastToDockWidget(palette)->IsShowPending(), !restored);
        // One comparison serves both cases: "Fresh" must have the forced minimum of 300 x 200 and
        // "Restored" must not have it.
        EXPECT_EQ(palette->minimumSize() == QSize(300, 200), !restored);
    }
    // The forced size holds until the posted event gives the palette its limits back.
    QCoreApplication::sendPostedEvents();
    // A minimum of 0 x 0 is what Qt uses for a widget without a limit, so the user can make the
    // palette smaller again.
    EXPECT_EQ(frame.findChild<QWidget*>("Fresh")->minimumSize(), QSize(0, 0));
    // The window is ready once shown; a palette shows only over a shown main window.
    frame.show();
    // Being ready releases the pending shows: "Fresh" appears, while "Restored" had none pending
    // and remains hidden.
    frame.SetUIReady(true);
    EXPECT_FALSE(frame.findChild<QWidget*>("Fresh")->isHidden());
    EXPECT_TRUE(frame.findChild<QWidget*>("Restored")->isHidden());
}

TEST_F(MainWindowTest, AddingAPaletteWithDrawingsOpenKeepsTheFrameGeometry) {
    QByteArray saved;
    int saves = 0;
    // Saving and restoring share one byte array, so the restore gives back exactly what the frame
    // had before the palette came. The counter shows when the frame asks for a save.
    GetFxMainWindowHooks().saveMainWindowGeometry = [&](QMainWindow* w) {
        saved = w->saveGeometry();
        ++saves;
    };
    GetFxMainWindowHooks().restoreMainWindowGeometry = [&](QMainWindow* w) { w->restoreGeometry(saved); };
    CFxMainWindowImpl& frame = MakeWindow();
    frame.setGeometry(40, 50, 700, 500);
    frame.show();
    // The constructor has added its palettes by now, yet no save was asked for, since no drawing
    // was open.
    EXPECT_EQ(saves, 0);
    // An entry in the list of drawings is the condition for keeping the geometry; the document
    // need not be active.
    services.documents.documents.push_back(NewDocument());
    const QRect before = frame.geometry();
    // The requested width of 400 is large against the frame's 700, so the docked palette could
    // push the frame to another size if the geometry were not restored.
    frame.AddDockWidget(new QLabel, Qt::LeftDockWidgetArea, Qt::LeftDockWidgetArea, CFxString(u"Wide"),
                        CFxString(u"Wide"), 400, 100, -1, -1, -1, -1, false);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(frame.geometry(), before);
}

// Goes through an empty name, a null content and wrong arguments to the removal. The number of
// palettes tells after each step whether the frame changed: 4, then 5 for the unnamed palette, and
// 4 again at the end.
TEST_F(MainWindowTest, BadPaletteRequestsAreReportedAndChangeNothing) {
    CFxMainWindowImpl& frame = MakeWindow();
    // An empty object name is reported but not refused: the palette is still created and returned.
    QWidget* unnamed = frame.AddDockWidget(new QLabel, Qt::LeftDockWidgetArea, Qt::LeftDockWidgetArea,
                                           CFxString(u"Layers"), CFxString(), -1, -1, -1, -1, -1, -1, false);
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(services.boxes,
              (std::vector<std::string>{"Object name is empty for Layers Docking Widget 48"}));
    EXPECT_EQ(frame.GetDockWidgets().size(), 5u);

    // Without a content widget there is no palette to make; the answer is null and the list keeps
    // its 5 entries.
    EXPECT_EQ(frame.AddDockWidget(nullptr, Qt::LeftDockWidgetArea, Qt::LeftDockWidgetArea, CFxString(u"None"),
                                  CFxString(u"None"), -1, -1, -1, -1, -1, -1, false),
              nullptr);
    EXPECT_EQ(frame.GetDockWidgets().size(), 5u);

    QLabel foreign;
    EXPECT_FALSE(frame.RemoveDockWidget(&foreign));
    // The command window is the content of a palette and not the palette itself, so it is refused
    // like the foreign label.
    EXPECT_FALSE(frame.RemoveDockWidget(frame.GetCommandWindowWidget()));
    // The removal takes the palette's parent away, and with it the owner that would delete it.
    // From then on this pointer owns it.
    std::unique_ptr<QWidget> removed(unnamed);
    EXPECT_TRUE(frame.RemoveDockWidget(unnamed));
    EXPECT_EQ(unnamed->parent(), nullptr);
    // The removed palette has let go of its content but is still a palette, so the cast keeps
    // working on it.
    EXPECT_EQ(frame.CastToDockWidget(unnamed)->GetContentWidget(), nullptr);
    EXPECT_EQ(frame.GetDockWidgets().size(), 4u);
}

// Sends the keys to the frame itself, as happens when no child has taken them, and reads the
// result in the command line. The disabled line comes first, then typed keys, then posted text.
TEST_F(MainWindowTest, KeysNoChildTakesGoToTheCommandLine) {
    CFxMainWindowImpl& frame = MakeWindow();
    frame.show();
    // Before the first drawing is shown the disabled line takes nothing, and the key does not
    // come back.
    QKeyEvent early(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, QStringLiteral("z"));
    QCoreApplication::sendEvent(&frame, &early);
    EXPECT_EQ(frame.GetCommandLine()->toPlainText(), QString());
    ShowActiveDocument();
    // The cases build on each other: "a" gives "a", F5 has no text and leaves "a", and "b" then
    // gives "ab". Changing their order changes the expected lines.
    const struct {
        int key;
        const char* text;
        const char* line;
    } cases[] = {{Qt::Key_A, "a", "a"}, {Qt::Key_F5, "", "a"}, {Qt::Key_B, "b", "ab"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, QString::fromLatin1(c.text));
        QCoreApplication::sendEvent(&frame, &press);
        EXPECT_EQ(frame.GetCommandLine()->toPlainText(), QString::fromLatin1(c.line));
    }
    EXPECT_EQ(frame.GetCommandLineText(), CFxString(u"ab"));
    // Text posted to the line arrives as a key without a code, inserted as if typed.
    frame.PostCommandLineText(CFxString(u"cd"));
    // The text waits in the event queue, so the line changes when the posted events are delivered
    // and not in the call before.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(frame.GetCommandLine()->toPlainText(), "abcd");
}

// Colours are stored as 0x00BBGGRR: red in the lowest byte, blue in the third.
TEST_F(MainWindowTest, CommandWindowFontAndColoursComeFromTheDisplayPreferences) {
    CFxMainWindowImpl& frame = MakeWindow();
    CFxPreferencesDisplay* display = Preferences().GetDisplayPreferences();
    // 16711680 is 0xFF0000: the third byte is 255 and the two lower ones are 0, which is pure
    // blue, QColor(0, 0, 255). The 255 of the text colour fills the lowest byte and is pure red.
    display->SetTextWinBackgrndColor(16711680);
    display->SetTextWinTextColor(255);
    display->SetTextFont(CFxString(u"Courier"));
    display->SetTextFontSize(13);
    // The setters apply a changed value at once.
    CFxCommandWindow* window = frame.GetCommandWindowWidget();
    EXPECT_EQ(window->GetOutputWindow()->palette().color(QPalette::Base), QColor(0, 0, 255));
    EXPECT_EQ(window->GetCommandLine()->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(window->GetOutputWindow()->font().pointSize(), 13);
    EXPECT_EQ(window->font().family(), "Courier");
}

// A close request is turned into a command: the window refuses to close and runs its exit chain,
// and it accepts when the services say that the program is quitting.
TEST_F(MainWindowTest, CloseRunsExitAndClosesOnlyWhenQuitting) {
    CFxMainWindowImpl& frame = MakeWindow();
    frame.show();
    // QWidget::close answers false when the close event was ignored, so this and the visibility
    // below show the same refusal.
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(commands, (std::vector<std::string>{"CAN|CAN|_EXIT"}));

    services.quitting = true;
    EXPECT_TRUE(frame.close());
    EXPECT_FALSE(frame.isVisible());
    // Still the one command from the first attempt: running the exit chain again while quitting
    // would start a second exit.
    EXPECT_EQ(commands.size(), 1u);
}

// The window is built directly and not by MakeWindow, so the services have no frame and no command
// runner is set; the power messages need neither.
TEST_F(MainWindowTest, PowerBroadcastsBecomeSuspendAndResume) {
    PowerWindow frame;
    // Both resume codes lead to the same signal. The last two rows show that the event code and
    // the message number both have to match: an unhandled code gives nothing, nor does the suspend
    // code in another message.
    const struct {
        UINT message;
        WPARAM event;
        int suspends;
        int resumes;
    } cases[] = {
        {WM_POWERBROADCAST, PBT_APMSUSPEND, 1, 0},
        {WM_POWERBROADCAST, PBT_APMRESUMECRITICAL, 0, 1},
        {WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 0, 1},
        {WM_POWERBROADCAST, 10, 0, 0},
        {WM_COPYDATA, PBT_APMSUSPEND, 0, 0},
    };
    int suspends = 0;
    int resumes = 0;
    // Sender and counter live in one thread, so the signal calls the lambda directly and the
    // counters are up to date when Deliver returns.
    QObject::connect(&frame, &CFxMainWindowImpl::suspendOS, [&] { ++suspends; });
    QObject::connect(&frame, &CFxMainWindowImpl::resumeOS, [&] { ++resumes; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        suspends = resumes = 0;
        MSG message;
        message.message = c.message;
        message.wParam = c.event;
        // Signals are sent on the side; the message is not claimed, and Qt continues with it in
        // each case.
        EXPECT_FALSE(frame.Deliver(message));
        EXPECT_EQ(suspends, c.suspends);
        EXPECT_EQ(resumes, c.resumes);
    }
}

// The test aid plays each line from its own timer: a line that starts a nested wait does not stop
// the next lines, which reach the wait.
TEST_F(MainWindowTest, TheTestAidsLinesReachANestedWait) {
    // The file has two lines that play, "type a" and "type bc"; the comment and the empty line
    // give no text. The "a" starts a nested event loop inside the text change, and "bc" has to
    // arrive while that loop is still running.
    CFxMainWindowImpl& frame = ShowWindowWithDrawing();
    QTemporaryDir folder;
    const QString events = WriteEvents(folder, "# a comment\ntype a\n\ntype bc\n");

    CFxCommandLine* line = frame.GetCommandLine();
    QString seenInsideWait;
    // The outer handler also fires for the "b" and "c" that arrive during the wait. This flag
    // makes it return at once, so that no second loop is started inside the first.
    bool waited = false;
    QObject::connect(line, &QTextEdit::textChanged, [&] {
        if (waited || line->toPlainText() != "a")
            return;
        // The first typed key starts a wait, as a command asking for input does.
        waited = true;
        QEventLoop wait;
        // The loop is the context object of this connection, so the connection ends when the loop
        // goes out of scope at the end of the handler.
        QObject::connect(line, &QTextEdit::textChanged, &wait, [&] {
            if (line->toPlainText() == "abc")
                wait.quit();
        });
        // Ends the wait after 10 seconds if the text never gets complete. The handler would then
        // record a shorter text and the comparison at the end fails instead of the test hanging.
        QTimer::singleShot(10000, &wait, &QEventLoop::quit);
        wait.exec();
        seenInsideWait = line->toPlainText();
    });
    CFxTestEventPlayer player(&frame);
    player.Load(events);
    player.Start();
    // The text is stored after the nested loop has ended, so a non-empty value means that the wait
    // is over, whichever way it ended.
    FxWaitFor([&] { return !seenInsideWait.isEmpty(); });
    EXPECT_EQ(seenInsideWait, "abc");
}

// Records the key presses that reach an object, and whether they came from the window system.
class KeyRecorder : public QObject {
public:
    // Answers false so that the event travels on; a filter that swallowed it would stop the keys
    // before they reached the command line.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            presses.push_back({static_cast<QKeyEvent*>(event)->key(), event->spontaneous()});
        return false;
    }
    std::vector<std::pair<int, bool>> presses;
};

// The menu titles keep their place as the first drawing window comes, maximized with its icon at
// the bar's left, and as the last one goes: the first drawing's window comes during its open, when
// a person may be aiming at a title.
TEST_F(MainWindowTest, MenuTitlesKeepTheirPlaceAsDrawingWindowsComeAndGo) {
    CFxMainWindowImpl& frame = MakeWindow();
    QMenuBar* bar = frame.menuBar();
    // The menu's action stands for its title in the bar, and its rectangle is what the test
    // compares at three moments.
    const QAction* file = bar->addMenu(QStringLiteral("&File"))->menuAction();
    bar->addMenu(QStringLiteral("&Edit"));
    frame.show();
    // The bar's layout is measured once the window is exposed; a rectangle taken earlier might
    // still change for reasons unrelated to drawings.
    ASSERT_TRUE(FxWaitFor([&] { return frame.windowHandle() && frame.windowHandle()->isExposed(); }));
    const QRect alone = bar->actionGeometry(const_cast<QAction*>(file));
    // Guards the comparisons below, where two invalid rectangles would also be equal.
    ASSERT_TRUE(alone.isValid());

    // A drawing window has the program's icon.
    auto* drawing = frame.GetMdiArea()->addSubWindow(new QWidget);
    QPixmap icon(32, 32);
    icon.fill(Qt::red);
    drawing->setWindowIcon(QIcon(icon));
    drawing->showMaximized();
    // The drawing window's icon stands before the titles.
    ASSERT_TRUE(FxWaitFor([&] {
        // Qt puts the icon of a maximized subwindow into the menu bar as a corner widget of its
        // internal class QMdi::ControlLabel, which can be recognised here by its class name alone.
        const QWidget* left = bar->cornerWidget(Qt::TopLeftCorner);
        return left && left->isVisible() && drawing->isMaximized() &&
               qstrcmp(left->metaObject()->className(), "QMdi::ControlLabel") == 0;
    }));
    EXPECT_EQ(bar->actionGeometry(const_cast<QAction*>(file)), alone);

    delete drawing;
    ASSERT_TRUE(FxWaitFor([&] {
        // No corner widget at all is accepted, and so is one of another class; what counts is that
        // the drawing's icon is gone.
        const QWidget* left = bar->cornerWidget(Qt::TopLeftCorner);
        return !left || qstrcmp(left->metaObject()->className(), "QMdi::ControlLabel") != 0;
    }));
    EXPECT_EQ(bar->actionGeometry(const_cast<QAction*>(file)), alone);
}

// The test aid's keys enter through the window that has the keyboard, as the window system
// delivers them: a filter on the QWindow sees them as events of the window system, and Qt routes
// them on to the command line.
TEST_F(MainWindowTest, TheTestAidsKeysEnterThroughTheWindow) {
    CFxMainWindowImpl& frame = ShowWindowWithDrawing();
    QTemporaryDir folder;
    // Three key presses in total: "type ab" gives A and B, and the second line gives Escape. The
    // wait below counts up to this number.
    const QString events = WriteEvents(folder, "type ab\nkey Escape\n");
    KeyRecorder atWindow, atLine;
    // A widget has a QWindow only after its native window was created, which showing the frame has
    // done.
    ASSERT_NE(frame.windowHandle(), nullptr);
    frame.windowHandle()->installEventFilter(&atWindow);
    frame.GetCommandLine()->installEventFilter(&atLine);

    CFxTestEventPlayer player(&frame);
    player.Load(events);
    player.Start();
    // The aid plays once the window is on the screen, from timers of its own.
    FxWaitFor([&] { return atWindow.presses.size() >= 3; });
    // The second value of each pair is the spontaneous flag, so a key posted straight to a widget
    // would not match even with the right code.
    const std::vector<std::pair<int, bool>> expected = {
        {Qt::Key_A, true}, {Qt::Key_B, true}, {Qt::Key_Escape, true}};
    EXPECT_EQ(atWindow.presses, expected);
    // At the command line just the codes and their order are compared, to show that each key
    // arrived once.
    std::vector<int> keysAtLine;
    for (const auto& press : atLine.presses)
        keysAtLine.push_back(press.first);
    EXPECT_EQ(keysAtLine, (std::vector<int>{Qt::Key_A, Qt::Key_B, Qt::Key_Escape}));
}

} // namespace
