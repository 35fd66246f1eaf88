/*
 * Holds the single hook table, created on first call and shared by all callers.
 */
#include "FxAutomationHooks.h"

FxAutomationHooks& GetFxAutomationHooks() {
    static FxAutomationHooks hooks;
    return hooks;
}
