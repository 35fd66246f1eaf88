#include "CFxAcadMenuBar.h"

#include "CFxAcadApplication.h"

HRESULT CFxAcadMenuBar::Create(IDispatch** menuBar) {
    return FxCreateAndQuery<CComObject<CFxAcadMenuBar>>(IID_IDispatch, reinterpret_cast<void**>(menuBar));
}

void CFxAcadMenuBar::FinalRelease() {
    CFxAcadApplication::ForgetChild(static_cast<IDispatch*>(static_cast<IAcadMenuBar*>(this)));
}

HRESULT CFxAcadMenuBar::Item(VARIANT, IAcadPopupMenu** pItem) {
    if (pItem)
        *pItem = nullptr;
    return E_NOTIMPL;
}

HRESULT CFxAcadMenuBar::get__NewEnum(IUnknown** pVal) {
    if (!pVal)
        return E_POINTER;
    *pVal = nullptr;
    return E_NOTIMPL;
}

HRESULT CFxAcadMenuBar::get_Count(LONG* pVal) {
    if (!pVal)
        return E_INVALIDARG;
    *pVal = 0;
    return S_OK;
}

HRESULT CFxAcadMenuBar::get_Application(IAcadApplication** pAppObj) {
    if (!pAppObj)
        return E_POINTER;
    return CFxAcadApplication::GetProcessApplication(pAppObj);
}

HRESULT CFxAcadMenuBar::get_Parent(IAcadApplication** pParent) {
    return get_Application(pParent);
}
