#pragma once
// The hand-written accessors of host variables whose value lives elsewhere (the current profile,
// the active document, the window system): the variable subsystem installs them at start-up, and
// the host services' getters and setters of those variables call them. Until then a getter reads
// the variable's own value and a setter refuses.

#include "CFxString.h"
#include "CFxSysVariable.h"

class CFxHostAppServicesImpl;

template <int ID, class T> struct FxHostVariableImpl {
    typedef CFxSysVariable<ID, T> Variable;
    // Get<NAME>Impl (variable, host services) -> value.
    typedef T (*GetFn)(const Variable& variable, const CFxHostAppServicesImpl* services);
    // Set<NAME>Impl (variable, value, name, validity of the value, out-pointer) -> whether it was set.
    typedef bool (*SetFn)(Variable& variable, const T& value, const CFxString& name, bool valid, T* out);

    static inline GetFn get = nullptr;
    static inline SetFn set = nullptr;
};
