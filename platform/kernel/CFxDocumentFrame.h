#pragma once
// What a document needs of its window in the shell (the shell's document window implements it):
// the widgets, the overall view's draw context and the title.

class CFxDocument;
class CFxDrawContext;
class CFxView;
class QString;
class QWidget;

class CFxDocumentFrame {
public:
    virtual ~CFxDocumentFrame() = default;
    // Frees the window once the events already queued for it are handled.
    virtual void ScheduleDeletion() = 0;
    // The window itself, and the drawing view widget inside it.
    virtual QWidget* GetWidget() = 0;
    virtual QWidget* GetViewWidget() = 0;
    virtual CFxDrawContext* GetDrawContext() = 0;
    virtual CFxView* GetActiveView() = 0;
    // Passes a query on to the overall view; null when it answers none.
    virtual void* QueryOverallWindow(int query) = 0;
    // Shows the drawing's current name and state in the title.
    virtual void RefreshTitle() = 0;
    // The status bar's buttons follow the document's variables.
    virtual void RefreshStatusBar() = 0;
    // The title, the sheet tabs and (with statusBar) the status bar follow the drawing once the
    // command line is back at its idle prompt. A window may gather these into one refresh when
    // the event loop next turns: a script comes back to the prompt thousands of times a second.
    virtual void RefreshAtIdlePrompt(bool statusBar) {
        RefreshTitle();
        if (statusBar)
            RefreshStatusBar();
    }
    // The status bar's MODEL/SHEET button.
    virtual void SetModelButton(bool model) = 0;
    // A status bar toggle ("GRID", "SNAP", "LWT") is shown on or off.
    virtual void SetStatusToggle(const char* name, bool on) = 0;
    // Writes to the document's command window.
    virtual void WriteToCommandWindow(const QString& text) = 0;
};
