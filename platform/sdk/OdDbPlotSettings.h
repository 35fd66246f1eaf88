/*
 * Keeps a page set-up as a single table of fields. The class passes the table to one macro to
 * declare the fields, and the source file passes the same table to another to file them under the
 * AcDbPlotSettings marker, so the two cannot drift apart. Layouts derive from this class, which is
 * why modelType can look at itself as a layout when the flag does not answer.
 */
#pragma once
// The page set-up of a layout: device, paper, plotted area and scale. Files write it as the
// first subclass section of every layout (AcDbPlotSettings before AcDbLayout); this program does
// not plot from it but keeps it, so that a layout travels through a save unchanged.

#include "OdDbFieldIo.h"
#include "OdDbObject.h"

// Each row gives a field's type, getter, setter, group code and default. The code is what ties a
// value in a file to its field, so no two rows may share one. The rows are not in numeric order: 7
// stands between 74 and 75, and an expansion of the list visits them as written here, so give a
// new row its place with care. The default layout flags, 688, do not contain the model-type bit
// (688 & 1024 is 0), so a new set-up counts as model type only if it is the layout of model space.
#define ODDB_PLOT_SETTINGS_FIELDS(X)                                                                         \
    X(OdString, getPlotSettingsName, setPlotSettingsName, 1, OdString())                                     \
    X(OdString, getPlotCfgName, setPlotCfgName, 2, OdString("none_device"))                                  \
    X(OdString, getCanonicalMediaName, setCanonicalMediaName, 4, OdString())                                 \
    X(OdString, getPlotViewName, setPlotViewName, 6, OdString())                                             \
    X(double, getLeftMargin, setLeftMargin, 40, 0.0)                                                         \
    X(double, getBottomMargin, setBottomMargin, 41, 0.0)                                                     \
    X(double, getRightMargin, setRightMargin, 42, 0.0)                                                       \
    X(double, getTopMargin, setTopMargin, 43, 0.0)                                                           \
    X(double, getPaperWidth, setPaperWidth, 44, 0.0)                                                         \
    X(double, getPaperHeight, setPaperHeight, 45, 0.0)                                                       \
    X(double, getPlotOriginX, setPlotOriginX, 46, 0.0)                                                       \
    X(double, getPlotOriginY, setPlotOriginY, 47, 0.0)                                                       \
    X(double, getWindowMinX, setWindowMinX, 48, 0.0)                                                         \
    X(double, getWindowMinY, setWindowMinY, 49, 0.0)                                                         \
    X(double, getWindowMaxX, setWindowMaxX, 140, 0.0)                                                        \
    X(double, getWindowMaxY, setWindowMaxY, 141, 0.0)                                                        \
    X(double, getScaleNumerator, setScaleNumerator, 142, 1.0)                                                \
    X(double, getScaleDenominator, setScaleDenominator, 143, 1.0)                                            \
    X(OdInt16, getPlotLayoutFlags, setPlotLayoutFlags, 70, 688)                                              \
    X(OdInt16, getPlotPaperUnits, setPlotPaperUnits, 72, 0)                                                  \
    X(OdInt16, getPlotRotation, setPlotRotation, 73, 0)                                                      \
    X(OdInt16, getPlotType, setPlotType, 74, 5)                                                              \
    X(OdString, getCurrentStyleSheet, setCurrentStyleSheet, 7, OdString())                                   \
    X(OdInt16, getStdScaleType, setStdScaleType, 75, 16)                                                     \
    X(OdInt16, getShadePlot, setShadePlot, 76, 0)                                                            \
    X(OdInt16, getShadePlotResLevel, setShadePlotResLevel, 77, 2)                                            \
    X(OdInt16, getShadePlotCustomDPI, setShadePlotCustomDPI, 78, 300)                                        \
    X(double, getStdScale, setStdScale, 147, 1.0)                                                            \
    X(double, getPaperImageOriginX, setPaperImageOriginX, 148, 0.0)                                          \
    X(double, getPaperImageOriginY, setPaperImageOriginY, 149, 0.0)

class OdDbPlotSettings : public OdDbObject {
    ODRX_DECLARE_MEMBERS(OdDbPlotSettings);
    // A field added to the list appears here without further edits, and changing a row's getter or
    // setter name changes the class's public calls.
    ODDB_DECLARE_FIELDS(ODDB_PLOT_SETTINGS_FIELDS)

    OdString dxfName() const override { return OdString("PLOTSETTINGS"); }

    // Whether the set-up belongs to the model tab: the model-type flag (1024) of the layout
    // flags, or, for a layout whose file left the flag out, its block being model space.
    bool modelType() const;

protected:
    // Protected, so code outside the class and its descendants cannot construct one directly.
    OdDbPlotSettings() = default;
};

typedef OdSmartPtr<OdDbPlotSettings> OdDbPlotSettingsPtr;
