// Which loaded module holds a piece of code: what the program asks before it closes an extension
// library, so that no callback, hook or window of the library outlives its code.
#pragma once

#include <vector>

// The module (the handle dlopen answers for it) whose mapped image holds the address; null for an
// address in no module or a null one.
void* FxModuleOfAddress(const void* address);
// The module image of a loader handle, as FxModuleOfAddress and FxModulesOnStack answer it; null
// for a null or unknown handle.
void* FxModuleImage(void* handle);
// Whether the address lies in the module of the handle.
bool FxAddressInModule(const void* address, void* module);
// The modules whose code is on the calling thread's stack now, innermost first, each once: a
// library found here is running and must not be closed yet.
std::vector<void*> FxModulesOnStack();
// Whether code of the module is on the calling thread's stack now.
bool FxModuleIsRunning(void* module);
