/*
 * Asks the system-services object for a part anew at each call and keeps no pointer here; the
 * status bar is reached through the main frame, so it is null whenever the frame is.
 */
#include "FxServiceParts.h"

#include "CFxMainFrame.h"
#include "CFxSystemServices.h"

CFxMainFrame* FxMainFrame() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetMainFrame() : nullptr;
}

CFxStatusBar* FxStatusBar() {
    CFxMainFrame* frame = FxMainFrame();
    return frame ? frame->GetFxStatusBar() : nullptr;
}

CFxDocumentManager* FxDocumentManager() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetDocumentManager() : nullptr;
}

CFxHostAppServicesImpl* FxHostAppServices() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetHostAppServices() : nullptr;
}
