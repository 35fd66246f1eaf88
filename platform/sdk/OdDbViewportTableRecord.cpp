#include "OdDbViewportTableRecord.h"

ODDB_DEFINE_MEMBERS(OdDbViewportTableRecord, OdDbSymbolTableRecord)
ODDB_DEFINE_FIELD_FILING(OdDbViewportTableRecord, OdDbSymbolTableRecord, "AcDbViewportTableRecord",
                         ODDB_VPORT_FIELDS)
