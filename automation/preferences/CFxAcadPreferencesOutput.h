// The Output section of the options for automation clients: plotting defaults and plot styles. Every property
// reads and writes its kernel store afresh; the rows below are the whole section.
#pragma once

#include "CComTypeInfoHolder.h"
#include "FxAtlCom.h"
#include "FxPreferenceProperty.h"
#include "QDAR_AC_X.h"

// X(Name, Type, Rule, Store): see FxPreferenceProperty.h.
#define FX_PREFERENCES_OUTPUT_PROPERTIES(X)                                                                  \
    X(DefaultOutputDevice, BSTR, FxText{}, FX_PREF_GROUP(Output, DefaultOutputDevice))                       \
    X(PrinterSpoolAlert, AcPrinterSpoolAlert, FxNumber{}, FX_PREF_GROUP(Output, PrinterSpoolAlert))          \
    X(PrinterPaperSizeAlert, VARIANT_BOOL, FxBool{}, FX_PREF_GROUP(Output, PrinterPaperSizeAlert))           \
    X(PlotLegacy, VARIANT_BOOL, FxBool{}, FX_PREF_GROUP(Output, PlotLegacy))                                 \
    X(OLEQuality, AcOleQuality, FxNumber{}, FX_PREF_HOST(OLEQUALITY))                                        \
    X(UseLastPlotSettings, VARIANT_BOOL, FxBool{}, FX_PREF_GROUP(Output, UseLastPlotSettings))               \
    X(PlotPolicy, AcPlotPolicy, FxNumber{}, FX_PREF_HOST(PSTYLEPOLICY))                                      \
    X(DefaultPlotStyleTable, BSTR, FxText{}, FX_PREF_GROUP(Output, DefaultPlotStyleTable))                   \
    X(DefaultPlotStyleForObjects, BSTR, FxText{}, FX_PREF_HOST(DEFPLSTYLE))                                  \
    X(DefaultPlotStyleForLayer, BSTR, FxText{}, FX_PREF_HOST(DEFLPLSTYLE))

// Has no data members, so two instances see each other's changes at their next get. The object is
// only a typed front for the stores named in the rows.
class CFxAcadPreferencesOutput : public CComObjectRootEx<CComMultiThreadModel>,
                                 public IDispatchImpl<IAcadPreferencesOutput, &IID_IAcadPreferencesOutput,
                                                      &LIBID_QDAR_AC_X, kQDAR_AC_XMajor, kQDAR_AC_XMinor> {
public:
    // Both entries lead to the same dual interface, so a script that asks for IDispatch and a
    // client bound to IAcadPreferencesOutput reach the same accessors.
    BEGIN_COM_MAP(CFxAcadPreferencesOutput)
    COM_INTERFACE_ENTRY2(IDispatch, IAcadPreferencesOutput)
    COM_INTERFACE_ENTRY(IAcadPreferencesOutput)
    END_COM_MAP()

    // IAcadPreferencesOutput
    HRESULT get_Application(IAcadApplication** pAppObj) override;
    // Some rows go to host variables and others to the Output group. Two of the host names differ
    // by a single letter and are easy to swap: DefaultPlotStyleForObjects uses DEFPLSTYLE,
    // DefaultPlotStyleForLayer uses DEFLPLSTYLE. The type column must agree with the interface, or
    // the generated override does not compile.
    FX_PREFERENCES_OUTPUT_PROPERTIES(FX_PREFERENCE_PROPERTY_DECLARATION)
};
