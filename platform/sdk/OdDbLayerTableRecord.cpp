#include "OdDbLayerTableRecord.h"

ODDB_DEFINE_MEMBERS(OdDbLayerTableRecord, OdDbSymbolTableRecord)
ODDB_DEFINE_FIELD_FILING(OdDbLayerTableRecord, OdDbSymbolTableRecord, "AcDbLayerTableRecord",
                         ODDB_LAYER_FIELDS)
