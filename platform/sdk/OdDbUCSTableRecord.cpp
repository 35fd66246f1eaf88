/*
 * Defines the run-time class and the DXF filing of the UCS record from its field table.
 */
#include "OdDbUCSTableRecord.h"

ODDB_DEFINE_MEMBERS(OdDbUCSTableRecord, OdDbSymbolTableRecord)
ODDB_DEFINE_FIELD_FILING(OdDbUCSTableRecord, OdDbSymbolTableRecord, "AcDbUCSTableRecord", ODDB_UCS_FIELDS)
