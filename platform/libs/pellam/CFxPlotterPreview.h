// The plotter of a preview: the page image of a plot, drawn as the device would print it.
#pragma once

#include "CFxExportSettings.h"

#include <QPixmap>

class OdDbDatabase;

class CFxPlotterPreview {
public:
    CFxPlotterPreview(const CFxExportSettings& settings, const QPixmap& page);

    // Draws the drawing's current layout onto paper, turned by the plot rotation: a sheet as its
    // page set-up lays it out on its own paper, the model fitted to the paper of the settings.
    // A null drawing gives blank paper.
    static CFxPlotterPreview Plot(OdDbDatabase* database, const CFxExportSettings& settings);

    const QPixmap& GetPageImage() const { return m_page; }
    CFxExportSettings GetExportSettingsCopy() const { return m_settings; }

    // Pixels of the page image per millimetre of paper, and the most pixels on its long side.
    static constexpr double kPixelsPerMillimetre = 4.0;
    static constexpr double kMaxPageSide = 3000.0;

private:
    CFxExportSettings m_settings;
    QPixmap m_page;
};
