// The user's options for automation clients. Each application object owns one preferences object
// and hands it out as its Preferences property. The object holds no option values: it owns the
// nine section objects, one per tab of the options, made when it is and handed out for as long
// as it lives.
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
    // Makes the nine sections in order; the first failure ends it with its HRESULT, and the
    // sections made so far are released with the half-built object.
    HRESULT FinalConstruct();
    // Releases the sections in order; the application object that held this object forgets it
    // and makes a new one when asked.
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

private:
    template <class Section, class Interface> HRESULT MakeSection(Interface*& field);
    template <class Interface> static HRESULT HandOut(Interface* section, Interface** out);

    // One counted reference each, in creation order; null until made.
    IAcadPreferencesFiles* m_files = nullptr;
    IAcadPreferencesDisplay* m_display = nullptr;
    IAcadPreferencesOpenSave* m_openSave = nullptr;
    IAcadPreferencesOutput* m_output = nullptr;
    IAcadPreferencesSystem* m_system = nullptr;
    IAcadPreferencesUser* m_user = nullptr;
    IAcadPreferencesDrafting* m_drafting = nullptr;
    IAcadPreferencesSelection* m_selection = nullptr;
    IAcadPreferencesProfiles* m_profiles = nullptr;
};
