/*
 * Drives CFxUserInterfaceLock against real Qt widgets and checks which of them lose and regain
 * their enabled state. Locking and unlocking are the same call, Disable, with true or false, and
 * the depth is a count that is not tied to one lock object, so it has to return to zero between
 * tests. The fixture hands the lock its toolbars and tab bar through source functions; the later
 * tests set no sources and let it find them through the window and the installed system services.
 */
#include "CFxUserInterfaceLock.h"

#include "../common/FxFakeDocumentManager.h"
#include "../documents/FakeSystemServices.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTextEdit>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// A main window with the parts the lock touches.
struct UserInterfaceLock : ::testing::Test {
    void SetUp() override {
        window.setMenuBar(new QMenuBar(&window));
        window.setStatusBar(new QStatusBar(&window));
        // The name comes from the lock class, so the palette is the one that the lock treats as
        // the command window.
        commandWindow = AddPalette(CFxUserInterfaceLock::CommandWindowName());
        properties = AddPalette("Properties");
        draw = AddToolbar("Draw");
        hidden = AddToolbar("Hidden");
        hidden->hide();
        matrix = AddToolbar("Matrix");
        // Draw is the plain case that gets locked. Hidden has its first flag off and Matrix its
        // second flag on, and both must stay enabled. Unknown names no toolbar of this window, so
        // the lock has to pass over it.
        lock.SetToolbarSource([](QMainWindow*) {
            return std::vector<CFxUserInterfaceLock::ToolbarItem>{{"Draw", true, false},
                                                                  {"Hidden", false, false},
                                                                  {"Matrix", true, true},
                                                                  {"Unknown", true, false}};
        });
        // The tab bar is not a child of the window, so the lock can reach it only through this
        // function.
        lock.SetTabBarSource([this] { return &tabs; });
        window.show();
    }
    // The count outlives the fixture, and a test may end while still locked, so the remaining
    // locks are undone here. This runs before the members are destroyed, while the window is still
    // there to be restored.
    void TearDown() override {
        while (CFxUserInterfaceLock::GetLockCount() > 0)
            lock.Disable(&window, false, true);
    }

    // Returns the widget inside the dock, not the dock itself, because the tests look at the
    // enabled state of the content. The object name is set as well as the title.
    QWidget* AddPalette(const QString& name) {
        auto* palette = new QDockWidget(name, &window);
        palette->setObjectName(name);
        palette->setWidget(new QTextEdit(palette));
        window.addDockWidget(Qt::BottomDockWidgetArea, palette);
        return palette->widget();
    }
    QToolBar* AddToolbar(const QString& name) {
        QToolBar* toolbar = window.addToolBar(name);
        toolbar->setObjectName(name);
        return toolbar;
    }
    // Which of the parts that a full lock disables are enabled.
    std::vector<bool> LockableEnabled() {
        // The hidden and matrix toolbars and the status bar are left out, since a lock that
        // includes the command window does not touch them. The order and number of entries must
        // match kAllEnabled and kAllDisabled.
        return {commandWindow->isEnabled(), properties->isEnabled(), draw->isEnabled(),
                window.menuBar()->isEnabled(), tabs.isEnabled()};
    }

    // The window owns the palettes and toolbars created in SetUp, so the pointers below only
    // borrow them. The lock is declared last and is therefore destroyed first, before the widgets
    // it worked on.
    QMainWindow window;
    QTabBar tabs;
    QWidget* commandWindow = nullptr;
    QWidget* properties = nullptr;
    QToolBar* draw = nullptr;
    QToolBar* hidden = nullptr;
    QToolBar* matrix = nullptr;
    CFxUserInterfaceLock lock;
};

const std::vector<bool> kAllEnabled(5, true);
const std::vector<bool> kAllDisabled(5, false);

} // namespace

TEST_F(UserInterfaceLock, NestedLocksChangeTheWindowOnlyAtTheOutermostCalls) {
    lock.Disable(&window, true, true);
    EXPECT_EQ(LockableEnabled(), kAllDisabled);
    // The count goes 1, 2, 1, 0 over the four calls, and the widgets change only on the steps from
    // 0 to 1 and from 1 to 0.
    lock.Disable(&window, true, true);
    lock.Disable(&window, false, true);
    EXPECT_EQ(LockableEnabled(), kAllDisabled);
    EXPECT_EQ(CFxUserInterfaceLock::GetLockCount(), 1);
    lock.Disable(&window, false, true);
    EXPECT_EQ(LockableEnabled(), kAllEnabled);
    EXPECT_EQ(CFxUserInterfaceLock::GetLockCount(), 0);
}

TEST_F(UserInterfaceLock, HiddenAndMatrixToolbarsAndTheStatusBarStayWhenTheCommandWindowIsIncluded) {
    lock.Disable(&window, true, true);
    EXPECT_TRUE(hidden->isEnabled());
    EXPECT_TRUE(matrix->isEnabled());
    EXPECT_TRUE(window.statusBar()->isEnabled());
}

TEST_F(UserInterfaceLock, WithoutTheCommandWindowTheStatusBarIsLockedInItsPlace) {
    // With the last argument false the command window stays usable and the status bar is disabled
    // in its place; the unlock passes the same value.
    lock.Disable(&window, true, false);
    EXPECT_TRUE(commandWindow->isEnabled());
    EXPECT_FALSE(window.statusBar()->isEnabled());
    EXPECT_FALSE(properties->isEnabled());
    lock.Disable(&window, false, false);
    EXPECT_TRUE(window.statusBar()->isEnabled());
}

TEST_F(UserInterfaceLock, TheWindowRefusesToCloseWhileLocked) {
    lock.Disable(&window, true, true);
    EXPECT_TRUE(CFxUserInterfaceLock::IsCloseBlocked(&window));
    // QWidget::close returns false when the close event is ignored, so the window stays visible
    // until the unlock.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    lock.Disable(&window, false, true);
    EXPECT_FALSE(CFxUserInterfaceLock::IsCloseBlocked(&window));
    EXPECT_TRUE(window.close());
}

TEST_F(UserInterfaceLock, AStrayUnlockDoesNotSpoilTheNextLock) {
    // An unlock with no lock held must leave the count at 0. At -1 the next lock would only bring
    // it back to 0 and would not count as the outermost one.
    lock.Disable(&window, false, true);
    EXPECT_EQ(CFxUserInterfaceLock::GetLockCount(), 0);
    lock.Disable(&window, true, true);
    // The test ends with the lock still held; TearDown releases it.
    EXPECT_EQ(LockableEnabled(), kAllDisabled);
}

TEST_F(UserInterfaceLock, WithoutAWindowOnlyTheCountChanges) {
    // A null window still takes part in the count, so each lock needs its unlock, but the
    // fixture's widgets stay as they were.
    lock.Disable(nullptr, true, true);
    EXPECT_EQ(CFxUserInterfaceLock::GetLockCount(), 1);
    lock.Disable(nullptr, false, true);
    EXPECT_EQ(CFxUserInterfaceLock::GetLockCount(), 0);
    EXPECT_EQ(LockableEnabled(), kAllEnabled);
}

TEST(UserInterfaceLockDefaults, EveryVisibleNamedToolbarOfTheWindowIsLocked) {
    QMainWindow window;
    QToolBar* shown = window.addToolBar("Shown");
    // No toolbar source is set in this test, so the lock lists the window's toolbars by itself.
    shown->setObjectName("Shown");
    QToolBar* hidden = window.addToolBar("Hidden");
    hidden->setObjectName("Hidden");
    hidden->hide();
    CFxUserInterfaceLock lock;
    lock.Disable(&window, true, true);
    EXPECT_FALSE(shown->isEnabled());
    EXPECT_TRUE(hidden->isEnabled());
    // There is no fixture here to undo a leftover lock, so the test has to bring the count back
    // down itself.
    lock.Disable(&window, false, true);
    EXPECT_TRUE(shown->isEnabled());
}

namespace {

// A document that has a window and nothing else.
class WindowDocument : public CFxDocument {
public:
    // The test keeps the document on the stack, so counting references must not delete it.
    void addRef() override {}
    void release() override {}
    CFxAPI* GetFxAPI() override { return nullptr; }
    CFxUserIO* GetFxUserIO() override { return nullptr; }
    CFxView* GetActiveFxView() override { return nullptr; }
    CFxSelectionSet* GetFxSelectionSet() override { return nullptr; }
    CFxSelectionSet* GetWorkingSelectionSet() override { return nullptr; }
    CFxSelectionSet* CreateSelectionSet(int, bool) override { return nullptr; }
    CFxInputPointManager* GetFxInputPointManager() override { return nullptr; }
    CFxHistoryCommandStore* GetHistoryCommands() override { return nullptr; }
    CFxString GetHistoryText() override { return CFxString(); }
    void AttachDatabase(CFxDatabase*) override {}
    QWidget* GetViewWidget() override { return nullptr; }
    // The one widget this document gives out; the sheet tabs are found beneath it.
    QWidget* GetDocumentWindow() override { return &window; }
    CFxScriptEngine* GetFxScriptEngine() override { return nullptr; }
    CFxCommandContext* GetFxCommandContext() override { return nullptr; }
    bool IsEntitySelectionActive() override { return false; }
    bool IsSingleEntitySelectionActive() override { return false; }
    bool IsCrosslineSelectionActive() override { return false; }
    bool IsValid() override { return true; }
    void Redraw() override {}
    void UnloadRasterImages() override {}
    CKVTWrapper* GetKVTWrapper() override { return nullptr; }
    CQuollEngine* GetLISPEngine() override { return nullptr; }
    CDaVIRIKernelImpl* GetLISPKernel() override { return nullptr; }
    CFxUserIOImpl* GetUserIOImpl() override { return nullptr; }
    QWidget* GetOverallWindowWidget() override { return nullptr; }
    void* QueryOverallWindow(int) override { return nullptr; }
    bool IsCommandActive() override { return false; }
    void DetachDatabase() override {}
    void Uninitialize() override {}
    void Initialize() override {}

    QWidget window;
};

// Replaces only the document manager, so that the lock can get from the installed services to the
// active document.
class ActiveDocumentServices : public FakeSystemServices {
public:
    CFxDocumentManager* GetDocumentManager() override { return &documents; }
    FxFakeDocumentManager documents;
};

} // namespace

TEST(UserInterfaceLockDefaults, TheActiveDrawingsSheetTabsAreLocked) {
    WindowDocument document;
    // The tab bar belongs to the document's window, not to the main window being locked, so
    // walking the main window's children would not find it.
    auto* tabs = new QTabBar(&document.window);
    ActiveDocumentServices services;
    services.documents.documents.push_back(&document);
    services.documents.active = &document;
    // Installed before the lock is used, because the lock looks up the active document through
    // these services.
    SetFxSystemServices(&services);
    QMainWindow window;
    CFxUserInterfaceLock lock;
    lock.Disable(&window, true, true);
    EXPECT_FALSE(tabs->isEnabled());
    lock.Disable(&window, false, true);
    EXPECT_TRUE(tabs->isEnabled());
    // The services object is local to this test, so the global pointer is cleared before it goes
    // out of scope.
    SetFxSystemServices(nullptr);
}
