// The Profiles section of the options for automation clients: lists, switches, imports, exports,
// copies, renames, resets and deletes the user profiles through the profile manager. The manager
// reports refusals (no such profile, the current profile) by result codes that are not passed on:
// a client sees the outcome by reading the profiles again.
#pragma once

#include "CComTypeInfoHolder.h"
#include "FxAtlCom.h"
#include "QDAR_AC_X.h"

class CFxAcadPreferencesProfiles
    : public CComObjectRootEx<CComMultiThreadModel>,
      public IDispatchImpl<IAcadPreferencesProfiles, &IID_IAcadPreferencesProfiles, &LIBID_QDAR_AC_X,
                           kQDAR_AC_XMajor, kQDAR_AC_XMinor> {
public:
    BEGIN_COM_MAP(CFxAcadPreferencesProfiles)
    COM_INTERFACE_ENTRY2(IDispatch, IAcadPreferencesProfiles)
    COM_INTERFACE_ENTRY(IAcadPreferencesProfiles)
    END_COM_MAP()

    // IAcadPreferencesProfiles
    HRESULT get_Application(IAcadApplication** pAppObj) override;
    HRESULT put_ActiveProfile(BSTR Path) override;
    HRESULT get_ActiveProfile(BSTR* Path) override;
    HRESULT ImportProfile(BSTR ProfileName, BSTR RegFile, VARIANT_BOOL IncludePathInfo) override;
    HRESULT ExportProfile(BSTR ProfileName, BSTR RegFile) override;
    HRESULT DeleteProfile(BSTR ProfileName) override;
    HRESULT ResetProfile(BSTR Profile) override;
    HRESULT RenameProfile(BSTR origProfileName, BSTR newProfileName) override;
    HRESULT CopyProfile(BSTR oldProfileName, BSTR newProfileName) override;
    // The names in the manager's order, as a zero-based array of BSTR.
    HRESULT GetAllProfileNames(VARIANT* pNames) override;
};
