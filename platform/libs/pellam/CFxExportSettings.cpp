#include "CFxExportSettings.h"

#include "CFxString.h"

#include "OdDbPlotSettings.h"

#include <cmath>

namespace {

// Paper beyond a few metres is a broken page set-up, not a plot.
constexpr double kMaxPaper = 10000.0;

bool UsablePaperSide(double millimetres) {
    return std::isfinite(millimetres) && millimetres >= 1.0 && millimetres <= kMaxPaper;
}

} // namespace

CFxExportSettings::CFxExportSettings(const OdDbPlotSettings& settings) {
    SetPlotRotation(settings.getPlotRotation());
    m_device = CFxString(settings.getPlotCfgName()).toQString();
    SetPaperSize(QSizeF(settings.getPaperWidth(), settings.getPaperHeight()));
}

void CFxExportSettings::SetPlotRotation(int rotation) {
    m_rotation = rotation >= 0 && rotation <= 3 ? rotation : 0;
}

void CFxExportSettings::SetPaperSize(const QSizeF& millimetres) {
    if (UsablePaperSide(millimetres.width()) && UsablePaperSide(millimetres.height()))
        m_paper = millimetres;
}

bool CFxExportSettings::HasPlotDevice() const {
    return !m_device.isEmpty() && m_device.compare(QLatin1String("none_device"), Qt::CaseInsensitive) != 0;
}
