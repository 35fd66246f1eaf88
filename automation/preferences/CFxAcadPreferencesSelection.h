// The Selection section of the options for automation clients: pick modes, the pick box and grips. Every
// property reads and writes its kernel store afresh; the rows below are the whole section.
#pragma once

#include "CComTypeInfoHolder.h"
#include "FxAtlCom.h"
#include "FxPreferenceProperty.h"
#include "QDAR_AC_X.h"

// X(Name, Type, Rule, Store): see FxPreferenceProperty.h.
#define FX_PREFERENCES_SELECTION_PROPERTIES(X)                                                               \
    X(PickFirst, VARIANT_BOOL, FxBool{}, FX_PREF_HOST(PICKFIRST))                                            \
    X(PickAdd, VARIANT_BOOL, FxBool{}, FX_PREF_HOST(PICKADD))                                                \
    X(PickDrag, VARIANT_BOOL, FxBool{}, FX_PREF_HOST(PICKDRAG))                                              \
    X(PickAuto, VARIANT_BOOL, FxBool{}, FX_PREF_HOST(PICKAUTO))                                              \
    X(PickBoxSize, LONG, FxNumber{}, FX_PREF_HOST(PICKBOX))                                                  \
    X(DisplayGrips, VARIANT_BOOL, FxBool{}, FX_PREF_HOST(GRIPS))                                             \
    X(DisplayGripsWithinBlocks, VARIANT_BOOL, FxBool{}, FX_PREF_HOST(GRIPBLOCK))                             \
    X(GripColorSelected, AcColor, FxNumber{}, FX_PREF_HOST(GRIPHOT))                                         \
    X(GripColorUnselected, AcColor, FxNumber{}, FX_PREF_HOST(GRIPCOLOR))                                     \
    X(GripSize, LONG, FxNumber{}, FX_PREF_HOST(GRIPSIZE))                                                    \
    X(PickGroup, VARIANT_BOOL, FxBool{}, FX_PREF_GROUP(Selection, PickGroup))

// Stateless, so it may be created and released at will without losing a setting. The threading
// model protects the reference count only; a get followed by a put from a client is two separate
// steps, and another writer can come between them.
class CFxAcadPreferencesSelection
    : public CComObjectRootEx<CComMultiThreadModel>,
      public IDispatchImpl<IAcadPreferencesSelection, &IID_IAcadPreferencesSelection, &LIBID_QDAR_AC_X,
                           kQDAR_AC_XMajor, kQDAR_AC_XMinor> {
public:
    // An interface added to the base list stays invisible to clients until it has an entry here as
    // well.
    BEGIN_COM_MAP(CFxAcadPreferencesSelection)
    COM_INTERFACE_ENTRY2(IDispatch, IAcadPreferencesSelection)
    COM_INTERFACE_ENTRY(IAcadPreferencesSelection)
    END_COM_MAP()

    // IAcadPreferencesSelection
    HRESULT get_Application(IAcadApplication** pAppObj) override;
    // FxBool reads a nonzero variable as true, so GRIPS at 1 and at 2 look the same through
    // DisplayGrips. The two grip colours do not share a naming pattern: the selected one is
    // GRIPHOT, the unselected one GRIPCOLOR. PickGroup is the one row kept in the Selection group
    // instead of a host variable.
    FX_PREFERENCES_SELECTION_PROPERTIES(FX_PREFERENCE_PROPERTY_DECLARATION)
};
