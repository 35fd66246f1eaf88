/*
 * Supplies the runtime class definitions for OdAbstractViewPE, with OdRxObject as base.
 */
#include "OdAbstractViewPE.h"

#include "OdRxClass.h"

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdAbstractViewPE, OdRxObject)
