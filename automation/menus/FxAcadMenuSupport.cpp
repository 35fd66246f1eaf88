#include "FxAcadMenuSupport.h"

#include "CFxAcadApplication.h"
#include "CFxSystemServices.h"
#include "FxOleAuto.h"

CFxUI* FxAcadMenuModel() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetUI() : nullptr;
}

BSTR FxAcadMenuBstr(const CFxString& text) {
    const std::u16string& units = text.str();
    return SysAllocStringLen(units.data(), static_cast<UINT>(units.size()));
}

CFxString FxAcadMenuString(BSTR text) {
    return text ? CFxString(text, static_cast<int>(SysStringLen(text))) : CFxString();
}

HRESULT FxAcadMenuPosition(const VARIANT& index, int& position) {
    VARIANT converted;
    VariantInit(&converted);
    const HRESULT hr = VariantChangeType(&converted, &index, 0, VT_UI2);
    if (FAILED(hr))
        return hr;
    position = converted.uiVal;
    return S_OK;
}

HRESULT FxAcadMenuApplication(IAcadApplication** application) {
    if (!application)
        return E_INVALIDARG;
    return CFxAcadApplication::GetProcessApplication(application);
}
