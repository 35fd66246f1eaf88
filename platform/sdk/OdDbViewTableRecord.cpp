/*
 * Expands the view record's class members and field filing from macros.
 */
#include "OdDbViewTableRecord.h"

ODDB_DEFINE_MEMBERS(OdDbViewTableRecord, OdDbSymbolTableRecord)
ODDB_DEFINE_FIELD_FILING(OdDbViewTableRecord, OdDbSymbolTableRecord, "AcDbViewTableRecord", ODDB_VIEW_FIELDS)
