/*
 * Builds the preferences object with its nine sections and hands the sections out to automation
 * clients. FinalConstruct fills the section fields through MakeSection, the getters pass them
 * through HandOut, and FinalRelease gives the references back. A client's own reference is
 * separate, so a section it still holds outlives this object.
 */
#include "CFxAcadPreferences.h"

#include "CFxAcadApplication.h"
#include "CFxAcadPreferencesDisplay.h"
#include "CFxAcadPreferencesDrafting.h"
#include "CFxAcadPreferencesFiles.h"
#include "CFxAcadPreferencesOpenSave.h"
#include "CFxAcadPreferencesOutput.h"
#include "CFxAcadPreferencesProfiles.h"
#include "CFxAcadPreferencesSelection.h"
#include "CFxAcadPreferencesSystem.h"
#include "CFxAcadPreferencesUser.h"
#include "FxPreferenceStores.h"
#include "OdError.h"

HRESULT CFxAcadPreferences::Create(IDispatch** preferences) {
    return FxCreateAndQuery<CComObject<CFxAcadPreferences>>(IID_IDispatch,
                                                            reinterpret_cast<void**>(preferences));
}

// The new section starts with a count of zero, and AddRef makes the one reference the field owns.
// On failure the field is left untouched, hence null, which the later release relies on.
template <class Section, class Interface> HRESULT CFxAcadPreferences::MakeSection(Interface*& field) {
    CComObject<Section>* section = nullptr;
    const HRESULT hr = CComObject<Section>::CreateInstance(&section);
    if (FAILED(hr))
        return hr;
    section->AddRef();
    field = section;
    return S_OK;
}

HRESULT CFxAcadPreferences::FinalConstruct() {
    try {
        // The chain stops at the first failure and hr keeps that result. If the third section
        // fails, for example, m_files and m_display are set and the other seven fields stay null.
        // An OdError becomes E_FAIL so that it does not cross the COM boundary.
        HRESULT hr = S_OK;
        (void)(SUCCEEDED(hr = MakeSection<CFxAcadPreferencesFiles>(m_files)) &&
               SUCCEEDED(hr = MakeSection<CFxAcadPreferencesDisplay>(m_display)) &&
               SUCCEEDED(hr = MakeSection<CFxAcadPreferencesOpenSave>(m_openSave)) &&
               SUCCEEDED(hr = MakeSection<CFxAcadPreferencesOutput>(m_output)) &&
               SUCCEEDED(hr = MakeSection<CFxAcadPreferencesSystem>(m_system)) &&
               SUCCEEDED(hr = MakeSection<CFxAcadPreferencesUser>(m_user)) &&
               SUCCEEDED(hr = MakeSection<CFxAcadPreferencesDrafting>(m_drafting)) &&
               SUCCEEDED(hr = MakeSection<CFxAcadPreferencesSelection>(m_selection)) &&
               SUCCEEDED(hr = MakeSection<CFxAcadPreferencesProfiles>(m_profiles)));
        return hr;
    } catch (const OdError&) {
        return E_FAIL;
    }
}

namespace {
// Accepts a null field, as a half-built object has some, and clears the field so that a second
// pass would release nothing.
template <class Interface> void ReleaseSection(Interface*& section) {
    if (section)
        section->Release();
    section = nullptr;
}
} // namespace

void CFxAcadPreferences::FinalRelease() {
    ReleaseSection(m_files);
    ReleaseSection(m_display);
    ReleaseSection(m_openSave);
    ReleaseSection(m_output);
    ReleaseSection(m_system);
    ReleaseSection(m_user);
    ReleaseSection(m_drafting);
    ReleaseSection(m_selection);
    ReleaseSection(m_profiles);
    // The two casts follow the same path as the IDispatch entry of the COM map, so this is the
    // very pointer that Create gave out.
    CFxAcadApplication::ForgetChild(static_cast<IDispatch*>(static_cast<IAcadPreferences*>(this)));
}

// Clears the caller's pointer before anything can fail, so a failed call leaves null there. The
// query adds a reference that the caller must release; a section that was never made gives E_FAIL.
template <class Interface> HRESULT CFxAcadPreferences::HandOut(Interface* section, Interface** out) {
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (!section)
        return E_FAIL;
    return section->QueryInterface(Interface::kIid, reinterpret_cast<void**>(out));
}

HRESULT CFxAcadPreferences::get_Application(IAcadApplication** pAppObj) {
    return FxPreferenceApplication(pAppObj);
}
HRESULT CFxAcadPreferences::get_Files(IAcadPreferencesFiles** pObj) {
    return HandOut(m_files, pObj);
}
HRESULT CFxAcadPreferences::get_Display(IAcadPreferencesDisplay** pObj) {
    return HandOut(m_display, pObj);
}
HRESULT CFxAcadPreferences::get_OpenSave(IAcadPreferencesOpenSave** pObj) {
    return HandOut(m_openSave, pObj);
}
HRESULT CFxAcadPreferences::get_Output(IAcadPreferencesOutput** pObj) {
    return HandOut(m_output, pObj);
}
HRESULT CFxAcadPreferences::get_System(IAcadPreferencesSystem** pObj) {
    return HandOut(m_system, pObj);
}
HRESULT CFxAcadPreferences::get_User(IAcadPreferencesUser** pObj) {
    return HandOut(m_user, pObj);
}
HRESULT CFxAcadPreferences::get_Drafting(IAcadPreferencesDrafting** pObj) {
    return HandOut(m_drafting, pObj);
}
HRESULT CFxAcadPreferences::get_Selection(IAcadPreferencesSelection** pObj) {
    return HandOut(m_selection, pObj);
}
HRESULT CFxAcadPreferences::get_Profiles(IAcadPreferencesProfiles** pObj) {
    return HandOut(m_profiles, pObj);
}
