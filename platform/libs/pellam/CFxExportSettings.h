// What a plot is made with: the device, the paper and how the drawing is turned on it.
#pragma once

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

private:
    int m_rotation = 0;
    QString m_device = QStringLiteral("none_device");
    QSizeF m_paper = QSizeF(297.0, 210.0);
};
