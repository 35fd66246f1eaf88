// Minimal main window of the start-up shell: registers itself with the application
// object, opens the start-up drawing on event 1279, takes posted command chains on
// event 1267 and accepts arguments forwarded by a second instance. The UI shell
// replaces it with the full main window.
#pragma once

#include "CFxMainFrame.h"

#include <QMainWindow>

class CFxCommandOutput;
class QStatusBar;

class CFxMainWindowImpl : public QMainWindow, public CFxMainFrame {
    Q_OBJECT
public:
    // Custom event types posted to the main window.
    enum EventType { kRunQueuedCommand = 1267, kStartupFinished = 1279 };

    explicit CFxMainWindowImpl(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFxMainWindowImpl() override;

    QMainWindow* GetMainWindow() override { return this; }
    // The status bar's interface and the command window of the shell; null until
    // the shell sets them.
    CFxStatusBar* GetFxStatusBar() override { return m_fxStatusBar; }
    void SetFxStatusBar(CFxStatusBar* statusBar) { m_fxStatusBar = statusBar; }
    CFxCommandOutput* GetCommandWindow() const override { return m_commandWindow; }
    void SetCommandWindow(CFxCommandOutput* commandWindow) { m_commandWindow = commandWindow; }
    // The status-bar widget, repainted after its text changes; null when the
    // window has none.
    QStatusBar* GetStatusBar() const;
    void SetUIReady(bool ready) { m_uiReady = ready; }
    bool IsUIReady() const { return m_uiReady; }

    // Test and benchmark aid: when the environment variable
    // "TARVEKQT_QUIT_AFTER_STARTUP" is set, event 1279 prints
    // "TARVEKQT: start-up finished", "TARVEKQT: active drawing <name>" (the file name of the
    // active drawing, marked "(untitled)" for a new one, or "(none)") and "TARVEKQT: status bar "
    // with the names of the status bar's shown buttons to standard output and closes the window.
    // With the value "forward" the window stays open until a second start
    // forwards a drawing; it then prints "TARVEKQT: forwarded <drawing>" and closes.
    static const char* QuitAfterStartupVariable() { return "TARVEKQT_QUIT_AFTER_STARTUP"; }

signals:
    void needToShow();

public slots:
    // Arguments forwarded by a second instance: opens the drawing they name.
    void handleMessage(const QString& message, bool& handled);

protected:
    bool event(QEvent* event) override;

private:
    void OnStartupFinished();
    static void Report(const QString& line);
    static QString ActiveDrawingName();
    void ReportStatusBarButtons() const;
    void RunQueuedCommand();
    static bool IsViewEvent(int type);
    // Sends the event on to the view of its document (the active one when it names none).
    static bool PassToView(QEvent* event);

    bool m_uiReady = false;
    CFxStatusBar* m_fxStatusBar = nullptr;
    CFxCommandOutput* m_commandWindow = nullptr;
};
