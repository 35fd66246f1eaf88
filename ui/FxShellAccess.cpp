/*
 * Gives toolbar code one null-tolerant call per service, so that a caller tests a single pointer
 * instead of a chain of them. MainWindow and Matrix go through Frame, and ForwardStatusTip goes
 * through StatusBar. No pointer is kept here between calls. FxStateEcho stands apart and only
 * formats text.
 */
#include "FxShellAccess.h"

#include "CFxDocumentManager.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxMainFrame.h"
#include "CFxPreferences.h"
#include "CFxProfileManager.h"
#include "CFxStatusBar.h"
#include "CFxSystemServices.h"
#include "FxServiceParts.h"

#include <QStatusTipEvent>

namespace FxShell {

CFxMainFrame* Frame() {
    return FxMainFrame();
}

QMainWindow* MainWindow() {
    CFxMainFrame* frame = Frame();
    return frame ? frame->GetMainWindow() : nullptr;
}

CFxStatusBar* StatusBar() {
    return FxStatusBar();
}

CFxMatrixToolbar* Matrix() {
    CFxMainFrame* frame = Frame();
    return frame ? frame->GetMatrixToolbar() : nullptr;
}

CFxUI* UI() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetUI() : nullptr;
}

CFxPreferencesDisplay* DisplayPreferences() {
    CFxProfile* profile = GetFxCurrentProfile();
    CFxPreferences* preferences = profile ? profile->GetPreferences() : nullptr;
    return preferences ? preferences->GetDisplayPreferences() : nullptr;
}

short LockUI() {
    CFxHostAppServicesImpl* host = FxHostAppServices();
    return host ? host->getLOCKUI() : short(0);
}

bool AnyDrawingOpen() {
    CFxDocumentManager* documents = FxDocumentManager();
    return documents && documents->GetDocumentCount() > 0;
}

// The cast is unchecked, so callers must pass an event of type QEvent::StatusTip.
void ForwardStatusTip(QEvent* e) {
    if (CFxStatusBar* bar = StatusBar())
        bar->SetText(CFxString(static_cast<QStatusTipEvent*>(e)->tip()), true);
    else
        e->ignore();
}

} // namespace FxShell

CFxString FxStateEcho(const QString& state) {
    // Encoding comes after joining so that the brackets become entities too: state "A" is sent as
    // "&lt;A&gt;" between line breaks.
    return CFxString(QStringLiteral("\n<") + state + QStringLiteral(">\n")).EncodeHTML();
}
