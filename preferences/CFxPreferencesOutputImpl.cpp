/*
 * Keeps each output option's type, default and saved flag in one row, from which both the
 * constructor and the load and save code are made. Changing a default here affects profiles whose
 * store has no value for that key.
 */
#include "CFxPreferencesOutputImpl.h"

// (Type, NAME, DEFAULT, SAVED) in load order.
#define FX_PREFERENCES_OUTPUT_KEYS(X)                                                                        \
    X(int, PrinterSpoolAlert, 0, true)                                                                       \
    X(bool, PrinterPaperSizeAlert, true, true)                                                               \
    X(bool, PlotLegacy, false, true)                                                                         \
    X(bool, UseLastPlotSettings, false, true)                                                                \
    X(CFxString, DefaultOutputDevice, CFxString(), true)                                                     \
    X(CFxString, DefaultPlotStyleTable, CFxString(), true)                                                   \
    X(bool, AutoSavePlotLog, true, true)                                                                     \
    X(bool, SaveContinuousPlotLog, true, true)                                                               \
    X(CFxString, RecentPrinterName, CFxString(), true)                                                       \
    X(bool, SaveChangesToLayout, false, true)

// A new group starts with the paper-size alert and both plot-log switches on, and with PlotLegacy,
// UseLastPlotSettings and SaveChangesToLayout off.
FX_PREFERENCE_GROUP_DEFAULTS(CFxPreferencesOutputImpl, FX_PREFERENCES_OUTPUT_KEYS)

FX_PREFERENCE_GROUP_IO(CFxPreferencesOutputImpl, FX_PREFERENCES_OUTPUT_KEYS, u"preferences_output")
