// The MDI area that holds the document windows in MDI mode. The document-window manager adds and
// removes the windows. The workspace turns a click on a disabled document window and the keys
// Ctrl+Tab, Ctrl+Shift+Tab and Ctrl+F4 into commands, so that drawings are switched and closed
// only through those commands and never while a command runs, and it keeps a drawing's maximized
// state across minimizing and across closing another drawing.
#pragma once

#include "FxShellCommand.h"

#include <QMdiArea>

class QMdiSubWindow;

class CFxWorkspaceImpl : public QMdiArea {
    Q_OBJECT
public:
    explicit CFxWorkspaceImpl(QWidget* parent);
    ~CFxWorkspaceImpl() override;

    // Puts the document window into a new sub-window, which deletes itself when closed and
    // cannot be made to stay on top; returns the sub-window.
    QMdiSubWindow* AddDocumentWindow(QWidget* window);
    // Takes the document window out of its sub-window, closes the sub-window and deletes it
    // later; the next active drawing is shown maximized when the active one was.
    void RemoveDocumentWindow(QWidget* window);

    bool eventFilter(QObject* watched, QEvent* event) override;

    void SetCommandRunner(FxShellCommandRunner runner) { m_runCommand = std::move(runner); }

private:
    void SubWindowPressed(QMdiSubWindow* subWindow, const QPoint& position);
    void SubWindowStateChanged(QMdiSubWindow* subWindow, Qt::WindowStates oldState);
    void Run(OdResBufPtr chain);

    FxShellCommandRunner m_runCommand;
};
