// The main window as the kernel and the subsystems see it: the status bar, the menu bar, the
// command line, the palettes and the MDI area. The operations come in the order of the frame's
// interface; those with a body are answered neutrally by a window that lacks the part.
#pragma once

#include "CFxString.h"

class CFxCommandOutput;
class CFxMatrixToolbar;
class CFxMenuBar;
class CFxStatusBar;
class QMainWindow;
class QMdiArea;
class QObject;
class QScrollBar;
class QWidget;

// The window handle type of the platform's window layer.
struct HWND__;
typedef HWND__* HWND;

// What the command window reports of itself.
struct CFxCommandWindowState {
    bool visible = false;
    bool floating = false;
    // The detached text window is shown.
    bool textWindowVisible = false;
    // Lines in the output pane.
    int outputLines = 0;
};

class CFxMainFrame {
public:
    virtual ~CFxMainFrame() = default;

    // The status bar's interface, or null when the window has none.
    virtual CFxStatusBar* GetFxStatusBar() = 0;
    virtual CFxMenuBar* GetFxMenuBar() { return nullptr; }
    virtual HWND GetWindowHandle() { return nullptr; }
    // The window itself: parent of dialogs and receiver of posted events.
    virtual QMainWindow* GetMainWindow() = 0;
    // The MDI area of the drawings; null in top-level mode.
    virtual QMdiArea* GetMdiArea() { return nullptr; }
    // The command line that typed keys go to, or null.
    virtual QWidget* GetCommandLine() { return nullptr; }
    // The scroll bars of the active drawing's window; null without one.
    virtual QScrollBar* GetHorizontalScrollBar() { return nullptr; }
    virtual QScrollBar* GetVerticalScrollBar() { return nullptr; }
    // The text typed so far in the command line for the active drawing.
    virtual CFxString GetCommandLineText() { return CFxString(); }
    // Puts the text into the command line as if typed.
    virtual void PostCommandLineText(const CFxString& text) { (void)text; }
    virtual void ShowPropertiesWindow(bool show) { (void)show; }
    virtual void ShowCommandWindow(bool show) { (void)show; }
    virtual void ShowMatrixToolbar(bool show) { (void)show; }
    // Whether the command window's detached text window has the keyboard focus; showing or
    // hiding that text window. A window without a command window answers false and ignores it.
    virtual bool IsCommandWindowFocused() { return false; }
    virtual void ClearCommandWindow() {}
    virtual void ShowTextWindow(bool show) { (void)show; }
    // Creates a palette for the widget, or reuses the one of that object name; returns the palette
    // widget. Widths and heights of -1 are absent. Null when the window makes no palettes.
    virtual QWidget* AddDockWidget(QWidget* widget, int area, int allowedAreas, const CFxString& title,
                                   const CFxString& objectName, int minWidth, int minHeight, int maxWidth,
                                   int maxHeight, int defaultWidth, int defaultHeight, bool showPending) {
        (void)widget, (void)area, (void)allowedAreas, (void)title, (void)objectName, (void)minWidth;
        (void)minHeight, (void)maxWidth, (void)maxHeight, (void)defaultWidth, (void)defaultHeight;
        (void)showPending;
        return nullptr;
    }
    // Takes a palette out of the window; the caller owns it then. False for anything else.
    virtual bool RemoveDockWidget(QObject* palette) {
        (void)palette;
        return false;
    }
    virtual void GetCommandWindowState(CFxCommandWindowState& state) { state = CFxCommandWindowState(); }
    // Whether the properties palette shows: as a visible window of its own (floating, or in
    // top-level mode), or docked, visible and not tabbed behind another palette.
    virtual bool IsPropertiesWindowShown() { return false; }
    virtual void OnFrameNotify(int notification) { (void)notification; }

    // The command window, or null when the window has none.
    virtual CFxCommandOutput* GetCommandWindow() const { return nullptr; }
    // Whether the window has built its user interface (the main window: once it has been shown);
    // toolbars and palettes stay hidden until then.
    virtual bool IsUIReady() const { return true; }
    // The Tool Matrix palette, or null when the window has none.
    virtual CFxMatrixToolbar* GetMatrixToolbar() { return nullptr; }
    // The properties palette shows the current selection again; a window without the palette
    // ignores both.
    virtual void RefreshProperties() {}
    // Marks the properties palette for a refresh at its next paint: the main selection changed.
    virtual void InvalidateProperties() {}
    // The view of the sheet shown zoomed or panned: the palette's view rows follow.
    virtual void SheetViewChanged() {}
    // The palette's pick-add button follows PICKADD.
    virtual void UpdatePickAddButton() {}
    // The window's docks and toolbars follow LOCKUI.
    virtual void OnLockUIChanged() {}
};
