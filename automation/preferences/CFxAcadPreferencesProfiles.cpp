#include "CFxAcadPreferencesProfiles.h"

#include "CFxProfileManager.h"
#include "FxPreferenceProperty.h"
#include "FxErrorDescription.h"
#include "FxSafeArray.h"
#include "OdError.h"

namespace {
CFxString Name(BSTR text) {
    return CFxString(fxpref::Text(text));
}

// Runs one manager operation; its result code is dropped. E_FAIL without a manager.
template <class Operation> HRESULT WithManager(Operation operation) {
    return FxPreferenceCall([&]() -> HRESULT {
        CFxProfileManager* manager = FxPreferenceProfileManager();
        if (!manager)
            return E_FAIL;
        operation(*manager);
        return S_OK;
    });
}

// A profile file that could not be written or read (a full disk, a FIFO or a folder under the
// name), or a name that cannot be a profile's (a line break in it), is a failure, never a success:
// E_FAIL with the manager's sentence naming the file or what is wrong with the name.
template <class Operation> HRESULT WithFileOfManager(Operation operation) {
    CFxString failure;
    const HRESULT hr = WithManager([&](CFxProfileManager& manager) {
        if (operation(manager) != 0)
            failure = manager.GetFileFailure();
    });
    if (FAILED(hr) || failure.isEmpty())
        return hr;
    return FxReportError(E_FAIL, failure.toQString().toStdU16String());
}
} // namespace

HRESULT CFxAcadPreferencesProfiles::get_Application(IAcadApplication** pAppObj) {
    return FxPreferenceApplication(pAppObj);
}

HRESULT CFxAcadPreferencesProfiles::put_ActiveProfile(BSTR Path) {
    return WithManager([&](CFxProfileManager& manager) { manager.SetCurrentProfileByName(Name(Path)); });
}

HRESULT CFxAcadPreferencesProfiles::get_ActiveProfile(BSTR* Path) {
    if (!Path)
        return E_INVALIDARG;
    return FxPreferenceCall([&]() -> HRESULT {
        CFxProfileManager* manager = FxPreferenceProfileManager();
        CFxProfile* current = manager ? manager->GetCurrentProfile() : nullptr;
        if (!current)
            return E_FAIL;
        *Path = fxpref::NewBstr(current->GetName());
        return S_OK;
    });
}

HRESULT CFxAcadPreferencesProfiles::ImportProfile(BSTR ProfileName, BSTR RegFile,
                                                  VARIANT_BOOL IncludePathInfo) {
    return WithFileOfManager([&](CFxProfileManager& manager) {
        return manager.ImportProfile(Name(ProfileName), Name(RegFile), CFxString(),
                                     IncludePathInfo == VARIANT_TRUE);
    });
}

HRESULT CFxAcadPreferencesProfiles::ExportProfile(BSTR ProfileName, BSTR RegFile) {
    return WithFileOfManager(
        [&](CFxProfileManager& manager) { return manager.ExportProfile(Name(ProfileName), Name(RegFile)); });
}

HRESULT CFxAcadPreferencesProfiles::DeleteProfile(BSTR ProfileName) {
    return WithManager([&](CFxProfileManager& manager) { manager.DeleteProfile(Name(ProfileName)); });
}

HRESULT CFxAcadPreferencesProfiles::ResetProfile(BSTR Profile) {
    return WithManager([&](CFxProfileManager& manager) { manager.ResetProfile(Name(Profile)); });
}

// The manager takes the new name first.
HRESULT CFxAcadPreferencesProfiles::RenameProfile(BSTR origProfileName, BSTR newProfileName) {
    return WithFileOfManager([&](CFxProfileManager& manager) {
        return manager.RenameProfile(Name(newProfileName), Name(origProfileName), CFxString());
    });
}

// The manager takes the target first, the source second.
HRESULT CFxAcadPreferencesProfiles::CopyProfile(BSTR oldProfileName, BSTR newProfileName) {
    return WithFileOfManager([&](CFxProfileManager& manager) {
        return manager.CopyProfile(Name(newProfileName), Name(oldProfileName), CFxString());
    });
}

// The variant's old content is neither read nor cleared: it is an out parameter.
HRESULT CFxAcadPreferencesProfiles::GetAllProfileNames(VARIANT* pNames) {
    if (!pNames)
        return E_INVALIDARG;
    return FxPreferenceCall([&]() -> HRESULT {
        CFxProfileManager* manager = FxPreferenceProfileManager();
        if (!manager)
            return E_FAIL;
        OdArray<CFxString> names;
        manager->GetProfileNames(names);
        pNames->vt = VT_ARRAY | VT_BSTR;
        pNames->parray = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(names.size()));
        if (!pNames->parray)
            return E_FAIL;
        for (LONG i = 0; i < static_cast<LONG>(names.size()); ++i) {
            BSTR name = fxpref::NewBstr(names[static_cast<unsigned>(i)]);
            SafeArrayPutElement(pNames->parray, &i, name);
            SysFreeString(name);
        }
        return S_OK;
    });
}
