/*
 * Gives the bitmap device its runtime class and its creation function.
 */
#include "CFxBitmapDeviceImpl.h"

#include "OdRxClass.h"
#include "OdRxObjectImpl.h"

ODRX_BUILTIN_CONS_DEFINE_MEMBERS(CFxBitmapDeviceImpl, CFxVectorizeDevice,
                                 OdRxObjectImpl<CFxBitmapDeviceImpl>::createObject())
