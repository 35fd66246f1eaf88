// Lock bytes over a global memory block, so that a compound file can be built
// in memory and handed on as the block itself.
#pragma once

#include "FxLockBytesBase.h"

class FxHGlobalLockBytes final : public FxLockBytesBase {
public:
    // The logical size starts as the block's size.
    FxHGlobalLockBytes(HGLOBAL block, bool deleteOnRelease);
    FxHGlobalLockBytes(const FxHGlobalLockBytes&) = delete;
    FxHGlobalLockBytes& operator=(const FxHGlobalLockBytes&) = delete;

    HGLOBAL Block() const { return m_block; }

    FX_DECLARE_LOCKBYTES_CALLS

private:
    ~FxHGlobalLockBytes();

    HGLOBAL m_block;
    bool m_deleteOnRelease;
};
