// The DWF reader-writer library. The DWF format cannot be read or written on this platform: every
// read gives no drawing, every write reports that nothing was written.

#include "DwfIo.h"

#define FX_EXPORT extern "C" __attribute__((visibility("default")))

FX_EXPORT OdSmartPtr<OdDbDatabase> DWFIO_READDWFFILE(const OdChar*) {
    return OdSmartPtr<OdDbDatabase>();
}

FX_EXPORT bool DWFIO_WRITEDWFFILE(OdDbDatabase*, const OdChar*) {
    return false;
}
