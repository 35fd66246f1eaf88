// The plot library's preview engine: shows previews through the dialog the program hands it.
#pragma once

class CFxPreviewDialog;
class OdRxObject;

class CFxPlPreviewEngine {
public:
    // The dialog is not owned; null removes it.
    static void SetPreviewDialog(CFxPreviewDialog* dialog);
    static CFxPreviewDialog* GetPreviewDialog();
    // The dialog's answer, or 0 when the program has handed over no dialog.
    static int ShowPreview(OdRxObject* plotSettings);
};
