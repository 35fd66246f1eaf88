// The folder picker, window, cursor, colour and clipboard functions are registered with the
// others but not built yet: each says so and gives nil, so that LISP programs see a clear message
// rather than a missing function. Each row leaves this table as its function is built.

#include "TolvaneApi.h"

#define TOLVANE_PENDING_FUNCTIONS(X)                                                                         \
    X(Fx_CopyClip, copyclip)                                                                                 \
    X(Fx_GetDir, GetDir)                                                                                     \
    X(Fx_SendMsg2QDAR, SendMsg2QDAR)                                                                         \
    X(Fx_SetCADCursor, QxSetCursor)

#define TOLVANE_DEFINE_PENDING(lispName, exportName)                                                         \
    TOLVANE_EXPORT int exportName() {                                                                        \
        tolvane::TolvaneArgs args;                                                                           \
        kvt_printf("\n%s is not available in this version. ", #lispName);                                    \
        kvt_retnil();                                                                                        \
        return 0;                                                                                            \
    }

TOLVANE_PENDING_FUNCTIONS(TOLVANE_DEFINE_PENDING)
