// Locks the main window while a modal operation runs: palettes, toolbars, menu
// bar, the active drawing's layout tabs and closing the window. Locks nest: only
// the first lock and the unlock that ends the nest change the window.
#pragma once

#include <QString>

#include <functional>
#include <vector>

class QMainWindow;
class QWidget;

class CFxUserInterfaceLock {
public:
    // A toolbar of the customization: only visible ones outside the tool matrix
    // are locked, found among the window's toolbars by object name (the alias).
    struct ToolbarItem {
        QString alias;
        bool visible = true;
        bool inMatrix = false;
    };
    using ToolbarSource = std::function<std::vector<ToolbarItem>(QMainWindow* window)>;
    using TabBarSource = std::function<QWidget*()>;

    // The palette that holds the command window.
    static QString CommandWindowName() { return QStringLiteral("CommandWindow"); }

    CFxUserInterfaceLock();

    // The toolbars to lock; by default each named toolbar of the window, visible
    // when it is not hidden.
    void SetToolbarSource(ToolbarSource source) { m_toolbars = std::move(source); }
    // The layout tab bar of the active drawing's window; by default the tab bar among the
    // window's children.
    void SetTabBarSource(TabBarSource source) { m_tabBar = std::move(source); }

    // Locks (disable true) or unlocks the window, which may be null. Without the
    // command window, its palette stays usable and the status bar is locked in
    // its place. While locked, the window ignores requests to close.
    void Disable(QMainWindow* window, bool disable, bool includeCommandWindow);

    // The process-wide count of locks not yet undone. An unlock without a lock
    // leaves it at 0, so that the next lock still locks.
    static int GetLockCount();
    static bool IsCloseBlocked(const QMainWindow* window);

private:
    void Apply(QMainWindow* window, bool disable, bool includeCommandWindow);

    ToolbarSource m_toolbars;
    TabBarSource m_tabBar;
};
