#pragma once
// A host variable: one value of the host services, kept for the whole process rather than per
// drawing. Embedded in the host services as OdStaticRxObject<CFxSysVariable<ID, T>>; its value is
// value-initialised until the settings store loads it.

#include "CFxVariable.h"

template <int ID, class T> class CFxSysVariable : public CFxVariable<ID, T> {
public:
    CFxSysVariable() = default;
    ~CFxSysVariable() override = default;
};
