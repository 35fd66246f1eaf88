/*
 * Blocks until the preview window closes, then maps its result code.
 */
#include "CFxPreviewDialogImp.h"

#include "CDaZedPlotPreview.h"

int CFxPreviewDialogImp::ShowPreview(CFxPlPreviewEngine* engine) {
    CDaZedPlotPreview dialog(engine, nullptr);
    return dialog.exec() == CDaZedPlotPreview::kPrint ? 1 : 2;
}
