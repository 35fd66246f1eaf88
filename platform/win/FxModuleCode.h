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

// The extension library (its loader handle) whose code the program runs now: its
// initialisation, one of its functions or commands, or a callback it registered; null outside
// extension code. What is registered meanwhile belongs to it, wherever the callback's code lies
// (a helper library the extension links goes when the extension goes).
void* FxRunningExtension();
// The span of a call into the extension's code; calls nest.
void FxEnterExtension(void* handle);
void FxLeaveExtension();

class FxExtensionCallScope {
public:
    explicit FxExtensionCallScope(void* handle) { FxEnterExtension(handle); }
    ~FxExtensionCallScope() { FxLeaveExtension(); }
    FxExtensionCallScope(const FxExtensionCallScope&) = delete;
    FxExtensionCallScope& operator=(const FxExtensionCallScope&) = delete;
};

// Who a callback that an extension hands the program belongs to: the extension that ran when it
// was registered, and the code it calls. Both count when a library closes: its own registrations
// go, and so does any callback into its code that another one registered.
struct FxCallbackOwner {
    void* extension = nullptr;
    const void* code = nullptr;

    // The owner of a callback registered now.
    static FxCallbackOwner Of(const void* code) { return {FxRunningExtension(), code}; }
    bool BelongsTo(void* module) const;
};
