#include "OdDbLayout.h"

ODDB_DEFINE_MEMBERS(OdDbLayout, OdDbObject)
ODDB_DEFINE_FIELD_FILING(OdDbLayout, OdDbObject, "AcDbLayout", ODDB_LAYOUT_FIELDS)
