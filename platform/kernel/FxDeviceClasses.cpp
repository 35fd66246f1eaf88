// Run-time classes of the kernel's device and clipper interfaces, registered and
// removed by the system services.
#include "CFxBitmapDevice.h"
#include "CFxGeometryClipper.h"
#include "CFxVectorizeDevice.h"

#include "OdRxClass.h"

ODRX_NO_CONS_DEFINE_MEMBERS(CFxVectorizeDevice, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(CFxBitmapDevice, CFxVectorizeDevice)
ODRX_NO_CONS_DEFINE_MEMBERS(CFxGeometryClipper, OdRxObject)
