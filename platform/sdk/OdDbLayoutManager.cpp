#include "OdDbLayoutManager.h"

#include "OdRxClass.h"

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdDbLayoutManager, OdRxObject)
ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdDbPlotSettingsValidator, OdRxObject)
