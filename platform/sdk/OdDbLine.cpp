#include "OdDbLine.h"

ODDB_DEFINE_MEMBERS(OdDbLine, OdDbEntity)
ODDB_DEFINE_FIELD_FILING(OdDbLine, OdDbEntity, "AcDbLine", ODDB_LINE_FIELDS)
