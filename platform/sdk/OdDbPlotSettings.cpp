#include "OdDbPlotSettings.h"

ODDB_DEFINE_MEMBERS(OdDbPlotSettings, OdDbObject)
ODDB_DEFINE_FIELD_FILING(OdDbPlotSettings, OdDbObject, "AcDbPlotSettings", ODDB_PLOT_SETTINGS_FIELDS)
