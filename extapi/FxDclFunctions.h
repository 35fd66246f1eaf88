#pragma once
// The functions of the DCL library as the bridge calls them: a table that starts out holding the
// library's own functions. Tests put recording stand-ins in it to see what the bridge passes.

#include "FxDclLibrary.h"

struct FxDclFunctions {
#define FX_DCL_POINTER(name, n, ...) int (*name)(FX_API_PARAMS_##n(__VA_ARGS__)) = ::name;
    FX_DLG_FUNCTIONS(FX_DCL_POINTER)
#undef FX_DCL_POINTER
};

// The table the bridge calls through.
FxDclFunctions& DclFunctions();
