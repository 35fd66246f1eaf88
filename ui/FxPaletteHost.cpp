/*
 * Answers the palettes' questions by looking the main window up afresh on every call, through the
 * system services and their main frame, so no pointer to it is kept here. When a link in that
 * chain is absent, the answer falls back to null, an empty list, false or 0.
 */
#include "FxPaletteHost.h"

#include "CFxDockWidgetImpl.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentWindowManager.h"
#include "CFxMainFrame.h"
#include "CFxMainWindowImpl.h"
#include "CFxSystemServices.h"

#include <QDockWidget>
#include <QMdiArea>

namespace {

CFxMainWindowImpl* Host() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    // A frame of another class gives null too, so callers have one pointer to test.
    return frame ? dynamic_cast<CFxMainWindowImpl*>(frame) : nullptr;
}

} // namespace

namespace FxPaletteHost {

QMainWindow* MainWindow() {
    return Host();
}

std::vector<CFxDockWidgetImpl*> Palettes() {
    CFxMainWindowImpl* host = Host();
    return host ? host->GetDockWidgets() : std::vector<CFxDockWidgetImpl*>();
}

bool IsMousePressed() {
    CFxMainWindowImpl* host = Host();
    return host && host->IsMousePressed();
}

bool IsUIReady() {
    CFxMainWindowImpl* host = Host();
    return host && host->IsUIReady();
}

bool IsTopLevelMode() {
    CFxMainWindowImpl* host = Host();
    CFxDocumentWindowManager* windows = host ? host->GetDocumentWindowManager() : nullptr;
    // False also when there is no window manager yet, so it does not prove MDI mode.
    return windows && windows->IsTopLevelMode();
}

QWidget* MdiArea() {
    CFxMainWindowImpl* host = Host();
    return host ? host->GetMdiArea() : nullptr;
}

int DockArea(const CFxDockWidgetImpl* palette) {
    CFxMainWindowImpl* host = Host();
    auto* dock = palette ? qobject_cast<QDockWidget*>(palette->GetWidget()) : nullptr;
    return host && dock ? int(host->dockWidgetArea(dock)) : 0;
}

// Asks the document manager and not Host(), so the answer does not depend on the main window.
bool HasDocuments() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
    return documents && documents->GetDocumentCount() > 0;
}

} // namespace FxPaletteHost
