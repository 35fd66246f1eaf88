#include "OdDbViewport.h"

ODDB_DEFINE_MEMBERS(OdDbViewport, OdDbEntity)
ODDB_DEFINE_FIELD_FILING(OdDbViewport, OdDbEntity, "AcDbViewport", ODDB_VIEWPORT_FIELDS)
