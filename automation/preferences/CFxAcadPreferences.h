// The user's options for automation clients. Each application object owns one preferences object
// and hands it out as its Preferences property. This form answers Application; the sections of
// the options arrive with the preference automation.
#pragma once

#include "CComTypeInfoHolder.h"
#include "FxAtlCom.h"
#include "QDAR_AC_X.h"

class CFxAcadPreferences : public CComObjectRootEx<CComMultiThreadModel>,
                           public IDispatchImpl<IAcadPreferences, &IID_IAcadPreferences, &LIBID_QDAR_AC_X,
                                                kQDAR_AC_XMajor, kQDAR_AC_XMinor> {
public:
    BEGIN_COM_MAP(CFxAcadPreferences)
    COM_INTERFACE_ENTRY2(IDispatch, IAcadPreferences)
    COM_INTERFACE_ENTRY(IAcadPreferences)
    END_COM_MAP()

    // A new preferences object with one reference for the caller: the application objects'
    // factory.
    static HRESULT Create(IDispatch** preferences);
    // The application object that held the object forgets it, and makes a new one when asked.
    void FinalRelease();

    // IAcadPreferences
    HRESULT get_Application(IAcadApplication** pAppObj) override;
    HRESULT get_Files(IAcadPreferencesFiles** pObj) override;
    HRESULT get_Display(IAcadPreferencesDisplay** pObj) override;
    HRESULT get_OpenSave(IAcadPreferencesOpenSave** pObj) override;
    HRESULT get_Output(IAcadPreferencesOutput** pObj) override;
    HRESULT get_System(IAcadPreferencesSystem** pObj) override;
    HRESULT get_User(IAcadPreferencesUser** pObj) override;
    HRESULT get_Drafting(IAcadPreferencesDrafting** pObj) override;
    HRESULT get_Selection(IAcadPreferencesSelection** pObj) override;
    HRESULT get_Profiles(IAcadPreferencesProfiles** pObj) override;
};
