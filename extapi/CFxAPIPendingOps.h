#pragma once
// Every operation of the extension API, answering as one that cannot do its work: it clears the
// error number and returns -5001 (null for pointers). The host's classes derive from it and
// replace the operations whose work is built, so that an extension calling any other one gets a
// clean failure instead of a missing slot.

#include "CFxAPI.h"

#define FX_API_DECLARE_PENDING(name, kvt, result, n, ...)                                                    \
    result name(FX_API_PARAMS_##n(__VA_ARGS__)) override;
#define FX_API_SKIP_KERNEL(name, kvt, result, n, ...)

class CFxAPIPendingOps : public CFxAPI {
public:
    using CFxAPI::ConvertToA;
    using CFxAPI::ConvertToW;
    FX_API_OPERATIONS(FX_API_DECLARE_PENDING, FX_API_SKIP_KERNEL)
};

#undef FX_API_DECLARE_PENDING
