/*
 * Supplies the run-time class members of OdDbHostAppServices2, with OdDbHostAppServices as parent.
 */
#include "OdDbHostAppServices2.h"

#include "OdRxClass.h"

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdDbHostAppServices2, OdDbHostAppServices)
