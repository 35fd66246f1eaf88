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

    HRESULT ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG bytes, ULONG* read) override;
    HRESULT WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG bytes, ULONG* written) override;
    HRESULT Flush() override;
    HRESULT SetSize(ULARGE_INTEGER newSize) override;
    HRESULT Stat(STATSTG* stat, DWORD statFlag) override;

private:
    ~FxHGlobalLockBytes();

    HGLOBAL m_block;
    bool m_deleteOnRelease;
};
