// A clipboard data object for tests: it offers the formats it is given, each as
// bytes on global memory or on a stream, and records what it was asked.
#pragma once

#include "FxOle.h"
#include "FxStorage.h"

#include <QByteArray>
#include <QVector>

#include <algorithm>
#include <cstring>

// A stream over bytes in memory, read from a position that Seek moves.
class FxMemoryStream final : public IStream {
public:
    // The creator owns the first reference, since m_count starts at 1, and gives it up through
    // Release.
    explicit FxMemoryStream(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // The out pointer is already null here, so a refused interface leaves the caller nothing
        // stale to release.
        if (iid != IID_IUnknown && iid != uuidof<IStream>())
            return E_NOINTERFACE;
        *object = static_cast<IStream*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_count; }
    ULONG Release() override {
        // The count is copied first because m_count is gone once the object has deleted itself.
        const ULONG count = --m_count;
        if (count == 0)
            delete this;
        return count;
    }
    HRESULT Read(void* buffer, ULONG bytes, ULONG* read) override {
        // The inner min keeps the unsigned subtraction from wrapping when Seek went past the end:
        // with 10 bytes and position 12 it gives 10 - 10 = 0, not a huge number.
        const ULONG available = ULONG(m_bytes.size()) - std::min(ULONG(m_bytes.size()), m_position);
        const ULONG count = std::min(bytes, available);
        std::memcpy(buffer, m_bytes.constData() + m_position, count);
        m_position += count;
        if (read)
            *read = count;
        // A short read still delivers what there was: 10 bytes, position 8 and a request for 4
        // copy 2 and answer S_FALSE. Asking for exactly the remaining 2 answers S_OK, so the end
        // shows only at the next read.
        return count < bytes ? S_FALSE : S_OK;
    }
    HRESULT Write(const void*, ULONG, ULONG*) override { return STG_E_ACCESSDENIED; }
    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
        // Only moves counted from the start are taken; asking for the current position with
        // STREAM_SEEK_CUR fails and leaves the position alone.
        if (origin != STREAM_SEEK_SET || move.QuadPart < 0)
            return STG_E_INVALIDFUNCTION;
        m_position = ULONG(move.QuadPart);
        if (newPosition)
            newPosition->QuadPart = m_position;
        return S_OK;
    }
    HRESULT SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    HRESULT CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    HRESULT Commit(DWORD) override { return S_OK; }
    HRESULT Revert() override { return E_NOTIMPL; }
    HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
    HRESULT Clone(IStream**) override { return E_NOTIMPL; }

    // Starts away from 0, so that a reader must seek to the start first.
    void MoveTo(ULONG position) { m_position = position; }

private:
    // Private, so the stream can live only on the heap and ends through Release.
    ~FxMemoryStream() = default;
    QByteArray m_bytes;
    ULONG m_position = 0;
    ULONG m_count = 1;
};

class FxScriptedDataObject final : public IDataObject {
public:
    struct Offer {
        CLIPFORMAT format;
        DWORD tymed; // TYMED_HGLOBAL or TYMED_ISTREAM
        QByteArray bytes;
    };

    // The order of the calls matters: Find takes the first offer that fits, so of two that fit a
    // request the earlier one wins.
    void Add(UINT format, DWORD tymed, QByteArray bytes) {
        m_offers.append({CLIPFORMAT(format), tymed, bytes});
    }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (iid != IID_IUnknown && iid != uuidof<IDataObject>())
            return E_NOINTERFACE;
        *object = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    // Lives on the test's stack: counting only.
    ULONG AddRef() override { return ++m_count; }
    // Reaching 0 deletes nothing, unlike the stream's Release.
    ULONG Release() override { return --m_count; }

    HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
        // Recorded before the lookup, so requests that end in DV_E_FORMATETC appear in the list
        // too.
        asked.append(*format);
        const Offer* offer = Find(*format);
        if (!offer)
            return DV_E_FORMATETC;
        // With no release object set, the receiver owns the medium and must free the memory or
        // release the stream itself.
        medium->pUnkForRelease = nullptr;
        medium->tymed = offer->tymed;
        if (offer->tymed == TYMED_HGLOBAL) {
            medium->hGlobal = GlobalAlloc(GMEM_MOVEABLE, std::size_t(offer->bytes.size()));
            std::memcpy(GlobalLock(medium->hGlobal), offer->bytes.constData(),
                        std::size_t(offer->bytes.size()));
            GlobalUnlock(medium->hGlobal);
        } else {
            auto* stream = new FxMemoryStream(offer->bytes);
            // A reader that does not seek first gets 0 bytes and S_FALSE. The stream's first
            // reference passes to the medium, hence no Release here.
            stream->MoveTo(ULONG(offer->bytes.size()));
            medium->pstm = stream;
        }
        return S_OK;
    }
    HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT QueryGetData(FORMATETC* format) override {
        // Kept apart from asked, so a test can tell a mere question about a format from a fetch of
        // its data.
        queried.append(*format);
        return Find(*format) ? S_OK : DV_E_FORMATETC;
    }
    HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

    QVector<FORMATETC> asked;   // GetData requests in order
    QVector<FORMATETC> queried; // QueryGetData requests in order

private:
    // An offer of the format on one of the requested media.
    const Offer* Find(const FORMATETC& format) const {
        for (const Offer& offer : m_offers) {
            // The requested tymed is a set of bits: a request for TYMED_HGLOBAL | TYMED_ISTREAM (1
            // | 4 = 5) fits an offer on a stream, as 4 & 5 is not 0. Aspect and index of the
            // request are not compared.
            if (offer.format == format.cfFormat && (offer.tymed & format.tymed))
                return &offer;
        }
        return nullptr;
    }
    // Find returns pointers into this vector, so they hold only until the next Add.
    QVector<Offer> m_offers;
    ULONG m_count = 1;
};
