// The single top-level frame of the program. It builds the shell around the drawings: the
// document-window manager (MDI workspace or top-level frames), the command window with its
// command line, the Properties palette, the menu bar, the option toolbar and the status bar, and
// it hosts every palette of the program. Other subsystems reach it through CFxMainFrame.
#pragma once

#include "CFxCommandLine.h"
#include "CFxCommandWindow.h"
#include "CFxMainFrame.h"
#include "FxShellCommand.h"

#include <QMainWindow>

#include <map>
#include <vector>

class CDeZurerevoziWindow;
class CFxDockWidgetImpl;
class CFxDocumentWindowManager;
class CFxMatrixToolbar;
class CFxMenuBarImpl;
class CFxOptionToolBar;
class CFxStatusBarImpl;
class CFxTestEventPlayer;
class QContextMenuEvent;
class QDockWidget;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QMenu;

class CFxMainWindowImpl : public QMainWindow, public CFxMainFrame {
    Q_OBJECT
public:
    // Custom event types posted to the main window.
    enum EventType {
        kRunQueuedCommand = 1267,
        kFileFromSecondInstance = 1278,
        kStartupFinished = 1279,
        kOpenFiles = 1280
    };

    explicit CFxMainWindowImpl(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFxMainWindowImpl() override;

    // CFxMainFrame
    CFxStatusBar* GetFxStatusBar() override;
    CFxMenuBar* GetFxMenuBar() override;
    HWND GetWindowHandle() override;
    QMainWindow* GetMainWindow() override { return this; }
    QMdiArea* GetMdiArea() override;
    CFxCommandLine* GetCommandLine() override;
    QScrollBar* GetHorizontalScrollBar() override;
    QScrollBar* GetVerticalScrollBar() override;
    CFxString GetCommandLineText() override;
    void PostCommandLineText(const CFxString& text) override;
    void ShowPropertiesWindow(bool show) override;
    void RefreshProperties() override;
    void InvalidateProperties() override;
    void SheetViewChanged() override;
    void UpdatePickAddButton() override;
    void ShowCommandWindow(bool show) override;
    void ShowMatrixToolbar(bool show) override;
    CFxMatrixToolbar* GetMatrixToolbar() override { return m_matrixToolbar; }
    bool IsCommandWindowFocused() override;
    void ClearCommandWindow() override;
    void ShowTextWindow(bool show) override;
    QWidget* AddDockWidget(QWidget* widget, int area, int allowedAreas, const CFxString& title,
                           const CFxString& objectName, int minWidth, int minHeight, int maxWidth,
                           int maxHeight, int defaultWidth, int defaultHeight, bool showPending) override;
    bool RemoveDockWidget(QObject* palette) override;
    void GetCommandWindowState(CFxCommandWindowState& state) override;
    bool IsPropertiesWindowShown() override;
    void OnFrameNotify(int notification) override;
    // Where the program's command-window writes go: the command window unless replaced.
    CFxCommandOutput* GetCommandWindow() const override { return m_commandOutput; }
    bool IsUIReady() const override { return m_uiReady; }
    void OnLockUIChanged() override {}

    // Every palette of the frame, in child order.
    virtual std::vector<CFxDockWidgetImpl*> GetDockWidgets() const;
    // True while the left button is held down on the frame itself.
    virtual bool IsMousePressed() const { return m_mousePressed; }

    // Replace where the writes of the command window and the status bar go (null: nowhere), for
    // tests of the parts that write there.
    void SetCommandWindow(CFxCommandOutput* output) { m_commandOutput = output; }
    void SetFxStatusBar(CFxStatusBar* statusBar) { m_fxStatusBar = statusBar; }

    CFxCommandWindow* GetCommandWindowWidget() const { return m_commandWindow; }
    CFxStatusBarImpl* GetStatusBar() const { return m_statusBar; }
    CFxMenuBarImpl* GetMenuBar() const { return m_menuBar; }
    CDeZurerevoziWindow* GetPropertiesWindow() const { return m_propertiesWindow; }
    CFxDocumentWindowManager* GetDocumentWindowManager() const { return m_documentWindowManager; }
    CFxOptionToolBar* GetOptionToolBar() const { return m_optionToolBar; }
    // Set by start-up once the window has been shown; palettes waiting to show appear then.
    void SetUIReady(bool ready);

    // The palette part of a palette widget of this frame's mode; null for anything else.
    CFxDockWidgetImpl* CastToDockWidget(QObject* object) const;
    // The dock area of a docked palette; 0 (none) for a floating window palette.
    int GetDockWidgetArea(CFxDockWidgetImpl* palette) const;

    // Whether a drag over the frame may drop: not while the active drawing runs a command, and
    // only when one of the files is a drawing, a LISP file, a script or a macro.
    bool CanAcceptDrop(QDropEvent* event) const;
    // The menu of the dock and toolbar areas: palettes, toolbar groups, the locks, the toolbar
    // and customization dialogs; null while no drawing is open.
    QMenu* createPopupMenu() override;

    // The commands the frame sends (the close request, the menu's actions); tests record them.
    void SetCommandRunner(FxShellCommandRunner runner) { m_runCommand = std::move(runner); }

    // The one test aid of the program: the environment variable names a file of lines that the
    // window plays once start-up has finished (see CFxTestEventPlayer).
    static const char* TestEventsVariable() { return "TARVEKQT_TEST_EVENTS"; }

signals:
    void needToShow();
    void resumeOS();
    void suspendOS();

public slots:
    // Arguments forwarded by a second instance: opens the drawing they name.
    void handleMessage(const QString& message, bool& handled);
    void OnFocusChanged(QWidget* oldWidget, QWidget* newWidget);

    // A sub-window activated from the workspace becomes the active drawing, unless a command runs.
    void OnActiveDocumentChanged(QWidget* window);
    void OnToolbarConfig();
    void OnCustomize();
    void OnLockFloatingToolbar();
    void OnLockDockingToolbar();

protected:
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A close request becomes the exit command; the window closes only once the program quits.
    void closeEvent(QCloseEvent* event) override;
    // The power broadcast: suspend and resume of the system.
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;

private:
    void AddOptionToolBar(int optionsToolbarMode);
    void PlaceStatusBar();
    void ShowByDefault(QWidget* paletteWidget);
    // The Tool Matrix palette and its four connections.
    void AddMatrixPalette();
    void OnStartupFinished();
    void RunQueuedCommand();
    void OpenForwardedFile(QEvent* event);
    void OpenFiles(QEvent* event);
    bool IsOutsideFrame(QContextMenuEvent* event) const;
    // True when a drawing view under the drop position takes the drop itself.
    bool ViewTakesDrop(QDropEvent* event) const;
    // Runs "'_LOCKUI" with LOCKUI's bit flipped; only for a menu action.
    void ToggleLockBit(short bit);
    static bool IsViewEvent(int type);
    // Sends the event on to the view of its document while that is open, else the active one's.
    static bool PassToView(QEvent* event);

    CFxDocumentWindowManager* m_documentWindowManager = nullptr;
    CDeZurerevoziWindow* m_propertiesWindow = nullptr;
    QWidget* m_commandPalette = nullptr;
    QWidget* m_propertiesPalette = nullptr;
    QWidget* m_optionPalette = nullptr;
    CFxMatrixToolbar* m_matrixToolbar = nullptr;
    QWidget* m_matrixPalette = nullptr;
    QDockWidget* m_optionsDock = nullptr;
    CFxStatusBarImpl* m_statusBar = nullptr;
    CFxMenuBarImpl* m_menuBar = nullptr;
    CFxCommandWindow* m_commandWindow = nullptr;
    CFxCommandOutput* m_commandOutput = nullptr;
    CFxStatusBar* m_fxStatusBar = nullptr;
    CFxOptionToolBar* m_optionToolBar = nullptr;
    CFxTestEventPlayer* m_testPlayer = nullptr;
    // Whether the UI manager restored the state of each palette made so far.
    std::map<QWidget*, bool> m_paletteRestored;
    bool m_mousePressed = false;
    bool m_uiReady = false;
    FxShellCommandRunner m_runCommand = FxRunShellCommand;
};
