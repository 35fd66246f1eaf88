// The SHP reader-writer library. The SHP format cannot be read or written on this platform: every
// read gives no drawing, every write reports that nothing was written.

#include "ShpIo.h"

#define FX_EXPORT extern "C" __attribute__((visibility("default")))

FX_EXPORT OdSmartPtr<OdDbDatabase> SHPIO_READSHPFILE(const OdChar*) {
    return OdSmartPtr<OdDbDatabase>();
}

FX_EXPORT bool SHPIO_WRITESHPFILE(OdDbDatabase*, const OdChar*) {
    return false;
}
