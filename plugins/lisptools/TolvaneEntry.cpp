// Entry points of the Tolvane plug-in. The host calls kvt_app_init when it loads the library, which
// registers the plug-in's LISP functions with the LISP engine, and kvt_app_exit before it unloads it.

#include "TolvaneApi.h"
#include "TolvaneRegistration.h"

#include <cstdlib>
#include <ctime>

using namespace tolvane;

namespace {

const char kVersionLine[] = "Tolvane_Dll_VersionDate: Dec  5 2006";
const char kInfoFlagSymbol[] = "*TOLVANE_DLLFCNINFOFLAG*";

// Bit 0 prints the version line, bit 1 echoes each registered name. A missing symbol, or one that is
// no integer, prints nothing.
int InfoFlags() {
    kvt_resbufA* value = nullptr;
    kvt_getsym(kInfoFlagSymbol, &value);
    int flags = 0;
    if (IsInteger(value))
        flags = int16_t(IntegerOf(value) & 0xFFFF);
    if (value)
        kvt_relrb(value);
    return flags;
}

} // namespace

// Registers the table in order and stops at the first row the engine refuses; the LISP result is
// the number of rows registered.
TOLVANE_EXPORT int kvt_app_init() {
    const int infoFlags = InfoFlags();
    if (infoFlags & 1)
        kvt_printf("\n%s \n", kVersionLine);
    int registered = 0;
    for (const TolvaneFunction& row : kTolvaneFunctions) {
        const int status = kvt_register(row.lispName, row.exportName);
        if (status != kRtNorm) {
            kvt_printf("\nError: function %s could not be registered (result=%d)!", row.lispName, status);
            break;
        }
        ++registered;
        if (infoFlags & 2)
            kvt_printf(" (%s ..) ", row.lispName);
    }
    std::srand(unsigned(std::time(nullptr)));
    kvt_retint(registered);
    return 1;
}

TOLVANE_EXPORT int kvt_app_init_555() {
    return kvt_app_init();
}

// Ends a drag mode that the plug-in started, so that none outlives it.
TOLVANE_EXPORT int kvt_app_exit() {
    if (State().dragModeFlags & 1) {
        kvt_exit_dragmode();
        State().dragModeFlags &= ~1;
    }
    return 0;
}

// (Fx_SetErrMsgFlag [Int:ErrMsgFlag]): sets the error-message flag word; the word is the result.
TOLVANE_EXPORT int SetErrMsgFlag() {
    TolvaneArgs args;
    const kvt_resbufA* flag = args.First();
    if (IsInteger(flag))
        State().errorMessageFlags = IntegerOf(flag);
    else if (flag)
        kvt_printf("\nError calling (Fx_SetErrMsgFlag [Int:ErrMsgFlag])! ");
    ReturnLong(State().errorMessageFlags);
    return 0;
}
