// The plot library's preview engine: the plot of one layout, shown through the dialog the program
// hands the library.
#pragma once

#include "CFxPlotterPreview.h"

class CFxPreviewDialog;
class OdDbDatabase;
class OdEdCommandContext;

class CFxPlPreviewEngine {
public:
    explicit CFxPlPreviewEngine(const CFxPlotterPreview& plotter);
    // The preview of the drawing's current layout with the layout's page set-up.
    static CFxPlPreviewEngine ForCurrentLayout(OdDbDatabase* database);

    // Plotting is offered only when the page set-up names a device.
    bool isPlotAllowed() const;
    CFxPlotterPreview* GetPreviewPlotter() { return &m_plotter; }
    // The dialog's answer (1 plot, 2 close), or 0 when the program has handed over no dialog.
    int ShowPreview();

    // The dialog is not owned; null removes it.
    static void SetPreviewDialog(CFxPreviewDialog* dialog);
    static CFxPreviewDialog* GetPreviewDialog();

private:
    CFxPlotterPreview m_plotter;
};

// Entry for the command modules: previews the command's drawing and reports the outcome on the
// command line. Returns the dialog's answer, or 0 when there is no drawing or no dialog.
extern "C" int FxModulePlotPreview(OdEdCommandContext* context);
