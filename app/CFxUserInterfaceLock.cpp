/*
 * Disables the main window's palette contents, toolbars, menu bar and the active drawing's tab
 * bar, and refuses close requests, while a shared lock count is above zero. Disable keeps the
 * count and calls Apply when it stands at zero, so calls inside a nest change the number alone.
 * Apply asks the two replaceable sources for the toolbars and the tab bar at that moment, then
 * switches an event filter on the window.
 */
#include "CFxUserInterfaceLock.h"

#include "CFxDocument.h"
#include "CFxDocumentManager.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QMainWindow>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>

namespace {

int g_lockCount = 0;

// Turns requests to close the window away while the window is locked, as a
// greyed Close command in the window menu would.
class CloseBlocker : public QObject {
public:
    // Without Q_OBJECT the type does not tell this class from other QObjects in findChild, so the
    // name set here is what identifies it; no other direct child of the window may bear it.
    explicit CloseBlocker(QObject* parent) : QObject(parent) { setObjectName(Name()); }
    static QString Name() { return QStringLiteral("FxUserInterfaceLockCloseBlocker"); }

    void SetBlocked(bool blocked) { m_blocked = blocked; }
    bool IsBlocked() const { return m_blocked; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (m_blocked && watched == parent() && event->type() == QEvent::Close) {
            // A close event starts out accepted, and QWidget::close would go on to hide the window
            // unless it is ignored as well as filtered.
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_blocked = false;
};

CloseBlocker* FindCloseBlocker(const QMainWindow* window) {
    return window->findChild<CloseBlocker*>(CloseBlocker::Name(), Qt::FindDirectChildrenOnly);
}

void BlockClose(QMainWindow* window, bool blocked) {
    CloseBlocker* blocker = FindCloseBlocker(window);
    if (!blocker) {
        // The window owns the blocker, which stays installed after an unlock with its flag off, so
        // a later lock reuses it.
        blocker = new CloseBlocker(window);
        window->installEventFilter(blocker);
    }
    blocker->SetBlocked(blocked);
}

std::vector<CFxUserInterfaceLock::ToolbarItem> WindowToolbars(QMainWindow* window) {
    std::vector<CFxUserInterfaceLock::ToolbarItem> items;
    for (QToolBar* toolbar : window->findChildren<QToolBar*>()) {
        if (!toolbar->objectName().isEmpty())
            items.push_back({toolbar->objectName(), !toolbar->isHidden(), false});
    }
    return items;
}

// The sheet tabs of the active drawing's window: the window's own tab bar.
QWidget* ActiveWindowTabBar() {
    CFxDocument* document = ACTIVE_DOCUMENT();
    QWidget* window = document ? document->GetDocumentWindow() : nullptr;
    return window ? window->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

CFxUserInterfaceLock::CFxUserInterfaceLock() : m_toolbars(WindowToolbars), m_tabBar(ActiveWindowTabBar) {}

int CFxUserInterfaceLock::GetLockCount() {
    return g_lockCount;
}

bool CFxUserInterfaceLock::IsCloseBlocked(const QMainWindow* window) {
    const CloseBlocker* blocker = window ? FindCloseBlocker(window) : nullptr;
    return blocker && blocker->IsBlocked();
}

void CFxUserInterfaceLock::Disable(QMainWindow* window, bool disable, bool includeCommandWindow) {
    // Lowering the count before the test and raising it after lets both ends of a nest see 0:
    // lock, lock, unlock, unlock test 0, 1, 1, 0.
    if (!disable && g_lockCount > 0)
        --g_lockCount;
    // The two calls that reach Apply need the same includeCommandWindow: locking without it and
    // unlocking with it would leave the status bar disabled.
    if (g_lockCount == 0 && window)
        Apply(window, disable, includeCommandWindow);
    if (disable)
        ++g_lockCount;
}

void CFxUserInterfaceLock::Apply(QMainWindow* window, bool disable, bool includeCommandWindow) {
    for (QDockWidget* palette : window->findChildren<QDockWidget*>()) {
        if (includeCommandWindow || palette->objectName() != CommandWindowName()) {
            if (palette->widget())
                palette->widget()->setDisabled(disable);
        } else if (QStatusBar* statusBar =
                       window->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly)) {
            statusBar->setDisabled(disable);
        }
    }
    for (const ToolbarItem& item : m_toolbars ? m_toolbars(window) : std::vector<ToolbarItem>()) {
        if (!item.visible || item.inMatrix)
            continue;
        if (QToolBar* toolbar = window->findChild<QToolBar*>(item.alias))
            toolbar->setDisabled(disable);
    }
    if (QWidget* menuBar = window->menuWidget())
        menuBar->setDisabled(disable);
    if (QWidget* tabBar = m_tabBar ? m_tabBar() : nullptr)
        tabBar->setDisabled(disable);
    BlockClose(window, disable);
}
