/*
 * Turns the page rectangle of the export settings into a pixel size, renders the layout fitted to
 * it and encodes the image into the target file. One table ties extension, format number and
 * encoder name together, and serves both the lookup by extension and the export. The screen
 * resolution is a separate query with a process-wide override. Export does not consult it, so a
 * caller who wants screen resolution passes it on through SetDPI.
 */
#include "CFxExport.h"
#include "FxSaveFile.h"

#include "CFxLayoutViews.h"
#include "OdDbDatabase.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace {

// Each format: its number, the extensions it is known by and the image writer's name for it.
struct ExportFormat {
    int format;
    const char* extension;
    const char* writerFormat;
};
// Format 2 has two rows so that both spellings find it. FormatRow stops at the first, which is
// enough because both name the same encoder.
const ExportFormat kFormats[] = {
    {0, "png", "png"},
    {1, "bmp", "bmp"},
    {2, "jpg", "jpeg"},
    {2, "jpeg", "jpeg"},
};

const ExportFormat* FormatRow(int format) {
    for (const ExportFormat& row : kFormats)
        if (row.format == format)
            return &row;
    return nullptr;
}

// Zero stands for no override. SetScreenOverride sets or clears the two together, so GetScreen
// tests only the horizontal one.
int g_screenOverrideX = 0;
int g_screenOverrideY = 0;

} // namespace

int CFxExport::GetFormatByExtension(const QString& extension) {
    // Trimming comes first so that the dot is the first character: " .PNG" becomes "PNG" and gives
    // 0. Only one dot is dropped, so "..png" gives -1.
    QString name = extension.trimmed();
    if (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    for (const ExportFormat& row : kFormats)
        if (name.compare(QLatin1String(row.extension), Qt::CaseInsensitive) == 0)
            return row.format;
    return -1;
}

void CFxExport::SetScreenOverride(int dpiX, int dpiY) {
    const bool set = dpiX >= 1 && dpiY >= 1;
    g_screenOverrideX = set ? dpiX : 0;
    g_screenOverrideY = set ? dpiY : 0;
}

void CFxExport::GetScreen(int& dpiX, int& dpiY) {
    if (g_screenOverrideX >= 1) {
        dpiX = g_screenOverrideX;
        dpiY = g_screenOverrideY;
        return;
    }
    dpiX = dpiY = 96;
    // The screen is asked for only under a GUI application; with a console application, or none,
    // the cast gives null and 96 stays.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    if (!screen)
        return;
    dpiX = std::max(1, int(std::lround(screen->logicalDotsPerInchX())));
    dpiY = std::max(1, int(std::lround(screen->logicalDotsPerInchY())));
}

bool CFxExport::Export(int format, const CFxExportSettings& settings, QString* failure) {
    const ExportFormat* row = FormatRow(format);
    OdDbDatabase* database = settings.GetLayoutId().database();
    if (!row || settings.GetFileName().isEmpty() || !database)
        return false;
    // A page of 297 by 210 mm at 96 dpi gives 1122.5 by 793.7, rounded to 1123 by 794 pixels.
    const QRectF pixels = settings.ConvertUnits(settings.GetPageRect_mm(), CFxExportSettings::kMillimetres,
                                                CFxExportSettings::kPixels);
    const QSize size(int(std::lround(pixels.width())), int(std::lround(pixels.height())));
    // Checked before rendering, so no oversized image is allocated. A page rectangle that was
    // never set has zero sides and ends here too. These early refusals leave `failure` untouched.
    if (size.width() < 1 || size.height() < 1 || size.width() > kMaxSide || size.height() > kMaxSide)
        return false;

    const QImage image = CFxLayoutViews::RenderFitted(database, size);

    FxSaveFile file(settings.GetFileName());
    QImageWriter writer(&file, row->writerFormat);
    // The order matters: commit is reached only after the encoder has succeeded, so a failed write
    // never replaces the old file.
    if (file.open(QIODevice::WriteOnly) && writer.write(image) && file.commit())
        return true;
    // A write of the image that failed left its reason with the file; the encoder's own failure
    // names the file too.
    if (failure)
        *failure =
            !file.Failure().isEmpty()
                ? file.Failure()
                : QStringLiteral("Cannot write %1: %2.").arg(settings.GetFileName(), writer.errorString());
    return false;
}
