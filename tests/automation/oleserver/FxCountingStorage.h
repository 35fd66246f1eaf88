// A storage that only counts its references, for tests that hand storages around.
#pragma once

#include "FxStorage.h"

// Calls that would create, open or copy content return E_NOTIMPL, while Commit and SetClass
// succeed, so code that only holds, marks or passes on a storage can run against it.
class FxCountingStorage final : public IStorage {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // Only the two listed interfaces are answered; the result was set to null first, so a
        // refused caller never keeps an old pointer.
        if (iid != IID_IUnknown && iid != uuidof<IStorage>())
            return E_NOINTERFACE;
        *object = static_cast<IStorage*>(this);
        AddRef();
        return S_OK;
    }
    // Lives on the test's stack: the count is what the test looks at.
    ULONG AddRef() override { return ULONG(++count); }
    // Nothing is deleted at 0, so a test can still read the count after the last release.
    ULONG Release() override { return ULONG(--count); }
    HRESULT CreateStream(const OLECHAR*, DWORD, DWORD, DWORD, IStream**) override { return E_NOTIMPL; }
    HRESULT OpenStream(const OLECHAR*, void*, DWORD, DWORD, IStream**) override { return E_NOTIMPL; }
    HRESULT CreateStorage(const OLECHAR*, DWORD, DWORD, DWORD, IStorage**) override { return E_NOTIMPL; }
    HRESULT OpenStorage(const OLECHAR*, IStorage*, DWORD, SNB, DWORD, IStorage**) override {
        return E_NOTIMPL;
    }
    HRESULT CopyTo(DWORD, const IID*, SNB, IStorage*) override { return E_NOTIMPL; }
    HRESULT MoveElementTo(const OLECHAR*, IStorage*, const OLECHAR*, DWORD) override { return E_NOTIMPL; }
    HRESULT Commit(DWORD) override { return S_OK; }
    HRESULT Revert() override { return E_NOTIMPL; }
    HRESULT EnumElements(DWORD, void*, DWORD, IEnumSTATSTG**) override { return E_NOTIMPL; }
    HRESULT DestroyElement(const OLECHAR*) override { return E_NOTIMPL; }
    HRESULT RenameElement(const OLECHAR*, const OLECHAR*) override { return E_NOTIMPL; }
    HRESULT SetElementTimes(const OLECHAR*, const FILETIME*, const FILETIME*, const FILETIME*) override {
        return E_NOTIMPL;
    }
    HRESULT SetClass(REFCLSID) override { return S_OK; }
    HRESULT SetStateBits(DWORD, DWORD) override { return E_NOTIMPL; }
    HRESULT Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }

    // Starts at 1 for the reference the test itself holds. It is signed, so one release too many
    // shows as -1 and does not wrap to a huge number.
    int count = 1;
};
