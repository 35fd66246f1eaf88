// Decides where the document windows live: as sub-windows of the MDI workspace, which is the
// main window's central widget, or, in top-level mode, each in a frame of its own. It adds,
// removes and activates the windows when the documents layer asks, and reports the activation of
// a sub-window, which the main window turns into the command that makes that drawing current.
#pragma once

#include "FxShellCommand.h"

#include <QList>
#include <QObject>

#include <array>
#include <cstdint>
#include <functional>

class CFxWorkspaceImpl;
class QEvent;
class QKeyEvent;
class QMainWindow;
class QMdiSubWindow;
class QWidget;

class CFxDocumentWindowManager : public QObject {
    Q_OBJECT
public:
    // Puts the keyboard shortcuts of the user interface on a new top-level window of the shell (a
    // document frame, the detached text window), which the main window's shortcuts do not reach.
    // The UI-customization subsystem registers it at start-up; unset, such windows get none.
    using ShortcutInstaller = std::function<void(QWidget*)>;
    static void SetShortcutInstaller(ShortcutInstaller installer);
    static void InstallShortcuts(QWidget* window);

    // In MDI mode a new workspace becomes the central widget of the parent main window.
    CFxDocumentWindowManager(QObject* parent, bool topLevelMode);
    ~CFxDocumentWindowManager() override;

    bool IsTopLevelMode() const { return m_topLevelMode; }
    // The MDI area; null in top-level mode.
    CFxWorkspaceImpl* GetWorkspace() const { return m_workspace; }
    // Top-level mode: the frame made active last; MDI mode: the active sub-window.
    QWidget* GetActiveWindow() const;

    // Places a new document window and returns its frame (the sub-window or the top-level frame),
    // sized and cascaded but not yet shown.
    QWidget* DocumentCreated(QWidget* window);
    // Takes the document window out of its frame and closes the frame.
    void DocumentToBeDestroyed(QWidget* window);
    void ActivateWindow(QWidget* window);
    // The next new window opens at the top left corner of the area again.
    void ResetCascadePosition();

    // Top-level mode: the remembered size and place of the document windows, read from and
    // written to the current profile ("window", "last_document_*"). Loading takes only the keys
    // present; saving returns false in MDI mode or without a profile store.
    void LoadWindowGeometry();
    bool SaveWindowGeometry();
    // The manager that the main window made, a direct child of it; null when there is none.
    static CFxDocumentWindowManager* FindIn(QObject* mainWindow);

    // The number of the document after (forward) or before the active one in the document
    // manager's order, wrapping around; forward gives 0 and backward the last number when the
    // active document is not in the list.
    static std::uint16_t GetAdjacentDocumentNumber(bool forward);
    // The top-level document frames in creation order; empty in MDI mode.
    const QList<QMainWindow*>& GetTopLevelFrames() const { return m_windows; }
    // Whether the object is one of the top-level document frames.
    bool IsDocumentWindow(QObject* object) const;

    // Keyboard, activation and close of the top-level document frames.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Runs the commands of the frames' keys; tests record them.
    void SetCommandRunner(FxShellCommandRunner runner) { m_runCommand = std::move(runner); }

signals:
    void subWindowActivated(QWidget* window);

private slots:
    void OnSubWindowActivated(QMdiSubWindow* pWindow);

private:
    QWidget* MakeTopLevelFrame(QWidget* window);
    bool FrameKey(QKeyEvent* event);
    bool FrameActivated(QMainWindow* frame, QEvent* event);
    void Place(QWidget* frame);
    void RememberGeometry(const QWidget* frame);
    struct GeometryField {
        const char16_t* key;
        int* value;
    };
    std::array<GeometryField, 4> GeometryFields();

    bool m_topLevelMode;
    CFxWorkspaceImpl* m_workspace = nullptr;
    QList<QMainWindow*> m_windows;
    QWidget* m_activeWindow = nullptr;
    int m_cascadeX = 0;
    int m_cascadeY = 0;
    int m_lastWidth = -1;
    int m_lastHeight = -1;
    int m_lastX = 0;
    int m_lastY = 0;
    FxShellCommandRunner m_runCommand = FxRunShellCommand;
};
