// An OLE object of another program, in process: it keeps a few bytes as its data in the stream
// "Contents" of its storage, reports the extent and dirty state a test sets, and records what its
// container asks of it.
#pragma once

#include "FxAtlCom.h"
#include "FxOle.h"
#include "FxStorage.h"

#include <string>
#include <vector>

// {3F2B6C1A-9D4E-4C7B-8A15-6E0D2F4B9C31}
constexpr CLSID kFakeOleClass = {
    0x3F2B6C1A, 0x9D4E, 0x4C7B, {0x8A, 0x15, 0x6E, 0x0D, 0x2F, 0x4B, 0x9C, 0x31}};

// What a test sets and what the fakes record, kept outside the objects so that it can be read
// after they are gone. As a reply to IsDirty, S_OK means changed and S_FALSE unchanged. The site
// is a plain copy of the pointer without a reference, and live counts the fakes that exist.
struct FakeOleState {
    std::string data = "drawing of another program";
    SIZEL extent{2000, 1000};
    HRESULT dirty = S_OK;
    HRESULT doVerbResult = S_OK;
    std::vector<std::string> calls;
    std::u16string containerApplication;
    std::u16string containerObject;
    IOleClientSite* site = nullptr;
    int live = 0;
};

// The class leaves out the creation and counting that CComObject adds, so tests create it as
// CComObject<FakeOleObject>. The interface map answers for both interfaces and for IPersist, the
// base of IPersistStorage.
class FakeOleObject : public IOleObject,
                      public IPersistStorage,
                      public CComObjectRootEx<CComMultiThreadModel> {
public:
    BEGIN_COM_MAP(FakeOleObject)
    COM_INTERFACE_ENTRY(IOleObject)
    COM_INTERFACE_ENTRY(IPersistStorage)
    COM_INTERFACE_ENTRY(IPersist)
    END_COM_MAP()

    static FakeOleState& State() {
        // There is one state for the whole test program, shared by all fakes. A test has to reset
        // it before it creates objects, since a reset while one is alive would make its destructor
        // count live down to -1.
        static FakeOleState state;
        return state;
    }
    FakeOleObject() { ++State().live; }
    ~FakeOleObject() {
        --State().live;
        if (m_site)
            m_site->Release();
    }

    // IPersist, IPersistStorage
    HRESULT GetClassID(CLSID* clsid) override {
        *clsid = kFakeOleClass;
        return S_OK;
    }
    HRESULT IsDirty() override { return State().dirty; }
    HRESULT InitNew(IStorage*) override { return S_OK; }
    // A storage without the stream gives its error back and leaves the data as it was. At most 256
    // bytes are taken.
    HRESULT Load(IStorage* storage) override {
        State().calls.push_back("Load");
        CComPtr<IStream> stream;
        HRESULT hr = storage->OpenStream(u"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream);
        if (FAILED(hr))
            return hr;
        char buffer[256] = {};
        ULONG read = 0;
        stream->Read(buffer, sizeof buffer, &read);
        // The number of bytes read sets the length, so zero bytes within the data are kept and the
        // unused rest of the buffer is not.
        State().data.assign(buffer, read);
        return S_OK;
    }
    HRESULT Save(IStorage* storage, BOOL) override {
        State().calls.push_back("Save");
        CComPtr<IStream> stream;
        // STGM_CREATE replaces a stream from an earlier save, so shorter data leaves no old bytes
        // behind it.
        HRESULT hr = storage->CreateStream(u"Contents", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                           0, 0, &stream);
        if (FAILED(hr))
            return hr;
        ULONG written = 0;
        return stream->Write(State().data.data(), static_cast<ULONG>(State().data.size()), &written);
    }
    HRESULT SaveCompleted(IStorage*) override { return S_OK; }
    HRESULT HandsOffStorage() override { return S_OK; }

    // IOleObject
    HRESULT SetClientSite(IOleClientSite* site) override {
        State().calls.push_back("SetClientSite");
        // The new site gains its reference before the old one loses its own. Otherwise setting the
        // same site twice could destroy it in between.
        if (site)
            site->AddRef();
        if (m_site)
            m_site->Release();
        m_site = site;
        State().site = site;
        return S_OK;
    }
    HRESULT GetClientSite(IOleClientSite** site) override {
        *site = m_site;
        // The caller receives a reference of its own and has to release it.
        if (m_site)
            m_site->AddRef();
        return S_OK;
    }
    HRESULT SetHostNames(LPCOLESTR application, LPCOLESTR object) override {
        State().calls.push_back("SetHostNames");
        // A string must not be built from a null pointer, so a missing name is recorded as an
        // empty one.
        State().containerApplication = application ? application : u"";
        State().containerObject = object ? object : u"";
        return S_OK;
    }
    HRESULT Close(DWORD) override { return S_OK; }
    HRESULT SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    HRESULT DoVerb(LONG verb, MSG*, IOleClientSite* site, LONG lindex, HWND, const RECT* position) override {
        // The record tells whether the caller passed the site set before. Verb -2 with index 0,
        // that site and no rectangle gives "DoVerb -2 0 site". Null passed while no site is set
        // also counts as the same site.
        State().calls.push_back("DoVerb " + std::to_string(verb) + " " + std::to_string(lindex) +
                                (site == m_site ? " site" : " other site") + (position ? " rect" : ""));
        // The call is recorded even when a test has set a failure as the result.
        return State().doVerbResult;
    }
    HRESULT EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    HRESULT Update() override { return S_OK; }
    HRESULT IsUpToDate() override { return S_OK; }
    HRESULT GetUserClassID(CLSID* clsid) override { return GetClassID(clsid); }
    HRESULT GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
    HRESULT SetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    HRESULT GetExtent(DWORD aspect, SIZEL* size) override {
        // A size is given for the content aspect alone, and the caller's value stays untouched for
        // others.
        if (aspect != DVASPECT_CONTENT)
            return E_INVALIDARG;
        *size = State().extent;
        return S_OK;
    }
    HRESULT Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT Unadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    HRESULT GetMiscStatus(DWORD, DWORD* status) override {
        *status = 0;
        return S_OK;
    }
    HRESULT SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

private:
    IOleClientSite* m_site = nullptr;
};
