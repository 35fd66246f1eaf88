/*
 * Asks the system services for the model on every call and keeps no pointer, so the next caller
 * sees a replaced model.
 */
#include "FxAcadMenuSupport.h"

#include "CFxAcadApplication.h"
#include "CFxSystemServices.h"

CFxUI* FxAcadMenuModel() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetUI() : nullptr;
}

HRESULT FxAcadMenuApplication(IAcadApplication** application) {
    if (!application)
        return E_INVALIDARG;
    return CFxAcadApplication::GetProcessApplication(application);
}
