#pragma once
// The set body that every host variable's setter runs. An unchanged value answers true and does
// nothing else; a refused one answers false and does nothing. Otherwise: the editor hears that the
// variable will change (with no database: the variable belongs to no drawing), the active drawing
// records the replaced value for undo under the variable's id, the value is stored (also through
// the out pointer, which the registry variables point at the SDK base's field), and the editor
// hears that it changed.

#include "CFxString.h"
#include "CFxSysVariable.h"
#include "FxVariableValues.h"

class OdEditorImpl;

// The SDK's editor, told that the variable will change; null without an editor. An editor of
// another class raises OdError_NotThatKindOfClass before anyone hears of the change.
OdEditorImpl* FxHostVariableWillChange(const CFxString& name);
// Marks the active drawing modified and writes the record {database class, id, old value} through
// its undo filer; nothing without an active drawing, no record while its undo recording is off.
void FxRecordHostVariableUndo(OdInt16 id, const CFxResBufVariant& oldValue);
void FxHostVariableChanged(OdEditorImpl* editor, const CFxString& name);

// While one lives on this thread, host variable sets write no undo record and leave the active
// drawing unmodified: for values the program keeps for the user (the folders its dialogs start
// in), which are no edit of the drawing that happens to be active.
class FxUnrecordedHostVariableScope {
public:
    FxUnrecordedHostVariableScope();
    ~FxUnrecordedHostVariableScope();
    FxUnrecordedHostVariableScope(const FxUnrecordedHostVariableScope&) = delete;
    FxUnrecordedHostVariableScope& operator=(const FxUnrecordedHostVariableScope&) = delete;

    static bool Active();
};

// LASTPROMPT takes every line the command window prints. Printing is no edit of the drawing: the
// line is neither recorded for undo nor does it mark the active drawing modified, so that a drawing
// only looked at does not ask to be saved.
constexpr int kLastPromptVariableId = 4394;

template <int ID, class T>
bool SetRegistryVariable(CFxSysVariable<ID, T>& variable, T value, const CFxString& name, bool allowed,
                         T* out) {
    if (FxValuesEqual(variable.value, value))
        return true;
    if (!allowed)
        return false;
    OdEditorImpl* editor = FxHostVariableWillChange(name);
    if constexpr (ID != kLastPromptVariableId)
        FxRecordHostVariableUndo(static_cast<OdInt16>(ID), FxToVariant(variable.value));
    if (out)
        *out = value;
    variable.value = value;
    FxHostVariableChanged(editor, name);
    return true;
}

template <int ID, class T>
bool CFxSysVariable<ID, T>::Set(CFxSysVariable& variable, T value, const CFxString& name, bool allowed,
                                T* out) {
    return SetRegistryVariable<ID, T>(variable, value, name, allowed, out);
}
