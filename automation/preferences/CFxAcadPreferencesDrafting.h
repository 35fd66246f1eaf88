// The Drafting section of the options for automation clients: object-snap marker, magnet, tooltips and
// aperture, and the tracking vectors (the bits of DYNASNAP and TRACKPATH). Every property reads and writes
// its kernel store afresh; the rows below are the whole section.
#pragma once

#include "CComTypeInfoHolder.h"
#include "FxAtlCom.h"
#include "FxPreferenceProperty.h"
#include "QDAR_AC_X.h"

// X(Name, Type, Rule, Store): see FxPreferenceProperty.h.
#define FX_PREFERENCES_DRAFTING_PROPERTIES(X)                                                                \
    X(DynaSnapMarker, VARIANT_BOOL, FxBit{1}, FX_PREF_HOST(DYNASNAP))                                        \
    X(DynaSnapMagnet, VARIANT_BOOL, FxBit{4}, FX_PREF_HOST(DYNASNAP))                                        \
    X(DynaSnapTooltip, VARIANT_BOOL, FxBit{2}, FX_PREF_HOST(DYNASNAP))                                       \
    X(DynaSnapAperture, VARIANT_BOOL, FxBool{}, FX_PREF_HOST(APBOX))                                         \
    X(DynaSnapApertureSize, LONG, FxNumber{}, FX_PREF_HOST(APERTURE))                                        \
    X(DynaSnapMarkerColor, AcColor, FxNumber{}, FX_PREF_GROUP(Drafting, DynaSnapMarkerColor))                \
    X(DynaSnapMarkerSize, LONG, FxNumber{}, FX_PREF_GROUP(Drafting, DynaSnapMarkerSize))                     \
    X(PolarTrackingVector, VARIANT_BOOL, FxBit{2}, FX_PREF_HOST(TRACKPATH))                                  \
    X(FullScreenTrackingVector, VARIANT_BOOL, FxBit{1}, FX_PREF_HOST(TRACKPATH))                             \
    X(AutoTrackTooltip, VARIANT_BOOL, FxBit{32}, FX_PREF_HOST(DYNASNAP))                                     \
    X(AlignmentPointAcquisition, AcAlignmentPointAcquisition, FxNumber{},                                    \
      FX_PREF_GROUP(Drafting, AlignmentPointAcquisition))

class CFxAcadPreferencesDrafting
    : public CComObjectRootEx<CComMultiThreadModel>,
      public IDispatchImpl<IAcadPreferencesDrafting, &IID_IAcadPreferencesDrafting, &LIBID_QDAR_AC_X,
                           kQDAR_AC_XMajor, kQDAR_AC_XMinor> {
public:
    BEGIN_COM_MAP(CFxAcadPreferencesDrafting)
    COM_INTERFACE_ENTRY2(IDispatch, IAcadPreferencesDrafting)
    COM_INTERFACE_ENTRY(IAcadPreferencesDrafting)
    END_COM_MAP()

    // IAcadPreferencesDrafting
    HRESULT get_Application(IAcadApplication** pAppObj) override;
    FX_PREFERENCES_DRAFTING_PROPERTIES(FX_PREFERENCE_PROPERTY_DECLARATION)
};
