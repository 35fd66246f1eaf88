/*
 * Builds an undo record in two steps, marker and opcode first, then the replaced value, which is
 * written only when the first step returned a filer.
 */
#include "FxVariableUndo.h"

OdDbDwgFiler* BeginDatabaseUndoRecord(OdDbDatabase* db, OdInt16 opcode) {
    db->assertWriteEnabled(false, true);
    OdDbDwgFiler* filer = db->undoFiler();
    if (!filer)
        return nullptr;
    filer->wrAddress(OdDbDatabase::desc());
    filer->wrInt16(opcode);
    return filer;
}

void WriteVariableUndoRecord(OdDbDatabase* db, OdInt16 id, const CFxResBufVariant& oldValue) {
    if (OdDbDwgFiler* filer = BeginDatabaseUndoRecord(db, id))
        oldValue.Write(filer);
}
