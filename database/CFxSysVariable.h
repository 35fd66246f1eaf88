#pragma once
// A host variable: one value of the host services, kept for the whole process rather than per
// drawing. Embedded in the host services as OdStaticRxObject<CFxSysVariable<ID, T>>; its value is
// value-initialised until the settings store loads it. The object itself never validates,
// notifies or records: Set hands a change to the common set body (FxHostVariableSet.h).

#include "CFxVariable.h"

class CFxString;

template <int ID, class T> class CFxSysVariable : public CFxVariable<ID, T> {
public:
    CFxSysVariable() = default;
    ~CFxSysVariable() override = default;

    // The variable's typed entry into SetRegistryVariable: same arguments, same result. Defined in
    // FxHostVariableSet.h.
    static bool Set(CFxSysVariable& variable, T value, const CFxString& name, bool allowed, T* out);
};
