/*
 * Builds the single-byte calls and the range copy on the virtual getBytes, putBytes and seek that
 * a concrete stream supplies.
 */
#include "OdStreamBuf.h"

#include "OdRxClass.h"

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdStreamBuf, OdRxObject)

OdUInt8 OdStreamBuf::getByte() {
    OdUInt8 b = 0;
    getBytes(&b, 1);
    return b;
}

void OdStreamBuf::putByte(OdUInt8 value) {
    putBytes(&value, 1);
}

void OdStreamBuf::copyDataTo(OdStreamBuf* dest, OdUInt64 start, OdUInt64 end) {
    if (!dest)
        throw OdError(eNullObjectPointer);
    if (start > end || end > length())
        throw OdError(eInvalidInput);
    // Moves this stream's own position, which finishes at end and is not restored.
    seek(static_cast<OdInt64>(start), OdDb::kSeekFromStart);
    OdUInt8 chunk[4096];
    for (OdUInt64 left = end - start; left > 0;) {
        // For example, 10000 bytes go as 4096, 4096 and 1808.
        OdUInt32 n = left > sizeof chunk ? static_cast<OdUInt32>(sizeof chunk) : static_cast<OdUInt32>(left);
        getBytes(chunk, n);
        dest->putBytes(chunk, n);
        left -= n;
    }
}
