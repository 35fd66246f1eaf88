#include "CFxDocumentWindowManager.h"
#include "CFxWorkspaceImpl.h"

#include "ShellTestSupport.h"

#include <QKeyEvent>
#include <QMdiSubWindow>

namespace {

class WindowManagerTest : public ShellTest {
protected:
    void TearDown() override {
        CFxDocumentWindowManager::SetShortcutInstaller(nullptr);
        ShellTest::TearDown();
    }
    QWidget* NewWindow(std::uint16_t number) { return AddDocument(number, true)->GetDocumentWindow(); }
};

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
    manager.GetWorkspace()->resize(1000, 600);
    std::vector<QPoint> places;
    for (std::uint16_t n = 1; n <= 7; ++n) {
        QWidget* documentWindow = NewWindow(n);
        QWidget* frame = manager.DocumentCreated(documentWindow);
        ASSERT_NE(qobject_cast<QMdiSubWindow*>(frame), nullptr);
        EXPECT_EQ(documentWindow->parentWidget(), frame);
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
    QObject::connect(&manager, &CFxDocumentWindowManager::subWindowActivated,
                     [&](QWidget* w) { activated.push_back(w); });
    manager.ActivateWindow(first);
    ASSERT_FALSE(activated.empty());
    EXPECT_EQ(activated.back(), first);
    EXPECT_EQ(manager.GetActiveWindow(), first->parentWidget());

    manager.DocumentToBeDestroyed(second);
    EXPECT_EQ(second->parentWidget(), nullptr);
    EXPECT_EQ(manager.GetWorkspace()->subWindowList().size(), 1);
}

TEST_F(WindowManagerTest, TopLevelFramesAreWindowsOfTheirOwnWithTheShortcuts) {
    std::vector<QWidget*> installedOn;
    CFxDocumentWindowManager::SetShortcutInstaller([&](QWidget* frame) { installedOn.push_back(frame); });
    CFxDocumentWindowManager manager(&window, true);
    QWidget* documentWindow = NewWindow(1);
    auto* frame = qobject_cast<QMainWindow*>(manager.DocumentCreated(documentWindow));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isWindow());
    EXPECT_EQ(frame->centralWidget(), documentWindow);
    EXPECT_FALSE(frame->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_EQ(installedOn, std::vector<QWidget*>{frame});
    EXPECT_TRUE(frame->windowState() & Qt::WindowMaximized) << "the first frame opens maximized";

    manager.ActivateWindow(documentWindow);
    EXPECT_EQ(manager.GetActiveWindow(), frame);
    manager.DocumentToBeDestroyed(documentWindow);
    EXPECT_EQ(documentWindow->parentWidget(), nullptr);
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
    static_cast<CFxDocumentWindow*>(second)->SetCommandRunner(Recorder());
    manager.ActivateWindow(second);
    EXPECT_TRUE(manager.IsDocumentWindow(firstFrame));
    EXPECT_FALSE(manager.IsDocumentWindow(&window));

    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(manager.eventFilter(secondFrame, &tab));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(manager.eventFilter(secondFrame, &release));
    EXPECT_EQ(commands, std::vector<std::string>{"CAN|CAN|_SETACTIVEDOCUMENT|_NU|1"});

    commands.clear();
    std::vector<QWidget*> activated;
    QObject::connect(&manager, &CFxDocumentWindowManager::subWindowActivated,
                     [&](QWidget* w) { activated.push_back(w); });
    QEvent activate(QEvent::WindowActivate);
    EXPECT_TRUE(manager.eventFilter(firstFrame, &activate));
    EXPECT_EQ(activated, std::vector<QWidget*>{first});
    EXPECT_FALSE(manager.eventFilter(secondFrame, &activate)) << "the active frame's own activation";
    EXPECT_EQ(manager.GetActiveWindow(), secondFrame);

    EXPECT_FALSE(secondFrame->close());
    EXPECT_EQ(second->parentWidget(), secondFrame);
    EXPECT_EQ(commands, std::vector<std::string>{"CAN|CAN|_CLOSE"});
}

struct AdjacentCase {
    const char* name;
    std::vector<std::uint16_t> numbers;
    int active; // index into numbers, -1 for a document the manager does not list
    std::uint16_t forward;
    std::uint16_t backward;
};

TEST_F(WindowManagerTest, AdjacentDocumentFollowsTheManagersOrderAndWraps) {
    const AdjacentCase cases[] = {
        {"last goes to first", {1, 2, 3}, 2, 1, 2},
        {"first goes back to last", {1, 2, 3}, 0, 2, 3},
        {"middle", {4, 7, 5}, 1, 5, 4},
        {"single", {5}, 0, 5, 5},
        {"active not listed", {1, 2, 3}, -1, 0, 3},
        {"no documents", {}, -1, 0, 0},
    };
    for (const AdjacentCase& c : cases) {
        services.documents.documents.clear();
        services.documents.active = nullptr;
        for (std::size_t i = 0; i < c.numbers.size(); ++i)
            AddDocument(c.numbers[i], int(i) == c.active);
        if (c.active < 0)
            services.documents.active = NewDocument();
        EXPECT_EQ(CFxDocumentWindowManager::GetAdjacentDocumentNumber(true), c.forward) << c.name;
        EXPECT_EQ(CFxDocumentWindowManager::GetAdjacentDocumentNumber(false), c.backward) << c.name;
    }
}

} // namespace
