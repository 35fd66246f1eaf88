// The embedded drawing's storage and pictures: IPersistStorage writes the drawing into the
// container's storage as a DWG file ("Content") with the picture size ("Extent") and reads it
// back; IDataObject renders the current layout into metafile pictures.
#include "CFxOleObject.h"
#include "FxOwnFilesQt.h"
#include "FxSaveFile.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxExport.h"
#include "CFxFileBuf.h"
#include "CFxLayoutControl.h"
#include "CFxMetafileDevice.h"
#include "OdDbLayout.h"
#include "OdError.h"
#include "QDAR_AC_X.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr OLECHAR kContentStream[] = u"Content";
constexpr OLECHAR kExtentStream[] = u"Extent";
// 0x1011: the streams are made for writing only.
constexpr DWORD kCreateMode = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_WRITE;
constexpr DWORD kReadMode = STGM_SHARE_EXCLUSIVE | STGM_READ;
constexpr int kExtentBytes = 8;
// Streams are written and read in pieces no larger than this.
constexpr ULONG kChunkBytes = 1u << 24;
// A file goes into a stream, and a stream into a file, through a buffer of this size.
constexpr size_t kFilePieceBytes = 1u << 20;

bool IsWildcard(const FORMATETC& format) {
    return format.cfFormat == 0 && !format.ptd && format.dwAspect == DWORD(-1) && format.lindex == -1 &&
           format.tymed == DWORD(-1);
}

// Sets a flag for a scope and clears it on every way out.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
};

} // namespace

// --- IDataObject ------------------------------------------------------------------------------

HRESULT CFxOleObject::QueryGetData(FORMATETC* format) {
    if (!format)
        return DV_E_FORMATETC;
    if ((format->cfFormat == CF_ENHMETAFILE && format->tymed == TYMED_ENHMF) ||
        (format->cfFormat == CF_METAFILEPICT && format->tymed == TYMED_MFPICT))
        return S_OK;
    return DV_E_FORMATETC;
}

HRESULT CFxOleObject::GetData(FORMATETC* format, STGMEDIUM* medium) {
    if (!format || !medium)
        return DV_E_FORMATETC;
    const bool known = (format->cfFormat == CF_ENHMETAFILE && format->tymed == TYMED_ENHMF) ||
                       (format->cfFormat == CF_METAFILEPICT && format->tymed == TYMED_MFPICT) ||
                       (format->cfFormat == CF_BITMAP && format->tymed == TYMED_GDI);
    if (!known)
        return DV_E_FORMATETC;
    if (!m_database)
        return E_FAIL;
    try {
        return RenderPicture(format, medium);
    } catch (const OdError&) {
        return E_FAIL;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT CFxOleObject::RenderPicture(FORMATETC* format, STGMEDIUM* medium) {
    int width = m_pictureWidth;
    int height = m_pictureHeight;
    DocumentPixelSize(width, height);
    if (width == 0 || height == 0)
        return E_FAIL;
    int dpiX = 0;
    int dpiY = 0;
    CFxExport::GetScreen(dpiX, dpiY);

    const bool enhanced = format->cfFormat == CF_ENHMETAFILE;
    OdSmartPtr<CFxMetafileDevice> device = CFxMetafileDevice::createObject(enhanced);
    CFxDrawContext* context = device->GetDrawContext();
    const OdDbObjectId layoutId = m_database->currentLayoutId();
    OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject(OdDb::kForRead).get());
    if (layout.isNull())
        return E_FAIL;
    CFxLayoutControl::FixEmptyLayout(CFxString(layout->getLayoutName()), m_database.get(), false, nullptr);
    layout.release();
    device->InitializeLayout(layoutId, context);
    device->Update(width, height, false, false);
    device->DestroyLayout();

    if (enhanced) {
        HENHMETAFILE metafile = device->GetEnhMetaFileW();
        if (!metafile)
            return E_UNEXPECTED;
        *medium = STGMEDIUM();
        medium->tymed = TYMED_ENHMF;
        medium->hEnhMetaFile = metafile;
        return S_OK;
    }
    if (format->cfFormat != CF_METAFILEPICT)
        return DV_E_FORMATETC; // no bitmap is made
    HMETAFILE metafile = device->GetWinMetaFile();
    if (!metafile)
        return E_UNEXPECTED;
    // The record's size in this build (the handle is pointer-sized), not the 16 bytes of 32 bits.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, sizeof(METAFILEPICT));
    auto* picture = block ? static_cast<METAFILEPICT*>(GlobalLock(block)) : nullptr;
    if (!picture) {
        GlobalFree(block);
        DeleteMetaFile(metafile);
        return STG_E_MEDIUMFULL;
    }
    picture->mm = MM_ANISOTROPIC;
    picture->xExt = MulDiv(2540, width, dpiX);
    picture->yExt = MulDiv(2540, height, dpiY);
    picture->hMF = metafile;
    GlobalUnlock(block);
    *medium = STGMEDIUM();
    medium->tymed = TYMED_MFPICT;
    medium->hMetaFilePict = block;
    return S_OK;
}

HRESULT CFxOleObject::GetDataHere(FORMATETC*, STGMEDIUM*) {
    return E_NOTIMPL;
}

HRESULT CFxOleObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) {
    return DATA_S_SAMEFORMATETC;
}

HRESULT CFxOleObject::SetData(FORMATETC*, STGMEDIUM*, BOOL) {
    return DV_E_FORMATETC;
}

HRESULT CFxOleObject::EnumFormatEtc(DWORD, IEnumFORMATETC**) {
    return E_NOTIMPL;
}

HRESULT CFxOleObject::DAdvise(FORMATETC* format, DWORD advf, IAdviseSink* sink, DWORD* connection) {
    if (connection)
        *connection = 0;
    if (!format || (!IsWildcard(*format) && QueryGetData(format) != S_OK))
        return DV_E_FORMATETC;
    if (!m_dataAdviseHolder && FAILED(CreateDataAdviseHolder(&m_dataAdviseHolder)))
        return E_OUTOFMEMORY;
    return m_dataAdviseHolder->Advise(static_cast<IDataObject*>(this), format, advf, sink, connection);
}

HRESULT CFxOleObject::DUnadvise(DWORD connection) {
    // Only the given connection ends; the others stay with the holder.
    return m_dataAdviseHolder ? m_dataAdviseHolder->Unadvise(connection) : S_OK;
}

HRESULT CFxOleObject::EnumDAdvise(IEnumSTATDATA**) {
    return E_NOTIMPL;
}

// --- IPersistStorage --------------------------------------------------------------------------

HRESULT CFxOleObject::GetClassID(CLSID* clsid) {
    if (!clsid)
        return E_POINTER;
    *clsid = CLSID_AcadDocument;
    return S_OK;
}

HRESULT CFxOleObject::IsDirty() {
    if (!m_database)
        return S_FALSE;
    m_dirty = m_dirty || m_database->getDBMOD() != 0;
    return m_dirty ? S_OK : S_FALSE;
}

HRESULT CFxOleObject::InitNew(IStorage* storage) {
    if (m_storage)
        return CO_E_ALREADYINITIALIZED;
    m_storage = storage;
    if (!m_database) {
        LoadDatabase(true);
        DeleteTempFile();
    }
    return S_OK;
}

HRESULT CFxOleObject::ReadStream(IStorage* storage, const OLECHAR* name, QByteArray& bytes, bool& statOk) {
    bytes.clear();
    statOk = false;
    CComPtr<IStream> stream;
    HRESULT hr = storage->OpenStream(name, nullptr, kReadMode, 0, &stream);
    if (FAILED(hr))
        return hr;
    STATSTG stat;
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)))
        return S_OK;
    statOk = true;
    const ULONG size = stat.cbSize.u.LowPart;
    bytes.resize(int(size));
    ULONG done = 0;
    while (done < size) {
        ULONG read = 0;
        const ULONG piece = std::min(kChunkBytes, size - done);
        if (FAILED(stream->Read(bytes.data() + done, piece, &read)) || read == 0)
            break;
        done += read;
    }
    bytes.resize(int(done));
    return S_OK;
}

// Copies a stream into a new file piece by piece, so that a large drawing is never held whole in
// memory on its way. Returns the bytes written; 0 when the stream is empty or a step failed.
qint64 CFxOleObject::CopyStreamToFile(IStream* stream, const QString& fileName) {
    std::vector<char> piece(kFilePieceBytes);
    ULONG read = 0;
    if (FAILED(stream->Read(piece.data(), ULONG(piece.size()), &read)) || read == 0)
        return 0;
    // The name was free when it was picked: the file is made only while nothing is there.
    FxSaveFile file(fileName, FxSaveTarget::kOnlyNew);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    qint64 total = 0;
    while (read > 0) {
        if (file.write(piece.data(), read) != qint64(read))
            return 0;
        total += read;
        if (FAILED(stream->Read(piece.data(), ULONG(piece.size()), &read)))
            break;
    }
    if (!file.commit())
        return 0;
    FxNoteOwnFile(fileName);
    return total;
}

HRESULT CFxOleObject::Load(IStorage* storage) {
    if (!storage)
        return E_FAIL;
    CComPtr<IStream> content;
    HRESULT hr = storage->OpenStream(kContentStream, nullptr, kReadMode, 0, &content);
    if (FAILED(hr))
        return hr;
    const CFxString previousFile = m_tempFile;
    const CFxString previousBase = m_baseName;
    MakeTempFileName();
    // An empty "Content" holds no drawing: the object keeps what it has.
    if (CopyStreamToFile(content, m_tempFile.toQString()) == 0) {
        FxRemoveOwnFile(m_tempFile.toQString());
        m_tempFile = previousFile;
        m_baseName = previousBase;
        return E_FAIL;
    }
    const CFxDatabase* previous = m_database.get();
    LoadDatabase(false);
    if (!m_database || m_database.get() == previous) {
        // Not a drawing: the object keeps its drawing and its file.
        FxRemoveOwnFile(m_tempFile.toQString());
        m_tempFile = previousFile;
        m_baseName = previousBase;
        return E_FAIL;
    }

    QByteArray extent;
    bool statOk = false;
    hr = ReadStream(storage, kExtentStream, extent, statOk);
    if (FAILED(hr))
        return hr;
    if (statOk) {
        char record[kExtentBytes] = {};
        std::memcpy(record, extent.constData(), std::min<size_t>(kExtentBytes, size_t(extent.size())));
        m_pictureWidth = qFromLittleEndian<qint32>(record);
        m_pictureHeight = qFromLittleEndian<qint32>(record + 4);
    }
    return S_OK;
}

// Writes the drawing as a DWG file of its own (the temporary file stays the one the open verb
// and the user's save work with); false on failure, with the file removed.
bool CFxOleObject::WriteScratchFile(QString& scratchName) {
    FlagScope writing(m_writingStorage);
    CFxString baseName;
    // Made empty under a name nothing was at, then written: never through a link.
    scratchName = NewFileName(baseName, true).toQString();
    bool written = false;
    try {
        OdSmartPtr<CFxFileBuf> buffer = CFxFileBuf::createObject();
        if (FxIsOwnFile(FxLocalName(scratchName)) &&
            buffer->open(CFxString(scratchName).toOdString(), Oda::kFileWrite, Oda::kShareDenyNo,
                         Oda::kTruncateExisting)) {
            m_database->writeFile(buffer.get(), OdDb::kDwg, OdDb::vAC24, false, 16);
            buffer->close();
            written = true;
        }
    } catch (const OdError&) {
        written = false;
    } catch (const std::bad_alloc&) {
        written = false;
    }
    if (!written)
        FxRemoveOwnFile(scratchName);
    return written;
}

HRESULT CFxOleObject::WriteStream(IStorage* storage, const OLECHAR* name, QIODevice& source) {
    CComPtr<IStream> stream;
    HRESULT hr = storage->CreateStream(name, kCreateMode, 0, 0, &stream);
    if (FAILED(hr))
        return hr;
    const qint64 size = source.size();
    ULARGE_INTEGER total;
    total.QuadPart = ULONGLONG(size);
    hr = stream->SetSize(total);
    std::vector<char> piece(size_t(std::min<qint64>(size, kFilePieceBytes)));
    for (qint64 done = 0; SUCCEEDED(hr) && done < size;) {
        const ULONG wanted = ULONG(std::min<qint64>(qint64(piece.size()), size - done));
        if (source.read(piece.data(), wanted) != qint64(wanted))
            return STG_E_READFAULT;
        ULONG written = 0;
        hr = stream->Write(piece.data(), wanted, &written);
        if (SUCCEEDED(hr) && written != wanted)
            hr = STG_E_MEDIUMFULL;
        done += written;
    }
    if (SUCCEEDED(hr))
        hr = stream->Commit(STGC_ONLYIFCURRENT);
    return hr;
}

HRESULT CFxOleObject::Save(IStorage* storage, BOOL) {
    if (!m_database)
        return OLE_E_BLANK;
    if (!storage)
        return E_INVALIDARG;
    // "Content" is the temporary file during a push, else the drawing written anew; the file is
    // copied into the stream piece by piece.
    QString scratchName;
    if (!m_savingToContainer && !WriteScratchFile(scratchName))
        return E_FAIL;
    // A temporary file that cannot be read gives an empty "Content".
    QFile content(m_savingToContainer ? m_tempFile.toQString() : scratchName);
    QBuffer empty;
    QIODevice* source = &content;
    if (!content.open(QIODevice::ReadOnly)) {
        empty.open(QIODevice::ReadOnly);
        source = &empty;
    }
    HRESULT hr = WriteStream(storage, kContentStream, *source);
    content.close();
    if (!scratchName.isEmpty())
        FxRemoveOwnFile(scratchName);
    if (FAILED(hr))
        return hr;
    char extent[kExtentBytes];
    qToLittleEndian<qint32>(m_pictureWidth, extent);
    qToLittleEndian<qint32>(m_pictureHeight, extent + 4);
    QBuffer extentBytes;
    extentBytes.setData(extent, kExtentBytes);
    extentBytes.open(QIODevice::ReadOnly);
    hr = WriteStream(storage, kExtentStream, extentBytes);
    if (FAILED(hr))
        return hr;
    m_dirty = false;
    return S_OK;
}

HRESULT CFxOleObject::SaveCompleted(IStorage* newStorage) {
    if (newStorage)
        m_storage = newStorage;
    if (m_dataAdviseHolder)
        m_dataAdviseHolder->SendOnDataChange(static_cast<IDataObject*>(this), 0, 0);
    if (m_oleAdviseHolder)
        m_oleAdviseHolder->SendOnSave();
    UpdateTitle();
    return S_OK;
}

HRESULT CFxOleObject::HandsOffStorage() {
    m_storage.Release();
    return S_OK;
}
