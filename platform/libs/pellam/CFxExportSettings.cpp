/*
 * Gathers what a plot or an image export is made with, and converts rectangles between inches,
 * millimetres and pixels. Both constructors that read a page set-up go through the setters, so the
 * same range checks hold for stored and for passed values. A bad rotation becomes 0 and a bad
 * resolution 96, while unusable paper leaves the size as it was. The paper and page rectangles are
 * not derived from the paper size; the caller sets them.
 */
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
    // Both sides must be usable, so the size never mixes an old side with a new one.
    if (UsablePaperSide(millimetres.width()) && UsablePaperSide(millimetres.height()))
        m_paper = millimetres;
}

bool CFxExportSettings::HasPlotDevice() const {
    return !m_device.isEmpty() && m_device.compare(QLatin1String("none_device"), Qt::CaseInsensitive) != 0;
}

// The page rectangle is still empty after this, so an image export needs SetPageRect_mm first.
CFxExportSettings::CFxExportSettings(const OdDbObjectId& layoutId, const OdDbPlotSettings& settings,
                                     const QString& fileName)
    : CFxExportSettings(settings) {
    m_layoutId = layoutId;
    m_fileName = fileName;
}

void CFxExportSettings::SetDPI(int horizontal, int vertical) {
    m_dpiX = horizontal >= 1 ? horizontal : 96;
    m_dpiY = vertical >= 1 ? vertical : 96;
}

QRectF CFxExportSettings::ConvertUnits(const QRectF& rect, int from, int to) const {
    // Horizontal and vertical sizes per inch of each unit.
    auto perInch = [this](int units, double& x, double& y) {
        switch (units) {
        case kInches:
            x = y = 1.0;
            return true;
        case kMillimetres:
            x = y = 25.4;
            return true;
        case kPixels:
            x = m_dpiX;
            y = m_dpiY;
            return true;
        default:
            return false;
        }
    };
    double fromX = 0, fromY = 0, toX = 0, toY = 0;
    if (!perInch(from, fromX, fromY) || !perInch(to, toX, toY))
        return rect;
    // Position and size are scaled alike, each axis by its own factor: 50.8 mm at 96 dpi gives
    // 50.8 * 96 / 25.4 = 192 pixels. The divisor is never zero, because SetDPI keeps the
    // resolution at 1 or more.
    return QRectF(rect.x() * toX / fromX, rect.y() * toY / fromY, rect.width() * toX / fromX,
                  rect.height() * toY / fromY);
}
