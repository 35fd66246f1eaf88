#pragma once
// Small factories of result buffers shared by the database and its callers.

#include "OdResBuf.h"

// A new buffer of the type code holding the 16-bit value.
inline OdResBufPtr NewInt16ResBuf(int typeCode, OdInt16 value) {
    OdResBufPtr rb = OdResBuf::newRb(typeCode);
    rb->setInt16(value);
    return rb;
}
