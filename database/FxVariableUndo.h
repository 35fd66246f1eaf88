#pragma once
// The program's own undo records in a drawing's undo data: the class marker (the address of the
// database class object), a signed 16-bit opcode, then the payload. A variable record's opcode is
// the variable id and its payload the value the change replaces, as a typed value. Every writer
// goes through BeginDatabaseUndoRecord, so all records share one layout.

#include "FxVariableValues.h"
#include "OdDbDatabase.h"

// Marks the database modified and, when undo recording is on, writes the marker and the opcode
// and returns the filer for the payload; null (and nothing written) while recording is off.
OdDbDwgFiler* BeginDatabaseUndoRecord(OdDbDatabase* db, OdInt16 opcode);

// One variable record holding the replaced value.
void WriteVariableUndoRecord(OdDbDatabase* db, OdInt16 id, const CFxResBufVariant& oldValue);
template <class T> void WriteVariableUndoRecord(OdDbDatabase* db, const T& oldValue, OdInt16 id) {
    WriteVariableUndoRecord(db, id, FxToVariant(oldValue));
}

// Reads the payload of a variable record as T: the typed value starts as the integer 0 and takes
// what the record holds.
template <class T> T ReadVariableUndoValue(OdDbDwgFiler* filer) {
    CFxResBufVariant value(static_cast<short>(0));
    value.Read(filer);
    return FxFromVariant<T>(value);
}
