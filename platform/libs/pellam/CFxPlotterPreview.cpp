#include "CFxPlotterPreview.h"

#include "CFxLayoutViews.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Large paper gets fewer pixels per millimetre, so that the image stays within bounds.
QSize PagePixels(const CFxExportSettings& settings) {
    const QSizeF millimetres = settings.GetPaperSize();
    const double longSide = std::max(millimetres.width(), millimetres.height());
    const double scale =
        std::min(CFxPlotterPreview::kPixelsPerMillimetre, CFxPlotterPreview::kMaxPageSide / longSide);
    const QSizeF paper = millimetres * scale;
    return QSize(std::max(1, int(std::lround(paper.width()))), std::max(1, int(std::lround(paper.height()))));
}

// The drawing is drawn upright into a canvas that a quarter turn lays on its other side, then
// turned onto the paper. The preview shows quarter turns half a turn round, so they are turned the other way
// here.
QImage TurnOntoPage(const QImage& upright, int rotation, const QSize& page) {
    static const int kDegrees[] = {0, 270, 180, 90};
    QImage image(page, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(page.width() / 2.0, page.height() / 2.0);
    painter.rotate(kDegrees[rotation]);
    painter.drawImage(QPointF(-upright.width() / 2.0, -upright.height() / 2.0), upright);
    return image;
}

} // namespace

CFxPlotterPreview::CFxPlotterPreview(const CFxExportSettings& settings, const QPixmap& page)
    : m_settings(settings), m_page(page) {}

CFxPlotterPreview CFxPlotterPreview::Plot(OdDbDatabase* database, const CFxExportSettings& settings) {
    const QSize page = PagePixels(settings);
    QSize upright = page;
    if (settings.GetPlotRotation() % 2 == 1)
        upright.transpose();
    QImage drawing(upright, QImage::Format_RGB32);
    drawing.fill(Qt::white);
    if (database)
        drawing = CFxLayoutViews::RenderFitted(database, upright);
    const QImage image = TurnOntoPage(drawing, settings.GetPlotRotation(), page);
    return CFxPlotterPreview(settings, QPixmap::fromImage(image));
}
