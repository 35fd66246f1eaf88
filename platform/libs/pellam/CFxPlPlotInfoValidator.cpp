/*
 * Records the policy number and layout name first, so a scripted failure returns before the layout
 * and page set-up are tested; a failure leaves the validated mark untouched.
 */
#include "CFxPlPlotInfoValidator.h"

#include "CFxPlPlotInfo.h"
#include "FxPlotLibraryHook.h"
#include "OdDbLayout.h"

int CFxPlPlotInfoValidator::validate(CFxPlPlotInfo& info) {
    OdDbLayoutPtr layout = OdDbLayout::cast(info.layout().openObject());
    const std::string name = layout.isNull() ? std::string() : layout->getLayoutName().toUtf8();
    if (FxPlotLibraryRecord("validate", std::to_string(m_policy) + " " + name) != 0)
        return 1;
    if (layout.isNull() || !info.overrideSettings())
        return 1;
    info.setValidated(true);
    return 0;
}
