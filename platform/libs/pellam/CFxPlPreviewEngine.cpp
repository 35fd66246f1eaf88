/*
 * Draws the current layout of a drawing into a page image and passes the engine that holds it to
 * one dialog shared by the whole process. The dialog has to be set before a preview is asked for,
 * or the answer is 0. The command entry checks for a drawing and a dialog first, so nothing is
 * rendered when the preview could not be shown.
 */
#include "CFxPlPreviewEngine.h"

#include "CFxPreviewDialog.h"
#include "CFxString.h"
#include "CFxSystemServices.h"

#include "OdDbCommandContext.h"
#include "OdDbDatabase.h"
#include "OdDbLayout.h"

#include <QCoreApplication>

namespace {

CFxPreviewDialog* g_dialog = nullptr;

void PrintLine(const QString& text) {
    if (CFxSystemServices* services = GetFxSystemServices())
        services->PrintLine(CFxString(text), nullptr);
}

} // namespace

CFxPlPreviewEngine::CFxPlPreviewEngine(const CFxPlotterPreview& plotter) : m_plotter(plotter) {}

CFxPlPreviewEngine CFxPlPreviewEngine::ForCurrentLayout(OdDbDatabase* database) {
    CFxExportSettings settings;
    // A null database or a layout that does not open keeps the default settings, and the plot is
    // made all the same.
    if (database) {
        OdDbLayoutPtr layout = OdDbLayout::cast(database->currentLayoutId().openObject());
        if (!layout.isNull())
            settings = CFxExportSettings(*layout);
    }
    return CFxPlPreviewEngine(CFxPlotterPreview::Plot(database, settings));
}

bool CFxPlPreviewEngine::isPlotAllowed() const {
    return m_plotter.GetExportSettingsCopy().HasPlotDevice();
}

int CFxPlPreviewEngine::ShowPreview() {
    return g_dialog ? g_dialog->ShowPreview(this) : 0;
}

void CFxPlPreviewEngine::SetPreviewDialog(CFxPreviewDialog* dialog) {
    g_dialog = dialog;
}

CFxPreviewDialog* CFxPlPreviewEngine::GetPreviewDialog() {
    return g_dialog;
}

int FxModulePlotPreview(OdEdCommandContext* context) {
    // The cast gives null for a context of another kind as well as for a null context, and both
    // end in the message below.
    auto* dbContext = dynamic_cast<OdDbCommandContext*>(context);
    OdDbDatabase* database = dbContext ? dbContext->database() : nullptr;
    if (!database || !g_dialog) {
        PrintLine(QCoreApplication::translate("CFxPlPreviewEngine", "Plot preview is not available."));
        return 0;
    }
    CFxPlPreviewEngine engine = CFxPlPreviewEngine::ForCurrentLayout(database);
    const int answer = engine.ShowPreview();
    // There is no plot driver on this platform: a plot asked for from the preview is reported,
    // not pretended.
    if (answer == 1)
        PrintLine(QCoreApplication::translate("CFxPlPreviewEngine", "Plotting to \"%1\" is not available.")
                      .arg(engine.GetPreviewPlotter()->GetExportSettingsCopy().GetDeviceName()));
    return answer;
}
