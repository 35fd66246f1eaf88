/*
 * Builds a shortcut object for one function key at a time, calls its handler directly and checks
 * what changed: drawing variables, host variables, printed echoes or recorded commands. No key
 * event is sent, so the tests cover the handler and not Qt's delivery of the key. The fixture
 * prepares a window with a status bar and a document with a drawing attached, and the fake
 * services collect what the handlers print or show. Cycling keys are checked from known start
 * values, toggles by pressing twice, and the last test takes away the frame, the document and the
 * database in turn.
 */
#include "CFxPredefinedShortcut.h"

#include "CFxUtils.h"
#include "ShellTestSupport.h"
#include "FxWholeGrab.h"

#include <functional>

namespace {

class PredefinedShortcutTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        bar = new CFxStatusBarImpl(&window);
        window.setStatusBar(bar);
        services.bar = bar;
        document = AddDocument(1, true);
        drawing = NewDrawing();
        document->AttachDatabase(drawing.get());
    }
    // Presses the key as its shortcut does.
    void Press(int key) {
        // The shortcut lives for one press, so anything that cycles between presses has to be kept
        // in the drawing or the host variables. The recorder puts the command text into commands
        // instead of running it.
        CFxPredefinedShortcut shortcut(key, &window);
        shortcut.SetCommandRunner(Recorder());
        shortcut.OnPredefinedShortcut();
    }

    CFxStatusBarImpl* bar = nullptr;
    CFxDocumentImpl* document = nullptr;
    // Keeps the drawing alive and readable for the tests even while its document is off the
    // manager's list.
    CFxDatabaseImplPtr drawing;
};

TEST_F(PredefinedShortcutTest, IsNamedAfterItsKeyInTheWindowContext) {
    // Qt numbers the function keys consecutively, so Key_F2 - Key_F1 + 1 gives 2 and the name
    // "F2".
    for (int key = Qt::Key_F2; key <= Qt::Key_F11; ++key) {
        CFxPredefinedShortcut shortcut(key, &window);
        EXPECT_EQ(shortcut.objectName(), QString("F%1").arg(key - Qt::Key_F1 + 1));
        EXPECT_EQ(shortcut.key(), QKeySequence(key));
        EXPECT_EQ(shortcut.context(), Qt::WindowShortcut);
        EXPECT_EQ(shortcut.GetKey(), key);
    }
}

TEST_F(PredefinedShortcutTest, F5CyclesTheIsometricPlanesAndNamesEach) {
    drawing->setSNAPISOPAIR(0);
    std::vector<short> planes;
    for (int i = 0; i < 3; ++i) {
        Press(Qt::Key_F5);
        planes.push_back(drawing->getSNAPISOPAIR());
    }
    // From 0 the presses give 1, 2 and then wrap to 0; the echoes below name the plane just
    // reached, so 0 is "Left".
    EXPECT_EQ(planes, (std::vector<short>{1, 2, 0}));
    EXPECT_EQ(services.printed,
              (std::vector<std::string>{"\n&lt;IsometricPlane Top&gt;\n", "\n&lt;IsometricPlane Right&gt;\n",
                                        "\n&lt;IsometricPlane Left&gt;\n"}));
}

TEST_F(PredefinedShortcutTest, F3WithoutSnapModesOpensTheSettingsElseTogglesTheRunningSnaps) {
    // With no snap mode set there is nothing to toggle, so F3 runs the settings command and leaves
    // OSMODE at 0.
    hostServices.setOSMODE(0);
    Press(Qt::Key_F3);
    EXPECT_EQ(commands, std::vector<std::string>{"macro ^P'_+DRAFTINGOPTIONS 0"});
    EXPECT_EQ(hostServices.getOSMODE(), 0);

    commands.clear();
    // The bit that F3 sets to suppress the snaps. It is added to the modes, so 1 becomes 1 |
    // suppressed and the second press brings back exactly 1.
    const short suppressed = short(CFxUtils::ConvertToOSMODE(15));
    hostServices.setOSMODE(1);
    Press(Qt::Key_F3);
    EXPECT_EQ(hostServices.getOSMODE(), 1 | suppressed);
    Press(Qt::Key_F3);
    EXPECT_EQ(hostServices.getOSMODE(), 1);
    EXPECT_TRUE(commands.empty());
    // The echoes were not cleared with the commands, so this also proves that the settings branch
    // printed nothing.
    EXPECT_EQ(services.printed,
              (std::vector<std::string>{"\n&lt;ESnaps Off&gt;\n", "\n&lt;ESnaps On&gt;\n"}));
}

// Pressing the key at from[i] must lead to to[i]; both lists need the same length because one
// index walks them.
struct CycleCase {
    const char* name;
    int key;
    std::function<void(short)> set;
    std::function<short()> get;
    std::vector<short> from;
    std::vector<short> to;
};

// F4 swaps TABMODE 0 and 1, F6 walks COORDS 0, 1, 2 (the values their range rules allow).
TEST_F(PredefinedShortcutTest, F4AndF6CycleTheirVariables) {
    CFxHostAppServicesImpl& h = hostServices;
    const CycleCase cases[] = {
        {"TABMODE",
         Qt::Key_F4,
         [&](short v) { h.setTABMODE(v); },
         [&] { return h.getTABMODE(); },
         {0, 1},
         {1, 0}},
        {"COORDS",
         Qt::Key_F6,
         [&](short v) { h.setCOORDS(v); },
         [&] { return h.getCOORDS(); },
         {0, 1, 2},
         {1, 2, 0}},
    };
    for (const CycleCase& c : cases) {
        for (std::size_t i = 0; i < c.from.size(); ++i) {
            // Every start value is set afresh, so one wrong step does not spoil the next; the
            // assertion confirms that the variable accepted it.
            c.set(c.from[i]);
            ASSERT_EQ(c.get(), c.from[i]) << c.name;
            Press(c.key);
            EXPECT_EQ(c.get(), c.to[i]) << c.name << " from " << c.from[i];
        }
    }
}

struct ButtonCase {
    const char* name;
    int key;
    std::function<bool()> state;
    const char* echoOn;
};

// F7 to F11 press the status-bar toggles with the new state; pressing again turns them back.
TEST_F(PredefinedShortcutTest, F7ToF11ReachTheStatusBarToggles) {
    CFxHostAppServicesImpl& h = hostServices;
    CFxDatabase* db = drawing.get();
    // Polar is bit 8 and tracking bit 16 of this one variable; both must start off.
    h.setDYNASNAP(0);
    const ButtonCase cases[] = {
        {"grid", Qt::Key_F7, [&] { return db->getGRIDMODE(); }, "\n&lt;Grid On&gt;\n"},
        {"ortho", Qt::Key_F8, [&] { return db->getORTHOMODE(); }, "\n&lt;Ortho On&gt;\n"},
        {"snap", Qt::Key_F9, [&] { return db->getSNAPMODE(); }, "\n&lt;Snap On&gt;\n"},
        {"polar", Qt::Key_F10, [&] { return (h.getDYNASNAP() & 8) != 0; }, "\n&lt;Polar On&gt;\n"},
        {"tracking", Qt::Key_F11, [&] { return (h.getDYNASNAP() & 16) != 0; }, "\n&lt;ETrack On&gt;\n"},
    };
    for (const ButtonCase& c : cases) {
        // Cleared per row so that front() is the echo of this row's first press.
        services.printed.clear();
        ASSERT_FALSE(c.state()) << c.name;
        Press(c.key);
        EXPECT_TRUE(c.state()) << c.name;
        ASSERT_FALSE(services.printed.empty()) << c.name;
        EXPECT_EQ(services.printed.front(), c.echoOn) << c.name;
        Press(c.key);
        EXPECT_FALSE(c.state()) << c.name;
    }
}

// After a handled key the drawing view is refreshed; a key that runs a command leaves it to that.
TEST_F(PredefinedShortcutTest, TheDrawingViewIsRefreshedAfterAToggleOnly) {
    auto* documentWindow = static_cast<CFxDocumentWindow*>(document->GetDocumentWindow());
    documentWindow->resize(200, 100);
    CFxOverallWindow* view = documentWindow->GetOverallWindow();
    // The first grab uses up any paint still due, so the difference counts just the scene paints
    // caused by the key.
    auto paintsAfter = [&](int key) {
        FxGrabWhole(documentWindow);
        const int before = view->GetScenePaintCount();
        Press(key);
        FxGrabWhole(documentWindow);
        return view->GetScenePaintCount() - before;
    };
    EXPECT_EQ(paintsAfter(Qt::Key_F4), 1);
    hostServices.setOSMODE(0);
    EXPECT_EQ(paintsAfter(Qt::Key_F3), 0);
}

TEST_F(PredefinedShortcutTest, F2ShowsTheTextWindowOrHidesItWhenItHasTheFocus) {
    Press(Qt::Key_F2);
    services.textWindowFocused = true;
    Press(Qt::Key_F2);
    EXPECT_EQ(services.textWindowShown, (std::vector<bool>{true, false}));
}

// No drawing, a document without a database, or no main frame for the toggles: nothing changes.
TEST_F(PredefinedShortcutTest, KeysDoNothingWithoutADrawing) {
    services.hasFrame = false;
    Press(Qt::Key_F7);
    EXPECT_FALSE(drawing->getGRIDMODE()) << "the grid toggles through the status bar only";
    services.hasFrame = true;

    drawing->setSNAPISOPAIR(0);
    services.documents.documents.clear();
    Press(Qt::Key_F5);
    services.documents.documents.push_back(document);
    // This document gets no database, which is the second case; the emptied list above was the
    // first.
    services.documents.active = AddDocument(2, true);
    Press(Qt::Key_F5);
    Press(Qt::Key_F2);
    // Two presses that worked would have left 2, so an unchanged 0 cannot come from wrapping
    // round.
    EXPECT_EQ(drawing->getSNAPISOPAIR(), 0);
    EXPECT_TRUE(services.printed.empty());
    EXPECT_TRUE(services.textWindowShown.empty());
}

} // namespace
