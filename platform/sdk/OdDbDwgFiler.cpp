/*
 * Files a time stamp as two 32-bit integers, day first; separate read statements keep that order
 * fixed.
 */
#include "OdDbDwgFiler.h"

#include "OdRxClass.h"

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdDbDwgFiler, OdRxObject)

OdTimeStamp OdDbDwgFiler::rdTimeStamp() {
    OdInt32 day = rdInt32();
    OdInt32 msec = rdInt32();
    return OdTimeStamp(day, msec);
}

void OdDbDwgFiler::wrTimeStamp(const OdTimeStamp& value) {
    wrInt32(value.julianDay());
    wrInt32(value.msecsPastMidnight());
}
