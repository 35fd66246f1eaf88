/*
 * Walks a symbol table with its iterator and collects the record names as Qt strings. An id that
 * opens no symbol table gives an empty list, and a record that cannot be had is skipped.
 */
#include "FxSymbolTableNames.h"

#include "CFxString.h"
#include "OdDbSymbolTable.h"
#include "OdDbSymbolTableRecord.h"

QStringList FxSymbolTableNames(const OdDbObjectId& tableId) {
    QStringList names;
    const OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject());
    if (table.isNull())
        return names;
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
        const OdDbSymbolTableRecordPtr record = it->getRecord();
        if (!record.isNull())
            names << CFxString(record->getName()).toQString();
    }
    return names;
}
