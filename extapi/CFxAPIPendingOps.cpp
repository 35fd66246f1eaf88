/*
 * Expands the operation list into one body per entry outside the kernel group; each body differs
 * only in its failure value, chosen by result type.
 */
#include "CFxAPIPendingOps.h"
#include "FxApiFailure.h"

// The arguments of an operation that is not built are not read.
#pragma GCC diagnostic ignored "-Wunused-parameter"

#define FX_API_DEFINE_PENDING(name, kvt, result, n, ...)                                                     \
    result CFxAPIPendingOps::name(FX_API_PARAMS_##n(__VA_ARGS__)) {                                          \
        ClearError();                                                                                        \
        return FxApiFailure<result>();                                                                       \
    }

// Expands the same list with the same skip macro as the header, so declarations and bodies match
// entry by entry.
FX_API_OPERATIONS(FX_API_DEFINE_PENDING, FX_API_SKIP_KERNEL)
