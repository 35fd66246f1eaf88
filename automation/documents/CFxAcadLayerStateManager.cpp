/*
 * Answers each of the nine methods with E_NOTIMPL, a failure code, so a client that tests the
 * result with FAILED stops there; the methods share no state, and calling them in another order
 * changes nothing.
 */
#include "CFxAcadLayerStateManager.h"

HRESULT CFxAcadLayerStateManager::SetDatabase(IAcadDatabase*) {
    return E_NOTIMPL;
}

HRESULT CFxAcadLayerStateManager::put_Mask(BSTR, AcLayerStateMask) {
    return E_NOTIMPL;
}

HRESULT CFxAcadLayerStateManager::get_Mask(BSTR, AcLayerStateMask*) {
    return E_NOTIMPL;
}

HRESULT CFxAcadLayerStateManager::Save(BSTR, AcLayerStateMask) {
    return E_NOTIMPL;
}

HRESULT CFxAcadLayerStateManager::Restore(BSTR) {
    return E_NOTIMPL;
}

HRESULT CFxAcadLayerStateManager::Delete(BSTR) {
    return E_NOTIMPL;
}

HRESULT CFxAcadLayerStateManager::Rename(BSTR, BSTR) {
    return E_NOTIMPL;
}

HRESULT CFxAcadLayerStateManager::Import(BSTR) {
    return E_NOTIMPL;
}

HRESULT CFxAcadLayerStateManager::Export(BSTR, BSTR) {
    return E_NOTIMPL;
}
