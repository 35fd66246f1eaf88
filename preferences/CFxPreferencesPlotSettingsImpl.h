// The page set-up that new plots start from, one group for model space (settings group
// "preferences_plotsettings_model") and one for sheets ("preferences_plotsettings_paper"). The two
// classes differ only in their settings group.
#pragma once

#include "CFxPreferences.h"
#include "FxPreferenceOptions.h"

// (Type, NAME) in declaration order.
#define FX_PREFERENCES_PLOT_SETTINGS_FIELDS(X)                                                               \
    X(CFxString, PlotCfgName)                                                                                \
    X(CFxString, CanonicalMediaName)                                                                         \
    X(bool, UseStandardScale)                                                                                \
    X(int, StdScaleType)                                                                                     \
    X(double, CustomPrintScaleNumerator)                                                                     \
    X(double, CustomPrintScaleDenominator)                                                                   \
    X(int, PlotType)                                                                                         \
    X(std::uint64_t, PlotViewHandle)                                                                         \
    X(bool, PlotCentered)                                                                                    \
    X(int, PlotRotation)                                                                                     \
    X(bool, PrintLineweights)                                                                                \
    X(int, ShadePlotResLevel)                                                                                \
    X(int, ShadePlotCustomDPI)                                                                               \
    X(double, PlotWindowAreaXMin)                                                                            \
    X(double, PlotWindowAreaXMax)                                                                            \
    X(double, PlotWindowAreaYMin)                                                                            \
    X(double, PlotWindowAreaYMax)                                                                            \
    X(double, PlotWindowAreaZMin)                                                                            \
    X(double, PlotWindowAreaZMax)                                                                            \
    X(bool, PrintToFile)                                                                                     \
    X(int, PlotPaperUnits)                                                                                   \
    X(double, PrintOffsetX)                                                                                  \
    X(double, PrintOffsetY)                                                                                  \
    X(CFxString, CurrentStyleSheet)                                                                          \
    X(bool, PlotPlotStyles)

// Holds the page set-up values and the name of the settings group they are stored under. The
// constructor is protected, so an object is made through one of the two derived classes, which
// differ in the name they pass. The reference member also rules out assignment: to carry values
// from one group to another, go through the accessors.
class CFxPreferencesPlotSettingsImpl : public CFxPreferencesPlotSettings {
public:
    // The accessors and the members further down come from the same field list. A field added
    // there also needs a row in the key table of the implementation file, or it gets no default
    // and is neither loaded nor saved.
    FX_PREFERENCES_PLOT_SETTINGS_FIELDS(FX_PREFERENCE_ACCESSORS)

    virtual void Load(CFxSettings* settings);
    virtual void Save(CFxSettings* settings);

    // An ordinary method here, while the other groups have a static one, because the answer
    // depends on which derived class built the object.
    const CFxString& SettingsGroup() const { return m_group; }

protected:
    // Takes a string that must live as long as the object, so never pass a temporary.
    explicit CFxPreferencesPlotSettingsImpl(const CFxString& group);

private:
    // Refers to the static string inside the derived class's GroupName.
    const CFxString& m_group;
    // Declared in the field list's order, which differs from the load order: the plot window area
    // comes after ShadePlotCustomDPI here but before PlotCentered in the key table. Rows are
    // matched by name, so this does no harm.
    FX_PREFERENCES_PLOT_SETTINGS_FIELDS(FX_PREFERENCE_MEMBER)
};

// Adds no state of its own; it only fixes the group name for model space.
class CFxModelSpacePreferencesPlotSettingsImpl : public CFxPreferencesPlotSettingsImpl {
public:
    CFxModelSpacePreferencesPlotSettingsImpl();
    // Gives the group name without needing an object.
    static const CFxString& GroupName();
};

// The counterpart for sheets, with the same fields and defaults but separately stored values.
class CFxPaperSpacePreferencesPlotSettingsImpl : public CFxPreferencesPlotSettingsImpl {
public:
    CFxPaperSpacePreferencesPlotSettingsImpl();
    static const CFxString& GroupName();
};
