// Loads the macro system and lists, runs, edits and records macros through the integration
// component of the singleton. It keeps no state: every call looks the singleton up afresh.
#pragma once

#include "CFxVSTAHookup.h"

class CFxVSTAHookupImpl : public CFxVSTAHookup {
public:
    // True at once when already loaded; false without the component or when it refuses.
    bool Load(IUnknown* application, const char16_t* hostId) override;
    // Clears the loaded flag first, so that a failing component cannot leave it set.
    void Unload() override;
    // S_OK with the outputs untouched without the component. A failed call, or an answer that is
    // not a one-dimensional array of strings (E_INVALIDARG), is returned with the outputs
    // untouched. Array and allocation failures raise CAtlException.
    HRESULT GetMacros(char16_t*** names, int* count) override;
    void ExecuteMacro(const char16_t* name) override;
    void EditMacro(const char16_t* name) override;
    IEmitter* StartMacroRecording() override;
    void StopMacroRecording(IEmitter* emitter) override;
};
