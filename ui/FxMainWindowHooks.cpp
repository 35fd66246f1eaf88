/*
 * Keeps one set of hooks for the whole process, created empty on the first call.
 */
#include "FxMainWindowHooks.h"

FxMainWindowHooks& GetFxMainWindowHooks() {
    static FxMainWindowHooks hooks;
    return hooks;
}
