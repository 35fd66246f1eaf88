/*
 * Carries out the type-independent steps of a host variable's set: the editor's notices before and
 * after, and between them the undo record, which a per-thread counter can switch off.
 */
#include "FxHostVariableSet.h"

#include "CFxDatabaseEnvironment.h"
#include "FxDatabaseVariableAccess.h"
#include "FxVariableUndo.h"

OdEditorImpl* FxHostVariableWillChange(const CFxString& name) {
    OdEditorImpl* editor = FxVariableEditor();
    FireEditorVariableWillChange(editor, nullptr, name.toOdString());
    return editor;
}

namespace {
// A count rather than a flag, so that scopes nest: with two alive it is 2, and ending the inner
// one leaves 1, still unrecorded.
thread_local int g_unrecordedScopes = 0;
}

FxUnrecordedHostVariableScope::FxUnrecordedHostVariableScope() {
    ++g_unrecordedScopes;
}

FxUnrecordedHostVariableScope::~FxUnrecordedHostVariableScope() {
    --g_unrecordedScopes;
}

bool FxUnrecordedHostVariableScope::Active() {
    return g_unrecordedScopes > 0;
}

void FxRecordHostVariableUndo(OdInt16 id, const CFxResBufVariant& oldValue) {
    if (FxUnrecordedHostVariableScope::Active())
        return;
    if (OdDbDatabase* db = CFxDatabaseEnvironment::Get()->ActiveDocumentDatabase())
        WriteVariableUndoRecord(db, id, oldValue);
}

void FxHostVariableChanged(OdEditorImpl* editor, const CFxString& name) {
    FireEditorVariableChanged(editor, nullptr, name.toOdString());
}
