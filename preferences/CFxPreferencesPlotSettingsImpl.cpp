/*
 * Implements one set of page set-up options that is stored twice, under a model-space and a
 * paper-space settings group. The base class does all the loading and saving, and each derived
 * class only supplies its group name through the constructor. The constructor, Load and Save are
 * written out here rather than made by the group macros the other preferences use, because the
 * group name belongs to the object and not to the class.
 */
#include "CFxPreferencesPlotSettingsImpl.h"

// (Type, NAME, DEFAULT, SAVED) in load order. The plot view handle keeps all 64 bits.
#define FX_PREFERENCES_PLOT_SETTINGS_KEYS(X)                                                                 \
    X(CFxString, PlotCfgName, CFxString(), true)                                                             \
    X(CFxString, CanonicalMediaName, CFxString(), true)                                                      \
    X(bool, UseStandardScale, true, true)                                                                    \
    X(int, StdScaleType, 0, true)                                                                            \
    X(double, CustomPrintScaleNumerator, 1.0, true)                                                          \
    X(double, CustomPrintScaleDenominator, 1.0, true)                                                        \
    X(int, PlotType, 0, true)                                                                                \
    X(std::uint64_t, PlotViewHandle, 0, true)                                                                \
    X(double, PlotWindowAreaXMin, 0.0, true)                                                                 \
    X(double, PlotWindowAreaXMax, 0.0, true)                                                                 \
    X(double, PlotWindowAreaYMin, 0.0, true)                                                                 \
    X(double, PlotWindowAreaYMax, 0.0, true)                                                                 \
    X(double, PlotWindowAreaZMin, 0.0, true)                                                                 \
    X(double, PlotWindowAreaZMax, 0.0, true)                                                                 \
    X(bool, PlotCentered, true, true)                                                                        \
    X(int, PlotRotation, 0, true)                                                                            \
    X(bool, PrintLineweights, true, true)                                                                    \
    X(int, ShadePlotResLevel, 0, true)                                                                       \
    X(int, ShadePlotCustomDPI, 0, true)                                                                      \
    X(bool, PrintToFile, true, true)                                                                         \
    X(int, PlotPaperUnits, 0, true)                                                                          \
    X(double, PrintOffsetX, 0.0, true)                                                                       \
    X(double, PrintOffsetY, 0.0, true)                                                                       \
    X(CFxString, CurrentStyleSheet, CFxString(), true)                                                       \
    X(bool, PlotPlotStyles, true, true)

// The reference is kept, not a copy, so the string passed in must outlive the object. Both derived
// classes pass a function's static string, which does.
CFxPreferencesPlotSettingsImpl::CFxPreferencesPlotSettingsImpl(const CFxString& group) : m_group(group) {
    FX_PREFERENCES_PLOT_SETTINGS_KEYS(FX_PREFERENCE_DEFAULT)
}

// A null store leaves the fields as they are, so a new object keeps its defaults.
void CFxPreferencesPlotSettingsImpl::Load(CFxSettings* settings) {
    if (!settings)
        return;
    // The local name group is there for the row macro, which is expanded once per key and finds
    // the store and the group by their names in this scope.
    const CFxString& group = m_group;
    FX_PREFERENCES_PLOT_SETTINGS_KEYS(FX_PREFERENCE_LOAD)
}

// Writes the same rows that Load reads, under the same group, so the two can't disagree on a key.
// A null store writes nothing.
void CFxPreferencesPlotSettingsImpl::Save(CFxSettings* settings) {
    if (!settings)
        return;
    const CFxString& group = m_group;
    FX_PREFERENCES_PLOT_SETTINGS_KEYS(FX_PREFERENCE_SAVE)
}

// GroupName can be called before the base is built because it is static and touches no member.
CFxModelSpacePreferencesPlotSettingsImpl::CFxModelSpacePreferencesPlotSettingsImpl()
    : CFxPreferencesPlotSettingsImpl(GroupName()) {}

// A local static is built on the first call, so the name is ready even if a group is constructed
// during static initialisation.
const CFxString& CFxModelSpacePreferencesPlotSettingsImpl::GroupName() {
    static const CFxString name(u"preferences_plotsettings_model");
    return name;
}

CFxPaperSpacePreferencesPlotSettingsImpl::CFxPaperSpacePreferencesPlotSettingsImpl()
    : CFxPreferencesPlotSettingsImpl(GroupName()) {}

// Must differ from the model-space name, or the two groups would overwrite each other's values in
// the store.
const CFxString& CFxPaperSpacePreferencesPlotSettingsImpl::GroupName() {
    static const CFxString name(u"preferences_plotsettings_paper");
    return name;
}
