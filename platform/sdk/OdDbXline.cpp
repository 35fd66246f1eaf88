/*
 * Defines the class through the shared unbounded-line macro, under the subclass marker AcDbXline.
 */
#include "OdDbXline.h"

ODDB_DEFINE_UNBOUNDED_LINE(OdDbXline, "AcDbXline")
