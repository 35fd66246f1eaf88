/*
 * Supplies the ray's class members through the unbounded line macro.
 */
#include "OdDbRay.h"

ODDB_DEFINE_UNBOUNDED_LINE(OdDbRay, "AcDbRay")
