#pragma once
// The program's own document-manager reactor: keeps timers, the drawing views, their cursor and
// the loaded modules in step with the documents. The system services hold it, register it with
// the document manager at start-up and remove it at shutdown. The main window's document-window
// manager, when the window has one, places and removes the document windows.

#include "CFxDocumentManagerReactor.h"

class CFxDocumentManagerReactorImpl : public CFxDocumentManagerReactor {
public:
    // Clears the performance counters, so that the new drawing's timers start from zero.
    void DocumentCreateStarted(CFxDocument* document) override;
    // Places the window through the window manager, enables the view with the blank cursor,
    // refreshes the status bar, restarts the user timer and repaints.
    void DocumentCreated(CFxDocument* document) override;
    // The window manager takes the document's window out again.
    void DocumentCreateCanceled(CFxDocument* document) override;
    void DocumentDestroyed(CFxDocument* document, const CFxString& fileName) override;
    // Loaded modules hear of the drawing (module events 3 and 4).
    void DatabaseAttached(CFxDocument* document) override;
    void DatabaseDetached(CFxDocument* document) override;
    // Repaints the view, releases the drawing's raster images, disables the window's frame and
    // restarts the user timer.
    void DocumentToBeDeactivated(CFxDocument* document) override;
    // Shows and activates the active document's window frame and enables it; with a drawing, the
    // view gets the focus and the blank cursor, the status bar follows it, the user timer restarts
    // and the view is repainted.
    void DocumentActivated(CFxDocument* document) override;
};
