#include "CFxPlotterPreview.h"

#include "CFxLayoutViews.h"

#include "OdDbDatabase.h"
#include "OdDbLayout.h"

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

OdDbLayoutPtr CurrentLayout(OdDbDatabase* database) {
    return database ? OdDbLayout::cast(database->currentLayoutId().openObject()) : OdDbLayoutPtr();
}

bool IsSheet(OdDbDatabase* database) {
    const OdDbLayoutPtr layout = CurrentLayout(database);
    return !layout.isNull() && !layout->getBlockTableRecordId().isNull() &&
           layout->getBlockTableRecordId() != database->getModelSpaceId();
}

// A sheet is plotted on the paper it is laid out on, which its page set-up may leave to the
// sheet's limits: the page takes that paper's size, as it lies before the plot turns it.
void TakeSheetPaper(OdDbDatabase* database, CFxExportSettings& settings) {
    const CFxLayoutViews::PaperOutline outline = CFxLayoutViews::GetPaperOutline(*CurrentLayout(database));
    if (!outline.paper.isValidExtents())
        return;
    const OdGeVector3d size = outline.paper.maxPoint() - outline.paper.minPoint();
    QSizeF paper(size.x * outline.millimetres, size.y * outline.millimetres);
    if (settings.GetPlotRotation() % 2 == 1)
        paper.transpose();
    settings.SetPaperSize(paper);
}

} // namespace

CFxPlotterPreview::CFxPlotterPreview(const CFxExportSettings& settings, const QPixmap& page)
    : m_settings(settings), m_page(page) {}

CFxPlotterPreview CFxPlotterPreview::Plot(OdDbDatabase* database, const CFxExportSettings& given) {
    CFxExportSettings settings = given;
    const bool sheet = IsSheet(database);
    if (sheet)
        TakeSheetPaper(database, settings);
    const QSize page = PagePixels(settings);
    QSize upright = page;
    if (settings.GetPlotRotation() % 2 == 1)
        upright.transpose();
    QImage drawing(upright, QImage::Format_RGB32);
    drawing.fill(Qt::white);
    if (database)
        drawing = sheet ? CFxLayoutViews::RenderPage(database, upright)
                        : CFxLayoutViews::RenderFitted(database, upright);
    const QImage image = TurnOntoPage(drawing, settings.GetPlotRotation(), page);
    return CFxPlotterPreview(settings, QPixmap::fromImage(image));
}
