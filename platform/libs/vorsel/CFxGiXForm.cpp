/*
 * Registers CFxGiXForm as a run-time class directly under OdRxObject.
 */
#include "CFxGiXForm.h"

#include "OdRxClass.h"
#include "OdRxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(CFxGiXForm, OdRxObject, OdRxObjectImpl<CFxGiXForm>::createObject())
