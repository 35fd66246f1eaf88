#pragma once
// Whether a LISP or extension mouse hook is installed, and which buttons it wants (bit 1 left,
// bit 2 right, bit 4 middle). The extension API host answers through the query it registers at
// start-up; without one no hook is installed.

#include <functional>

struct FxMouseHookState {
    bool installed = false;
    int flags = 0;
};

using FxMouseHookQuery = std::function<FxMouseHookState()>;

// Replaces the query; an empty one means that no hook can be installed.
void FxSetMouseHookQuery(FxMouseHookQuery query);
FxMouseHookState FxQueryMouseHook();
