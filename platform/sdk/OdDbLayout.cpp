#include "OdDbLayout.h"

ODDB_DEFINE_MEMBERS(OdDbLayout, OdDbPlotSettings)
ODDB_DEFINE_FIELD_FILING(OdDbLayout, OdDbPlotSettings, "AcDbLayout", ODDB_LAYOUT_FIELDS)
