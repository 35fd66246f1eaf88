#include "CFxGLDeviceImpl.h"

#include "OdRxClass.h"
#include "OdRxObjectImpl.h"

ODRX_BUILTIN_CONS_DEFINE_MEMBERS(CFxGLDeviceImpl, CFxVectorizeDevice,
                                 OdRxObjectImpl<CFxGLDeviceImpl>::createObject())
