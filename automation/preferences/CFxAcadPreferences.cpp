#include "CFxAcadPreferences.h"

#include "CFxAcadApplication.h"

namespace {

// A section getter of this form: E_INVALIDARG for a null out pointer, else the section is not
// served yet.
template <class Section> HRESULT NoSection(Section** section) {
    if (!section)
        return E_INVALIDARG;
    *section = nullptr;
    return E_NOTIMPL;
}

} // namespace

HRESULT CFxAcadPreferences::Create(IDispatch** preferences) {
    return FxCreateAndQuery<CComObject<CFxAcadPreferences>>(IID_IDispatch, reinterpret_cast<void**>(preferences));
}

void CFxAcadPreferences::FinalRelease() {
    CFxAcadApplication::ForgetChild(static_cast<IDispatch*>(static_cast<IAcadPreferences*>(this)));
}

HRESULT CFxAcadPreferences::get_Application(IAcadApplication** pAppObj) {
    if (!pAppObj)
        return E_INVALIDARG;
    return CFxAcadApplication::GetProcessApplication(pAppObj);
}

HRESULT CFxAcadPreferences::get_Files(IAcadPreferencesFiles** pObj) {
    return NoSection(pObj);
}
HRESULT CFxAcadPreferences::get_Display(IAcadPreferencesDisplay** pObj) {
    return NoSection(pObj);
}
HRESULT CFxAcadPreferences::get_OpenSave(IAcadPreferencesOpenSave** pObj) {
    return NoSection(pObj);
}
HRESULT CFxAcadPreferences::get_Output(IAcadPreferencesOutput** pObj) {
    return NoSection(pObj);
}
HRESULT CFxAcadPreferences::get_System(IAcadPreferencesSystem** pObj) {
    return NoSection(pObj);
}
HRESULT CFxAcadPreferences::get_User(IAcadPreferencesUser** pObj) {
    return NoSection(pObj);
}
HRESULT CFxAcadPreferences::get_Drafting(IAcadPreferencesDrafting** pObj) {
    return NoSection(pObj);
}
HRESULT CFxAcadPreferences::get_Selection(IAcadPreferencesSelection** pObj) {
    return NoSection(pObj);
}
HRESULT CFxAcadPreferences::get_Profiles(IAcadPreferencesProfiles** pObj) {
    return NoSection(pObj);
}
