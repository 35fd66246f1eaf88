// The ZVK reader-writer library. The ZVK format cannot be read or written on this platform: every
// read gives no drawing and leaves the version as it was, every write reports that nothing was
// written.

#include "ZvkIo.h"

#define FX_EXPORT extern "C" __attribute__((visibility("default")))

FX_EXPORT OdSmartPtr<OdDbDatabase> ZVKIO_READZVKFILE(const OdChar*, int&) {
    return OdSmartPtr<OdDbDatabase>();
}

FX_EXPORT bool ZVKIO_WRITEZVKFILE(OdSmartPtr<OdDbDatabase>&, const OdChar*, int) {
    return false;
}
