// A container as the embedded drawing meets it: a client site and an advise sink that write
// down each call, and a storage in memory whose streams remember how they were made. The site
// saves the object into its storage when asked, as containers do.
#pragma once

#include "FxOle.h"
#include "FxStorage.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fxoletest {

// Counts references but never deletes: the tests own these on the stack.
template <class Interface> class Recorder : public Interface {
public:
    // Only IUnknown and the recorded interface itself are answered; any other id, a base interface
    // in between included, gets E_NOINTERFACE and a null pointer.
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (iid != IID_IUnknown && iid != uuidof<Interface>())
            return E_NOINTERFACE;
        *object = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs; }
    // Reaching zero destroys nothing. The value only serves to be compared, so a test can see
    // whether each reference taken was given back.
    ULONG Release() override { return --refs; }
    // Starts at 1 for the owner, so an object that nobody else holds any more stands at 1 again,
    // not at 0.
    std::atomic<ULONG> refs{1};
    // Texts in the order of the calls. Only methods that push are listed: a stream notes SetSize
    // and Commit, but not Read or Write.
    std::vector<std::string> calls;
};

class MemoryStream final : public Recorder<IStream> {
public:
    HRESULT Read(void* buffer, ULONG bytes, ULONG* read) override {
        // Cuts the request to what is left. With 10 bytes of data and position 8, a request for 5
        // reads 2; at position 12 the difference is -2 and becomes 0. A short read still returns
        // S_OK, so the caller has to look at the count.
        const ULONG n = ULONG(std::max<qint64>(0, std::min<qint64>(bytes, data.size() - position)));
        std::memcpy(buffer, data.constData() + position, n);
        position += n;
        if (read)
            *read = n;
        return S_OK;
    }
    HRESULT Write(const void* buffer, ULONG bytes, ULONG* written) override {
        // The data grows only when the write passes its end: 5 bytes at position 8 of 10 make 13.
        // A write inside the data overwrites and keeps the size, so old bytes behind it stay until
        // SetSize cuts them off.
        if (position + qint64(bytes) > data.size())
            data.resize(int(position + bytes));
        std::memcpy(data.data() + position, buffer, bytes);
        position += bytes;
        if (written)
            *written = bytes;
        return S_OK;
    }
    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
        // Any origin other than SET and CUR counts from the end. A position past the end is kept
        // as it is: Read then gives 0 bytes and Write extends the data.
        position = (origin == STREAM_SEEK_SET   ? 0
                    : origin == STREAM_SEEK_CUR ? position
                                                : data.size()) +
                   move.QuadPart;
        if (newPosition)
            newPosition->QuadPart = ULONGLONG(position);
        return S_OK;
    }
    HRESULT SetSize(ULARGE_INTEGER size) override {
        // Changes the length only; the position stays where it was, even if it is now past the
        // end.
        data.resize(int(size.QuadPart));
        calls.push_back("SetSize " + std::to_string(size.QuadPart));
        return S_OK;
    }
    HRESULT CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    HRESULT Commit(DWORD flags) override {
        calls.push_back("Commit " + std::to_string(flags));
        return S_OK;
    }
    HRESULT Revert() override { return E_NOTIMPL; }
    HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT Stat(STATSTG* stat, DWORD) override {
        *stat = STATSTG();
        // The name stays null from the clearing above, whatever the flag asks for, so the caller
        // gets no string to free.
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = ULONGLONG(data.size());
        return S_OK;
    }
    HRESULT Clone(IStream**) override { return E_NOTIMPL; }

    QByteArray data;
    // Belongs to the stream object and not to one opening, so all holders of the same stream move
    // it together.
    qint64 position = 0;
};

class MemoryStorage final : public Recorder<IStorage> {
public:
    HRESULT CreateStream(const OLECHAR* name, DWORD mode, DWORD, DWORD, IStream** stream) override {
        const QString key = QString::fromUtf16(name);
        // Written down before the refusal below, so a failed attempt shows in the list as well.
        // The mode is noted as a decimal number.
        calls.push_back("CreateStream " + key.toStdString() + " " + std::to_string(mode));
        if (refuseCreate)
            return STG_E_MEDIUMFULL;
        auto& slot = streams[key];
        // The map owns the streams, not their reference counts. Creating a name again destroys the
        // earlier stream and its data, so a pointer to that one must not be used afterwards.
        slot = std::make_unique<MemoryStream>();
        // The caller's reference: the count goes from 1 to 2 and is back at 1 once the caller has
        // released the stream.
        slot->AddRef();
        *stream = slot.get();
        return S_OK;
    }
    HRESULT OpenStream(const OLECHAR* name, void*, DWORD mode, DWORD, IStream** stream) override {
        const QString key = QString::fromUtf16(name);
        calls.push_back("OpenStream " + key.toStdString() + " " + std::to_string(mode));
        auto it = streams.find(key);
        if (it == streams.end())
            return STG_E_FILENOTFOUND;
        // There is one object per name, so the position left by the last user has to be reset for
        // the new opening to read from the start.
        it->second->position = 0;
        it->second->AddRef();
        *stream = it->second.get();
        return S_OK;
    }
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
    // Accepted but not kept, so Stat below reports no class id.
    HRESULT SetClass(REFCLSID) override { return S_OK; }
    HRESULT SetStateBits(DWORD, DWORD) override { return E_NOTIMPL; }
    HRESULT Stat(STATSTG* stat, DWORD) override {
        *stat = STATSTG();
        stat->type = STGTY_STORAGE;
        return S_OK;
    }

    // A missing stream and an empty one both give an empty array; use the map itself where the
    // difference matters.
    QByteArray Stream(const char* name) const {
        auto it = streams.find(QString::fromLatin1(name));
        return it == streams.end() ? QByteArray() : it->second->data;
    }
    // Fills the storage before a test as if it had been saved earlier. It leaves no entry in
    // calls, is not stopped by refuseCreate, and replaces a stream of the same name.
    void Put(const char* name, const QByteArray& bytes) {
        auto& slot = streams[QString::fromLatin1(name)];
        slot = std::make_unique<MemoryStream>();
        slot->data = bytes;
    }

    std::map<QString, std::unique_ptr<MemoryStream>> streams;
    // Set to true, it makes each CreateStream fail with STG_E_MEDIUMFULL, which lets a test follow
    // a save that cannot write. Opening existing streams still works.
    bool refuseCreate = false;
};

// The client site: each call is written down; SaveObject saves the object into the storage.
class RecordingSite final : public Recorder<IOleClientSite> {
public:
    HRESULT SaveObject() override {
        calls.push_back("SaveObject");
        if (!object)
            return E_FAIL;
        // TRUE tells the object that this is the storage it was loaded from or initialized with.
        const HRESULT hr = object->Save(&storage, TRUE);
        // SaveCompleted ends the phase in which the object may not write to its storage; null
        // means that it keeps the storage it has. It follows only a successful save, and the
        // caller gets the result of Save.
        if (SUCCEEDED(hr))
            object->SaveCompleted(nullptr);
        return hr;
    }
    HRESULT GetMoniker(DWORD, DWORD, IMoniker** moniker) override {
        calls.push_back("GetMoniker");
        *moniker = nullptr;
        return E_FAIL;
    }
    HRESULT GetContainer(IOleContainer**) override { return E_NOTIMPL; }
    HRESULT ShowObject() override { return S_OK; }
    HRESULT OnShowWindow(BOOL show) override {
        calls.push_back(show ? "OnShowWindow TRUE" : "OnShowWindow FALSE");
        return S_OK;
    }
    HRESULT RequestNewObjectLayout() override {
        calls.push_back("RequestNewObjectLayout");
        return S_OK;
    }

    // Not counted as a reference: the test sets it and keeps the object alive as long as
    // SaveObject can be called. While it is null, SaveObject fails with E_FAIL.
    IPersistStorage* object = nullptr;
    // Lives inside the site, so streams opened from it must not be used once the site is gone.
    MemoryStorage storage;
};

// Notes only which notification came and in what order; the arguments are not kept.
class RecordingSink final : public Recorder<IAdviseSink> {
public:
    void OnDataChange(FORMATETC*, STGMEDIUM*) override { calls.push_back("OnDataChange"); }
    void OnViewChange(DWORD, LONG) override { calls.push_back("OnViewChange"); }
    void OnRename(IMoniker*) override { calls.push_back("OnRename"); }
    void OnSave() override { calls.push_back("OnSave"); }
    void OnClose() override { calls.push_back("OnClose"); }
};

} // namespace fxoletest
