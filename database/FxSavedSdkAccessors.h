#pragma once
// The SDK's own getter and setter of a view-derived variable, taken from its dictionary entry when
// the program's entry replaces it at start-up. Process-wide, one pair per variable id; null when
// the SDK had no entry (or no function) for the name.

#include "OdSysVarInfo.h"

template <int ID> struct FxSavedSdkAccessors {
    static inline OdSysVarInfo::GetFn getter = nullptr;
    static inline OdSysVarInfo::SetFn setter = nullptr;
};
