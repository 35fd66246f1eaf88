/*
 * Defines the view class's runtime type members and its object creator.
 */
#include "CFxViewImpl.h"

#include "OdRxClass.h"
#include "OdRxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(CFxViewImpl, OdRxObject, OdRxObjectImpl<CFxViewImpl>::createObject())
