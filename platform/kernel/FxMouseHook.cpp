/*
 * Keeps the registered mouse hook query and answers a default state while none is set.
 */
#include "FxMouseHook.h"

namespace {
FxMouseHookQuery& Query() {
    static FxMouseHookQuery query;
    return query;
}
} // namespace

void FxSetMouseHookQuery(FxMouseHookQuery query) {
    Query() = std::move(query);
}

FxMouseHookState FxQueryMouseHook() {
    return Query() ? Query()() : FxMouseHookState();
}
