/*
 * Registers the abstract view class with the runtime class system, under OdRxObject.
 */
#include "OdGsView.h"

#include "OdRxClass.h"

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdGsView, OdRxObject)
