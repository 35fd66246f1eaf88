/*
 * Defines the members that ODRX_DECLARE_MEMBERS declares, with OdRxObject as base.
 */
#include "OdGiDrawable.h"

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdGiDrawable, OdRxObject)
