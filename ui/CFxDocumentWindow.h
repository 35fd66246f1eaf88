#pragma once
// The window of one drawing: the drawing view inside, whose display context is the draw context
// of the document's display device, and a title that names the drawing.

#include "CFxDocumentFrame.h"
#include "CFxDrawContext.h"
#include "CFxOverallWindow.h"
#include "FxShellCommand.h"

#include <QWidget>

class CFxDocument;
class CFxTabBar;

class CFxDocumentWindow : public QWidget, public CFxDocumentFrame {
    Q_OBJECT

public:
    explicit CFxDocumentWindow(CFxDocument* document);
    ~CFxDocumentWindow() override;

    void ScheduleDeletion() override { deleteLater(); }
    QWidget* GetWidget() override { return this; }
    QWidget* GetViewWidget() override { return m_view; }
    CFxDrawContext* GetDrawContext() override { return m_overallWindow->GetDisplayContext(); }
    CFxOverallWindow* GetOverallWindow() { return m_overallWindow; }
    CFxDocument* GetDocument() const { return m_document; }
    // The window state (Qt::WindowStates bits) of the enclosing MDI sub-window before it was
    // minimized; restoring the sub-window brings this state back.
    int GetRestoreState() const { return m_restoreState; }
    void SetRestoreState(int state) { m_restoreState = state; }
    CFxView* GetActiveView() override { return m_overallWindow->GetActiveView(); }
    void* QueryOverallWindow(int) override { return nullptr; }
    // Reads the drawing's file name and read-only state and shows them in the title.
    void RefreshTitle() override;
    // The title from a path ("Drawing" for a drawing never saved), marked when read-only.
    void UpdateTitle(const QString& path, bool readOnly);
    // Lays the view out over the window, above the sheet tabs while they are shown.
    void UpdateLayout();
    CFxTabBar* GetTabBar() const { return m_tabBar; }
    // The main window's status bar follows this document's variables.
    void RefreshStatusBar() override;
    void SetModelButton(bool model) override;
    void SetStatusToggle(const char* name, bool on) override;
    void WriteToCommandWindow(const QString& text) override;
    // Runs the commands a close request turns into; tests record them.
    void SetCommandRunner(FxShellCommandRunner runner) { m_runCommand = std::move(runner); }

public slots:
    // The display preference of the sheet tabs calls it on every drawing window.
    void ShowLayoutTabs(bool show);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // While the drawing is open a close request becomes a command: "_CLOSE" for the active
    // drawing, "_SETACTIVEDOCUMENT" for one in the background. The document closes the window
    // itself once it is gone, so the window never goes away under its document.
    void closeEvent(QCloseEvent* event) override;

private:
    CFxDocument* m_document;
    // The drawing-view host; its widget is a child of this window and goes with it.
    CFxOverallWindow* m_overallWindow;
    QWidget* m_view;
    CFxTabBar* m_tabBar;
    int m_restoreState = Qt::WindowMaximized;
    FxShellCommandRunner m_runCommand = FxRunShellCommand;
};
