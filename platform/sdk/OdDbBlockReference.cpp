#include "OdDbBlockReference.h"

ODDB_DEFINE_MEMBERS(OdDbBlockReference, OdDbEntity)
ODDB_DEFINE_FIELD_FILING(OdDbBlockReference, OdDbEntity, "AcDbBlockReference", ODDB_BLOCKREF_FIELDS)
