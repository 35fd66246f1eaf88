#pragma once
// The program's own document-manager reactor: keeps timers, the drawing views, their cursor and
// the loaded modules in step with the documents. The system services hold it, register it with
// the document manager at start-up and remove it at shutdown. The steps that place document
// windows in the main window and refresh the status bar wait for the shell's window manager.

#include "CFxDocumentManagerReactor.h"

class CFxDocumentManagerReactorImpl : public CFxDocumentManagerReactor {
public:
    // Clears the performance counters, so that the new drawing's timers start from zero.
    void DocumentCreateStarted(CFxDocument* document) override;
    // Enables the view with the blank cursor, restarts the user timer and repaints.
    void DocumentCreated(CFxDocument* document) override;
    // Loaded modules hear of the drawing (module events 3 and 4).
    void DatabaseAttached(CFxDocument* document) override;
    void DatabaseDetached(CFxDocument* document) override;
    // Repaints the view, releases the drawing's raster images, disables the window's frame and
    // restarts the user timer.
    void DocumentToBeDeactivated(CFxDocument* document) override;
    // Enables the active document's window frame; with a drawing, the view gets the focus and the
    // blank cursor, the user timer restarts and the view is repainted.
    void DocumentActivated(CFxDocument* document) override;
};
