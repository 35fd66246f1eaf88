#include "CFxAcadMenuGroups.h"

#include "CFxAcadApplication.h"

HRESULT CFxAcadMenuGroups::Create(IDispatch** menuGroups) {
    return FxCreateAndQuery<CComObject<CFxAcadMenuGroups>>(IID_IDispatch, reinterpret_cast<void**>(menuGroups));
}

void CFxAcadMenuGroups::FinalRelease() {
    CFxAcadApplication::ForgetChild(static_cast<IDispatch*>(static_cast<IAcadMenuGroups*>(this)));
}

HRESULT CFxAcadMenuGroups::Item(VARIANT, IAcadMenuGroup** pItem) {
    if (pItem)
        *pItem = nullptr;
    return E_NOTIMPL;
}

HRESULT CFxAcadMenuGroups::get__NewEnum(IUnknown** pVal) {
    if (!pVal)
        return E_POINTER;
    *pVal = nullptr;
    return E_NOTIMPL;
}

HRESULT CFxAcadMenuGroups::get_Count(LONG* pVal) {
    if (!pVal)
        return E_INVALIDARG;
    *pVal = 0;
    return S_OK;
}

HRESULT CFxAcadMenuGroups::get_Application(IAcadApplication** pAppObj) {
    if (!pAppObj)
        return E_INVALIDARG;
    return CFxAcadApplication::GetProcessApplication(pAppObj);
}

HRESULT CFxAcadMenuGroups::get_Parent(IAcadApplication** pParent) {
    return get_Application(pParent);
}

HRESULT CFxAcadMenuGroups::Load(BSTR, VARIANT, IAcadMenuGroup** pMenuGroup) {
    if (pMenuGroup)
        *pMenuGroup = nullptr;
    return E_NOTIMPL;
}
