// The preview dialog that the system services hand the plot library: it shows the plot preview
// window for the library's preview engine.
#pragma once

#include "CFxPreviewDialog.h"

class CFxPreviewDialogImp : public CFxPreviewDialog {
public:
    // 1 when the user chose Print, 2 when the preview was closed in any other way.
    int ShowPreview(CFxPlPreviewEngine* engine) override;
};
