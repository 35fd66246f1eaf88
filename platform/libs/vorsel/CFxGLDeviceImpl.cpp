#include "CFxGLDeviceImpl.h"

#include "OdRxClass.h"
#include "OdRxObjectImpl.h"

// The device classes exist for the whole process, while the kernel's device interfaces are
// registered only while the system services run; so their run-time parent is the root class.
ODRX_BUILTIN_CONS_DEFINE_MEMBERS(CFxGLDeviceImpl, OdRxObject, OdRxObjectImpl<CFxGLDeviceImpl>::createObject())
