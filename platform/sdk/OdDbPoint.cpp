#include "OdDbPoint.h"

ODDB_DEFINE_MEMBERS(OdDbPoint, OdDbEntity)
ODDB_DEFINE_FIELD_FILING(OdDbPoint, OdDbEntity, "AcDbPoint", ODDB_POINT_FIELDS)
