#include "CFxPlPreviewEngine.h"

#include "CFxPreviewDialog.h"

namespace {

CFxPreviewDialog* g_dialog = nullptr;

} // namespace

void CFxPlPreviewEngine::SetPreviewDialog(CFxPreviewDialog* dialog) {
    g_dialog = dialog;
}

CFxPreviewDialog* CFxPlPreviewEngine::GetPreviewDialog() {
    return g_dialog;
}

int CFxPlPreviewEngine::ShowPreview(OdRxObject* plotSettings) {
    return g_dialog ? g_dialog->ShowPreview(plotSettings) : 0;
}
