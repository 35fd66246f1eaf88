// The User section of the options for automation clients: keyboard priority, hyperlinks, insertion units and
// the right-click menus (the bits of SHORTCUTMENU). Every property reads and writes its kernel store afresh;
// the rows below are the whole section.
#pragma once

#include "CComTypeInfoHolder.h"
#include "FxAtlCom.h"
#include "FxPreferenceProperty.h"
#include "QDAR_AC_X.h"

// X(Name, Type, Rule, Store): see FxPreferenceProperty.h.
#define FX_PREFERENCES_USER_PROPERTIES(X)                                                                    \
    X(KeyboardAccelerator, AcKeyboardAccelerator, FxNumber{}, FX_PREF_GROUP(User, KeyboardAccelerator))      \
    X(KeyboardPriority, AcKeyboardPriority, FxNumber{}, FX_PREF_HOST(OSNAPCOORD))                            \
    X(HyperlinkDisplayCursor, VARIANT_BOOL, FxBool{}, FX_PREF_GROUP(User, HyperlinkDisplayCursor))           \
    X(HyperlinkDisplayTooltip, VARIANT_BOOL, FxBool{}, FX_PREF_GROUP(User, HyperlinkDisplayTooltip))         \
    X(ADCInsertUnitsDefaultSource, AcInsertUnits, FxNumber{}, FX_PREF_HOST(INSUNITSDEFSOURCE))               \
    X(ADCInsertUnitsDefaultTarget, AcInsertUnits, FxNumber{}, FX_PREF_HOST(INSUNITSDEFTARGET))               \
    X(SCMDefaultMode, AcDrawingAreaSCMDefault, FxBit{1}, FX_PREF_HOST(SHORTCUTMENU))                         \
    X(SCMEditMode, AcDrawingAreaSCMEdit, FxBit{2}, FX_PREF_HOST(SHORTCUTMENU))                               \
    X(SCMCommandMode, AcDrawingAreaSCMCommand, FxBit{4}, FX_PREF_HOST(SHORTCUTMENU))                         \
    X(SCMTimeMode, VARIANT_BOOL, FxBit{16}, FX_PREF_HOST(SHORTCUTMENU))                                      \
    X(SCMTimeValue, int, FxNumber{}, FX_PREF_GROUP(User, SCMTimeValue))

class CFxAcadPreferencesUser : public CComObjectRootEx<CComMultiThreadModel>,
                               public IDispatchImpl<IAcadPreferencesUser, &IID_IAcadPreferencesUser,
                                                    &LIBID_QDAR_AC_X, kQDAR_AC_XMajor, kQDAR_AC_XMinor> {
public:
    BEGIN_COM_MAP(CFxAcadPreferencesUser)
    COM_INTERFACE_ENTRY2(IDispatch, IAcadPreferencesUser)
    COM_INTERFACE_ENTRY(IAcadPreferencesUser)
    END_COM_MAP()

    // IAcadPreferencesUser
    HRESULT get_Application(IAcadApplication** pAppObj) override;
    FX_PREFERENCES_USER_PROPERTIES(FX_PREFERENCE_PROPERTY_DECLARATION)
    // True while SHORTCUTMENU is nonzero; a put writes 11 (VARIANT_TRUE) or 0.
    HRESULT put_ShortCutMenuDisplay(VARIANT_BOOL pVal) override;
    HRESULT get_ShortCutMenuDisplay(VARIANT_BOOL* pVal) override;
};
