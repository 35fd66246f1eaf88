// The main window as the kernel and the subsystems see it. Only the operations
// that code outside the shell calls so far are declared here.
#pragma once

class CFxCommandOutput;
class CFxMatrixToolbar;
class CFxStatusBar;
class QMainWindow;
class QWidget;

class CFxMainFrame {
public:
    virtual ~CFxMainFrame() = default;

    // The status bar's interface, or null when the window has none.
    virtual CFxStatusBar* GetFxStatusBar() = 0;
    // The window itself: parent of dialogs and receiver of posted events.
    virtual QMainWindow* GetMainWindow() = 0;
    // The command window, or null when the window has none.
    virtual CFxCommandOutput* GetCommandWindow() const { return nullptr; }

    // The properties palette shows the current selection again; a window without the palette
    // ignores both.
    virtual void RefreshProperties() {}
    // The palette's pick-add button follows PICKADD.
    virtual void UpdatePickAddButton() {}
    // The window's docks and toolbars follow LOCKUI.
    virtual void OnLockUIChanged() {}
    // Whether the command window's detached text window has the keyboard focus; showing or
    // hiding that text window. A window without a command window answers false and ignores it.
    virtual bool IsCommandWindowFocused() { return false; }
    virtual void ShowTextWindow(bool show) { (void)show; }
    // Whether the window has built its user interface; toolbars stay hidden until then.
    virtual bool IsUIReady() const { return true; }
    // The command line that typed keys go to, or null.
    virtual QWidget* GetCommandLine() { return nullptr; }
    // The Tool Matrix palette, or null when the window has none.
    virtual CFxMatrixToolbar* GetMatrixToolbar() { return nullptr; }
};
