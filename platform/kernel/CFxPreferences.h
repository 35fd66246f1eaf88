// The preference groups of a profile as the program reads and writes them. Each group is an
// interface of Get/Set pairs, getter first, one pair per option in the group's slot order; the
// container hands out one object of each group. Colours are 0x00BBGGRR (red in the low byte).
#pragma once

#include "CFxString.h"

#include <cstdint>

// One option's getter and setter, and each of them alone for the groups whose slots split a pair.
#define FX_PREFERENCE_GET_SLOT(Type, NAME) virtual Type Get##NAME() const = 0;
#define FX_PREFERENCE_SET_SLOT(Type, NAME) virtual void Set##NAME(const Type& value) = 0;
#define FX_PREFERENCE_PAIR_SLOTS(Type, NAME)                                                                 \
    FX_PREFERENCE_GET_SLOT(Type, NAME) FX_PREFERENCE_SET_SLOT(Type, NAME)

// Settings group "preferences_display": the drawing windows, the command window, the crosshairs
// and the toolbars. Setting DisplayScrollBars, DisplayLayoutTabs, TextFont, TextFontSize,
// TextWinBackgrndColor, TextWinTextColor or UseLargeToolbarsButtons also applies the value to the
// open windows of the current profile.
#define FX_PREFERENCES_DISPLAY_SLOTS(X)                                                                      \
    X(bool, LayoutDisplayMargins)                                                                            \
    X(bool, LayoutDisplayPaper)                                                                              \
    X(bool, LayoutDisplayPaperShadow)                                                                        \
    X(bool, LayoutShowPlotSetup)                                                                             \
    X(bool, LayoutCreateViewport)                                                                            \
    X(bool, DisplayScrollBars)                                                                               \
    X(bool, DisplayScreenMenu)                                                                               \
    X(bool, DisplayLayoutTabs)                                                                               \
    X(bool, TrueColorImages)                                                                                 \
    X(int, DockedVisibleLines)                                                                               \
    X(int, GraphicsWinModelBackgrndColor)                                                                    \
    X(int, ModelCrosshairColor)                                                                              \
    X(int, GraphicsWinLayoutBackgrndColor)                                                                   \
    X(int, TextWinBackgrndColor)                                                                             \
    X(int, TextWinTextColor)                                                                                 \
    X(int, LayoutCrosshairColor)                                                                             \
    X(int, AutoTrackingVecColor)                                                                             \
    X(int, LayoutAutoTrackingVecColor)                                                                       \
    X(CFxString, TextFont)                                                                                   \
    X(int, TextFontStyle)                                                                                    \
    X(int, TextFontSize)                                                                                     \
    X(int, HistoryLines)                                                                                     \
    X(bool, CrosshairTintMode)                                                                               \
    X(int, CrosshairXAxisColor)                                                                              \
    X(int, CrosshairYAxisColor)                                                                              \
    X(int, CrosshairZAxisColor)                                                                              \
    X(bool, UseLargeToolbarsButtons)                                                                         \
    X(bool, DisplayOptionToolbar)                                                                            \
    X(bool, LineTypeShowDetails)                                                                             \
    X(int, PropertiesWindowDisplayMode)                                                                      \
    X(int, LargeToolbarsIconSize)                                                                            \
    X(int, SmallToolbarsIconSize)                                                                            \
    X(bool, ColorComboBoxSortMode)                                                                           \
    X(int, RefeditBackgrndColor)                                                                             \
    X(int, OptionsToolbarMode)

// Settings group "preferences_drafting".
#define FX_PREFERENCES_DRAFTING_SLOTS(X)                                                                     \
    X(int, DynaSnapMarkerColor)                                                                              \
    X(int, DynaSnapMarkerSize)                                                                               \
    X(int, AlignmentPointAcquisition)

// Settings group "preferences_opensave".
#define FX_PREFERENCES_OPEN_SAVE_SLOTS(X)                                                                    \
    X(bool, FullCRCValidation)                                                                               \
    X(CFxString, TempFileExtension)                                                                          \
    X(int, ProxyImage)                                                                                       \
    X(bool, AutoAudit)                                                                                       \
    X(int, SaveAsType)                                                                                       \
    X(bool, TryRecovery)                                                                                     \
    X(bool, UseOriginalFormat)                                                                               \
    X(int, ForceOpenWithCodepage)                                                                            \
    X(bool, ForceOpenWithCtbPrintMode)

// Settings group "preferences_output".
#define FX_PREFERENCES_OUTPUT_SLOTS(X)                                                                       \
    X(CFxString, DefaultOutputDevice)                                                                        \
    X(int, PrinterSpoolAlert)                                                                                \
    X(bool, PrinterPaperSizeAlert)                                                                           \
    X(bool, PlotLegacy)                                                                                      \
    X(bool, UseLastPlotSettings)                                                                             \
    X(CFxString, DefaultPlotStyleTable)                                                                      \
    X(bool, AutoSavePlotLog)                                                                                 \
    X(bool, SaveContinuousPlotLog)                                                                           \
    X(CFxString, RecentPrinterName)                                                                          \
    X(bool, SaveChangesToLayout)

// Settings group "preferences_selection".
#define FX_PREFERENCES_SELECTION_SLOTS(X) X(bool, PickGroup)

// Settings group "preferences_user".
#define FX_PREFERENCES_USER_SLOTS(X)                                                                         \
    X(int, KeyboardAccelerator)                                                                              \
    X(bool, HyperlinkDisplayCursor)                                                                          \
    X(bool, HyperlinkDisplayTooltip)                                                                         \
    X(int, SCMTimeValue)                                                                                     \
    X(CFxString, ToggleLanguages)                                                                            \
    X(int, UseFullPath)                                                                                      \
    X(int, KeepPaperUnits)

// Settings group "preferences_enterpoint".
#define FX_PREFERENCES_ENTERPOINT_SLOTS(X)                                                                   \
    X(bool, RemainOnScreen)                                                                                  \
    X(bool, AngDistTogether)                                                                                 \
    X(bool, PresetRelativePoint)

// Settings group "preferences_matrixtoolbar": the Tool Matrix palette's view and its number of open
// small-view columns, read when the palette is first shown and stored when it is destroyed.
#define FX_PREFERENCES_MATRIX_TOOLBAR_SLOTS(X)                                                               \
    X(bool, ExtendedView)                                                                                    \
    X(int, PreferredColumnCount)

class CFxPreferencesDisplay {
public:
    virtual ~CFxPreferencesDisplay() = default;
    FX_PREFERENCES_DISPLAY_SLOTS(FX_PREFERENCE_PAIR_SLOTS)
};

class CFxPreferencesDrafting {
public:
    virtual ~CFxPreferencesDrafting() = default;
    FX_PREFERENCES_DRAFTING_SLOTS(FX_PREFERENCE_PAIR_SLOTS)
};

class CFxPreferencesOpenSave {
public:
    virtual ~CFxPreferencesOpenSave() = default;
    FX_PREFERENCES_OPEN_SAVE_SLOTS(FX_PREFERENCE_PAIR_SLOTS)
};

class CFxPreferencesOutput {
public:
    virtual ~CFxPreferencesOutput() = default;
    FX_PREFERENCES_OUTPUT_SLOTS(FX_PREFERENCE_PAIR_SLOTS)
};

// Settings groups "preferences_plotsettings_model" and "preferences_plotsettings_paper": the page
// set-up that new plots of model space and of sheets start from. The plot window's corners come as
// four getters and then four setters, and the print offset's setter precedes its getter.
class CFxPreferencesPlotSettings {
public:
    virtual ~CFxPreferencesPlotSettings() = default;
    FX_PREFERENCE_PAIR_SLOTS(CFxString, PlotCfgName)
    FX_PREFERENCE_PAIR_SLOTS(CFxString, CanonicalMediaName)
    FX_PREFERENCE_PAIR_SLOTS(bool, UseStandardScale)
    FX_PREFERENCE_PAIR_SLOTS(int, StdScaleType)
    FX_PREFERENCE_PAIR_SLOTS(double, CustomPrintScaleNumerator)
    FX_PREFERENCE_PAIR_SLOTS(double, CustomPrintScaleDenominator)
    FX_PREFERENCE_PAIR_SLOTS(int, PlotType)
    FX_PREFERENCE_PAIR_SLOTS(std::uint64_t, PlotViewHandle)
    FX_PREFERENCE_GET_SLOT(double, PlotWindowAreaXMin)
    FX_PREFERENCE_GET_SLOT(double, PlotWindowAreaXMax)
    FX_PREFERENCE_GET_SLOT(double, PlotWindowAreaYMin)
    FX_PREFERENCE_GET_SLOT(double, PlotWindowAreaYMax)
    FX_PREFERENCE_SET_SLOT(double, PlotWindowAreaXMin)
    FX_PREFERENCE_SET_SLOT(double, PlotWindowAreaXMax)
    FX_PREFERENCE_SET_SLOT(double, PlotWindowAreaYMin)
    FX_PREFERENCE_SET_SLOT(double, PlotWindowAreaYMax)
    FX_PREFERENCE_GET_SLOT(double, PlotWindowAreaZMin)
    FX_PREFERENCE_GET_SLOT(double, PlotWindowAreaZMax)
    FX_PREFERENCE_SET_SLOT(double, PlotWindowAreaZMin)
    FX_PREFERENCE_SET_SLOT(double, PlotWindowAreaZMax)
    FX_PREFERENCE_PAIR_SLOTS(bool, PlotCentered)
    FX_PREFERENCE_PAIR_SLOTS(int, PlotRotation)
    FX_PREFERENCE_PAIR_SLOTS(bool, PrintLineweights)
    FX_PREFERENCE_PAIR_SLOTS(int, ShadePlotResLevel)
    FX_PREFERENCE_PAIR_SLOTS(int, ShadePlotCustomDPI)
    FX_PREFERENCE_PAIR_SLOTS(bool, PrintToFile)
    FX_PREFERENCE_PAIR_SLOTS(int, PlotPaperUnits)
    FX_PREFERENCE_SET_SLOT(double, PrintOffsetX)
    FX_PREFERENCE_GET_SLOT(double, PrintOffsetX)
    FX_PREFERENCE_SET_SLOT(double, PrintOffsetY)
    FX_PREFERENCE_GET_SLOT(double, PrintOffsetY)
    FX_PREFERENCE_PAIR_SLOTS(CFxString, CurrentStyleSheet)
    FX_PREFERENCE_PAIR_SLOTS(bool, PlotPlotStyles)
};

class CFxPreferencesSelection {
public:
    virtual ~CFxPreferencesSelection() = default;
    FX_PREFERENCES_SELECTION_SLOTS(FX_PREFERENCE_PAIR_SLOTS)
};

// Settings group "preferences_system". The interface declares no destructor: its objects live and
// die with their profile. UseDefaultFileLocationSetting can be read here but set only by the
// implementation.
class CFxPreferencesSystem {
public:
    FX_PREFERENCE_PAIR_SLOTS(bool, DisplayOLEScale)
    FX_PREFERENCE_PAIR_SLOTS(bool, StoreSQLIndex)
    FX_PREFERENCE_PAIR_SLOTS(bool, TablesReadOnly)
    FX_PREFERENCE_PAIR_SLOTS(bool, EnableStartupDialog)
    FX_PREFERENCE_PAIR_SLOTS(bool, BeepOnError)
    FX_PREFERENCE_PAIR_SLOTS(bool, ShowWarningMessages)
    FX_PREFERENCE_PAIR_SLOTS(CFxString, HelpFileName)
    FX_PREFERENCE_PAIR_SLOTS(bool, UsePerformanceMonitor)
    FX_PREFERENCE_PAIR_SLOTS(bool, CheckBackBufferIssues)
    FX_PREFERENCE_PAIR_SLOTS(bool, CheckForSwaleUpdates)
    FX_PREFERENCE_PAIR_SLOTS(CFxString, AdditionalSupportPaths)
    FX_PREFERENCE_GET_SLOT(int, UseDefaultFileLocationSetting)
    FX_PREFERENCE_PAIR_SLOTS(bool, LoadMFCUI)
    // Drawings open as top-level windows rather than sub-windows of the main window.
    FX_PREFERENCE_PAIR_SLOTS(bool, TopLevelMode)
    FX_PREFERENCE_PAIR_SLOTS(bool, 3DMousePlugged)
};

class CFxPreferencesUser {
public:
    virtual ~CFxPreferencesUser() = default;
    FX_PREFERENCES_USER_SLOTS(FX_PREFERENCE_PAIR_SLOTS)
};

class CFxPreferencesEnterpoint {
public:
    virtual ~CFxPreferencesEnterpoint() = default;
    FX_PREFERENCES_ENTERPOINT_SLOTS(FX_PREFERENCE_PAIR_SLOTS)
};

class CFxPreferencesMatrixToolbar {
public:
    virtual ~CFxPreferencesMatrixToolbar() = default;
    FX_PREFERENCES_MATRIX_TOOLBAR_SLOTS(FX_PREFERENCE_PAIR_SLOTS)
};

// Settings group "preferences_hatch": the colour number of the default gradient, 0 to 65535.
class CFxPreferencesHatch {
public:
    virtual ~CFxPreferencesHatch() = default;
    FX_PREFERENCE_PAIR_SLOTS(std::uint16_t, DefaultGradientColor)
};

// The twelve groups of one profile. The pointers live as long as the profile; callers never
// delete them.
class CFxPreferences {
public:
    virtual ~CFxPreferences() = default;

    virtual CFxPreferencesDisplay* GetDisplayPreferences() = 0;
    virtual CFxPreferencesDrafting* GetDraftingPreferences() = 0;
    virtual CFxPreferencesOpenSave* GetOpenSavePreferences() = 0;
    virtual CFxPreferencesOutput* GetOutputPreferences() = 0;
    // The model-space group while the active drawing shows its model tab, the paper-space group
    // while it shows a sheet; the model-space group without an active drawing.
    virtual CFxPreferencesPlotSettings* GetPlotSettingsPreferences() = 0;
    virtual CFxPreferencesSelection* GetSelectionPreferences() = 0;
    virtual CFxPreferencesSystem* GetSystemPreferences() = 0;
    virtual CFxPreferencesUser* GetUserPreferences() = 0;
    virtual CFxPreferencesEnterpoint* GetEnterpointPreferences() = 0;
    virtual CFxPreferencesMatrixToolbar* GetMatrixToolbarPreferences() = 0;
    virtual CFxPreferencesHatch* GetHatchPreferences() = 0;
};
