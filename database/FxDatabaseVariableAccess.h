#pragma once
// The shared bodies of the database variables' getters and setters. A change runs, in order: the
// database reactors' will-change notifications, the editor's sysVarWillChange, one undo record
// holding the replaced value, the store, the database reactors' changed notifications and the
// editor's sysVarChanged.

#include "CFxDatabaseImpl.h"
#include "CFxDatabaseReactor.h"
#include "CFxString.h"
#include "FxSavedSdkAccessors.h"
#include "FxVariableUndo.h"
#include "FxVariableValues.h"

class OdEditorImpl;

// Tells every CFxDatabaseReactor of the database, in the order they were added, first
// headerSysVarWillChange with the name, then the variable's own operation; a reactor removed by
// an earlier callback of the same walk is skipped.
void FireDatabaseVariableWillChange(CFxDatabaseImpl* db, CFxDatabaseReactorFn willChange,
                                    const OdString& name);
// The same with headerSysVarChanged and the variable's changed operation.
void FireDatabaseVariableChanged(CFxDatabaseImpl* db, CFxDatabaseReactorFn changed, const OdString& name);
// The SDK's editor as the class that sends variable notifications; null before the SDK runs.
// An editor of another class raises OdError_NotThatKindOfClass.
OdEditorImpl* FxVariableEditor();
// The editor's notifications; skipped while the SDK has no editor (before it runs, or in a host
// without one), since nobody could listen.
void FireEditorVariableWillChange(OdEditorImpl* editor, OdDbDatabase* db, const OdString& name);
void FireEditorVariableChanged(OdEditorImpl* editor, OdDbDatabase* db, const OdString& name);

// The standard set body: an unchanged value answers true, a refused one false, both without any
// effect; otherwise the change runs in the order above and answers true. The editor's class is
// checked before anyone hears of the change, so that an editor of another class stops it with
// nothing notified, recorded or stored.
template <class Var>
bool SetDatabaseVariable(Var& variable, const typename Var::ValueType& value, CFxDatabaseImpl* db,
                         const CFxString& name, bool accepted, CFxDatabaseReactorFn willChange,
                         CFxDatabaseReactorFn changed) {
    if (FxValuesEqual(variable.value, value))
        return true;
    if (!accepted)
        return false;
    const OdString odName = name;
    OdEditorImpl* editor = FxVariableEditor();
    FireDatabaseVariableWillChange(db, willChange, odName);
    FireEditorVariableWillChange(editor, db, odName);
    WriteVariableUndoRecord(db, variable.value, static_cast<OdInt16>(Var::kId));
    variable.value = value;
    FireDatabaseVariableChanged(db, changed, odName);
    FireEditorVariableChanged(editor, db, odName);
    return true;
}

// The set body of a view-derived variable: through the SDK's saved setter when there is one (no
// comparison, no check, no notification and no record of its own: the SDK does what it does),
// otherwise the standard body on the stored value.
template <class Var>
bool SetQuasiVariable(Var& variable, const typename Var::ValueType& value, CFxDatabaseImpl* db,
                      const CFxString& name, bool accepted, CFxDatabaseReactorFn willChange,
                      CFxDatabaseReactorFn changed) {
    OdSysVarInfo::SetFn sdkSetter = FxSavedSdkAccessors<Var::kId>::setter;
    if (!sdkSetter)
        return SetDatabaseVariable(variable, value, db, name, accepted, willChange, changed);
    OdResBufPtr rb = FxToResBuf(value);
    sdkSetter(db, rb.get());
    return true;
}

// The getter of a view-derived variable: the SDK's saved getter called with this drawing and
// converted, or the stored value when the SDK offered none. The SDK's errors propagate.
template <class Var>
typename Var::ValueType GetQuasiVariable(const Var& variable, const CFxDatabaseImpl* db) {
    OdSysVarInfo::GetFn sdkGetter = FxSavedSdkAccessors<Var::kId>::getter;
    if (!sdkGetter)
        return variable.value;
    OdResBufPtr rb = sdkGetter(db);
    return FxFromResBuf<typename Var::ValueType>(rb.get(), db);
}
