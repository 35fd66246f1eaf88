// Loads the macro system and lists, runs, edits and records macros. Wide strings are UTF-16.
#pragma once

#include <cstdint>

class IEmitter;
class IUnknown;
using HRESULT = std::int32_t;

class CFxVSTAHookup {
public:
    virtual ~CFxVSTAHookup() = default;
    // Hands the automation application object and the host id to the macro system.
    virtual bool Load(IUnknown* application, const char16_t* hostId) = 0;
    virtual void Unload() = 0;
    // The names of the macros: an array of `count` strings, the array and each string made with
    // new[] and owned by the caller. The outputs stay untouched when there is no list.
    virtual HRESULT GetMacros(char16_t*** names, int* count) = 0;
    virtual void ExecuteMacro(const char16_t* name) = 0;
    virtual void EditMacro(const char16_t* name) = 0;
    // Starts recording; the emitter takes the recorded commands until StopMacroRecording, which
    // destroys it. Null when recording cannot start.
    virtual IEmitter* StartMacroRecording() = 0;
    virtual void StopMacroRecording(IEmitter* emitter) = 0;
};
