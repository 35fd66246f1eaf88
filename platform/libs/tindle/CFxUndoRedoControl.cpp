/*
 * Enables an undo or redo button by asking the active database for a step in its direction.
 */
#include "CFxUndoRedoControl.h"

#include "OdDbDatabase.h"

CFxUndoRedoControl::CFxUndoRedoControl(QMainWindow* window, CFxUIItemDefinition* definition, bool redo)
    : CFxUIDefinitionControl(window, definition), m_redo(redo) {
    // The virtual call reaches this class's IsAvailable, and m_redo is already set by now.
    UpdateEnabledState();
}

bool CFxUndoRedoControl::IsAvailable() {
    OdDbDatabase* database = GetFxDatabase();
    if (!database || !IsActiveDrawingIdle())
        return false;
    return m_redo ? database->hasRedo() : database->hasUndo();
}
