// What every lock-bytes object of ours shares: it offers no region locks, as the bytes are never
// shared with another process while a compound file works on them.
#pragma once

#include "FxStorage.h"
#include "FxUnknownImpl.h"

// The lock-bytes calls each kind answers over its own store, declared for its source file.
#define FX_DECLARE_LOCKBYTES_CALLS                                                                           \
    HRESULT ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG bytes, ULONG* read) override;                  \
    HRESULT WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG bytes, ULONG* written) override;        \
    HRESULT Flush() override;                                                                                \
    HRESULT SetSize(ULARGE_INTEGER newSize) override;                                                        \
    HRESULT Stat(STATSTG* stat, DWORD statFlag) override;

class FxLockBytesBase : public FxUnknownImpl<ILockBytes> {
public:
    HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
};
