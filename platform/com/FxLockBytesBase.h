// What every lock-bytes object of ours shares: it offers no region locks, as the bytes are never
// shared with another process while a compound file works on them.
#pragma once

#include "FxStorage.h"
#include "FxUnknownImpl.h"

class FxLockBytesBase : public FxUnknownImpl<ILockBytes> {
public:
    HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
};
