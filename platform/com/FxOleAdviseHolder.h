// The advise holder of an embedded object: the container's sinks by connection
// number, told of the object's renames, saves and close.
#pragma once

#include "FxOle.h"

#include <atomic>
#include <map>

class FxOleAdviseHolder final : public IOleAdviseHolder {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT Advise(IAdviseSink* sink, DWORD* connection) override;
    HRESULT Unadvise(DWORD connection) override;
    HRESULT EnumAdvise(IEnumSTATDATA** advises) override;
    HRESULT SendOnRename(IMoniker* moniker) override;
    HRESULT SendOnSave() override;
    HRESULT SendOnClose() override;

    ~FxOleAdviseHolder();

private:
    // The sinks held now, each with a reference, so that a sink that unadvises
    // while it is told stays valid until the round ends.
    template <class Call> void Notify(Call call);

    std::atomic<ULONG> m_refs{1};
    DWORD m_nextConnection = 1;
    std::map<DWORD, IAdviseSink*> m_sinks;
};
