// What a plot is made with: the device, the paper and how the drawing is turned on it.
#pragma once

#include "OdDbObjectId.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

class OdDbPlotSettings;

class CFxExportSettings {
public:
    CFxExportSettings() = default;
    // Taken from a layout's page set-up; a missing paper size gives landscape A4.
    explicit CFxExportSettings(const OdDbPlotSettings& settings);

    // The turn of the drawing on the paper: 0, 90, 180 or 270 degrees as 0 to 3.
    int GetPlotRotation() const { return m_rotation; }
    void SetPlotRotation(int rotation);
    QString GetDeviceName() const { return m_device; }
    void SetDeviceName(const QString& device) { m_device = device; }
    // The paper in millimetres, as it lies before the drawing is turned.
    QSizeF GetPaperSize() const { return m_paper; }
    void SetPaperSize(const QSizeF& millimetres);
    // True when the settings name a device that can plot.
    bool HasPlotDevice() const;

    // An export of a layout into a file: the layout, its page set-up and the file written.
    CFxExportSettings(const OdDbObjectId& layoutId, const OdDbPlotSettings& settings,
                      const QString& fileName);
    OdDbObjectId GetLayoutId() const { return m_layoutId; }
    QString GetFileName() const { return m_fileName; }
    // The resolution of an image export, in dots per inch; values below 1 are taken as 96.
    void SetDPI(int horizontal, int vertical);
    int GetDPIX() const { return m_dpiX; }
    int GetDPIY() const { return m_dpiY; }
    // The units of page set-ups: inches 0, millimetres 1, pixels 2 (at this resolution).
    enum Units { kInches = 0, kMillimetres = 1, kPixels = 2 };
    // The rectangle in other units; an unknown unit leaves it as it is.
    QRectF ConvertUnits(const QRectF& rect, int from, int to) const;
    // The paper, and the part of it the drawing is drawn on, in millimetres.
    void SetPaperRect_mm(const QRectF& rect) { m_paperRect = rect; }
    void SetPageRect_mm(const QRectF& rect) { m_pageRect = rect; }
    QRectF GetPaperRect_mm() const { return m_paperRect; }
    QRectF GetPageRect_mm() const { return m_pageRect; }

private:
    int m_rotation = 0;
    QString m_device = QStringLiteral("none_device");
    QSizeF m_paper = QSizeF(297.0, 210.0);
    OdDbObjectId m_layoutId;
    QString m_fileName;
    int m_dpiX = 96;
    int m_dpiY = 96;
    QRectF m_paperRect;
    QRectF m_pageRect;
};
