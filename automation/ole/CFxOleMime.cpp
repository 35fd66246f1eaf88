/*
 * Translates between Qt MIME data and Windows clipboard formats. On the way out, formatsForMime
 * names the format and medium for a MIME type, and convertFromMime fills that medium with a
 * storage found by its token or a metafile built from bytes. On the way in, canConvertToMime
 * queries the data object, and convertToMime reads just the release formats, as raw bytes. The
 * constructor obtains the ids of formats registered by name, and the other methods rely on them.
 * Incoming MIME types are matched by prefix.
 */
#include "CFxOleMime.h"

#include "CFxOleCopyStorages.h"
#include "FxClipboardFormats.h"
#include "FxStorage.h"

#include <QMimeData>

#include <array>

namespace {

// This text is both the MIME type and the registered clipboard name, so changing it changes what
// other programs see. The three picture names below serve as MIME types only, since their formats
// are predefined.
const QString kEmbedSource = QStringLiteral("Embed Source");
const QString kEnhancedMetafile = QStringLiteral("Enhanced Metafile");
const QString kWindowsMetafile = QStringLiteral("Windows Metafile");
const QString kBitmap = QStringLiteral("Bitmap");
// The position in this array is the release index, which m_releases shares.
const std::array<QString, 5> kReleaseNames = {QStringLiteral("AutoCAD.r14"), QStringLiteral("AutoCAD.r15"),
                                              QStringLiteral("AutoCAD.r17"), QStringLiteral("AutoCAD.r18"),
                                              QStringLiteral("AutoCAD.r24")};

// Stream data is read in chunks of this size until a read comes back short.
constexpr ULONG kStreamChunk = 4096;

// Windows gives the same id for the same name to every program in the session, and 0 when
// registration fails.
UINT Register(const QString& name) {
    return RegisterClipboardFormatW(reinterpret_cast<LPCOLESTR>(name.utf16()));
}

FORMATETC Format(UINT format, DWORD tymed) {
    FORMATETC formatetc;
    formatetc.cfFormat = CLIPFORMAT(format);
    formatetc.ptd = nullptr;
    formatetc.dwAspect = DVASPECT_CONTENT;
    // -1 asks for the whole content and is the value that DVASPECT_CONTENT requires.
    formatetc.lindex = -1;
    formatetc.tymed = tymed;
    return formatetc;
}

bool IsPictureOrStorage(const QString& mimeType) {
    return mimeType.startsWith(kEmbedSource) || mimeType.startsWith(kEnhancedMetafile) ||
           mimeType.startsWith(kWindowsMetafile) || mimeType.startsWith(kBitmap);
}

QByteArray MimeBytes(const QMimeData* mimeData, const QString& mimeType) {
    return mimeData ? mimeData->data(mimeType) : QByteArray();
}

// Hands out the copied drawing's storage named by the token in the MIME data, with
// one more reference for the receiver. A token that names no live copy gives nothing.
bool StorageFromMime(const QMimeData* mimeData, STGMEDIUM* medium) {
    // Missing MIME data yields an empty array, which Find refuses because a token has exactly 4
    // bytes.
    IStorage* storage = CFxOleCopyStorages::Find(MimeBytes(mimeData, kEmbedSource));
    if (!storage)
        return false;
    // With pUnkForRelease null, the receiver's ReleaseStgMedium releases the storage itself.
    // Without this extra reference it would use up the one that CFxOleCopyStorages holds.
    storage->AddRef();
    medium->tymed = TYMED_ISTORAGE;
    medium->pstg = storage;
    medium->pUnkForRelease = nullptr;
    return true;
}

bool EnhancedMetafileFromMime(const QMimeData* mimeData, STGMEDIUM* medium) {
    const QByteArray bytes = MimeBytes(mimeData, kEnhancedMetafile);
    medium->tymed = TYMED_ENHMF;
    medium->hEnhMetaFile =
        SetEnhMetaFileBits(UINT(bytes.size()), reinterpret_cast<const BYTE*>(bytes.constData()));
    // A null pUnkForRelease leaves the metafile to the receiver, who deletes it through
    // ReleaseStgMedium.
    medium->pUnkForRelease = nullptr;
    return true;
}

// The picture record names the metafile; its extents are left to the receiver.
bool WindowsMetafileFromMime(const QMimeData* mimeData, STGMEDIUM* medium) {
    const QByteArray bytes = MimeBytes(mimeData, kWindowsMetafile);
    HMETAFILE metafile =
        SetMetaFileBitsEx(UINT(bytes.size()), reinterpret_cast<const BYTE*>(bytes.constData()));
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
    auto* picture = static_cast<METAFILEPICT*>(GlobalLock(block));
    // Also reached when the allocation failed, since locking a null block gives null. Nobody else
    // owns the metafile yet, so it is deleted here.
    if (!picture) {
        GlobalFree(block);
        DeleteMetaFile(metafile);
        return false;
    }
    picture->mm = MM_ANISOTROPIC;
    picture->xExt = 0;
    picture->yExt = 0;
    picture->hMF = metafile;
    GlobalUnlock(block);
    // From here the receiver owns the block and the metafile named in it; ReleaseStgMedium frees
    // both for this medium type.
    medium->tymed = TYMED_MFPICT;
    medium->hMetaFilePict = block;
    medium->pUnkForRelease = nullptr;
    return true;
}

// Copies the bytes while the block is locked, so the result outlives the release of the medium. A
// block that cannot be locked gives an empty array.
QByteArray GlobalBytes(HGLOBAL block) {
    const auto* data = static_cast<const char*>(GlobalLock(block));
    if (!data)
        return QByteArray();
    QByteArray bytes(data, int(GlobalSize(block)));
    GlobalUnlock(block);
    return bytes;
}

QByteArray StreamBytes(IStream* stream) {
    QByteArray bytes;
    LARGE_INTEGER start;
    start.QuadPart = 0;
    // The source may hand over a stream whose position is at its end, so reading starts from an
    // explicit seek to the beginning.
    if (!stream || FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr)))
        return bytes;
    char chunk[kStreamChunk];
    ULONG read = 0;
    while (SUCCEEDED(stream->Read(chunk, kStreamChunk, &read))) {
        bytes.append(chunk, int(read));
        // A short read marks the end: 10000 bytes arrive as 4096, 4096 and 1808. A stream of
        // exactly 8192 bytes takes a third read that brings 0. A failing read ends the loop and
        // keeps what was gathered.
        if (read != kStreamChunk)
            break;
    }
    return bytes;
}

} // namespace

CFxOleMime::CFxOleMime() {
    m_embedSource = Register(kEmbedSource);
    for (int i = 0; i < kReleaseCount; ++i)
        m_releases[i] = Register(kReleaseNames[std::size_t(i)]);
}

// Gives the index of the first release name that starts the MIME type, so the third name with a
// suffix still gives 2; -1 means no release format.
int CFxOleMime::ReleaseIndex(const QString& mimeType) {
    for (int i = 0; i < kReleaseCount; ++i) {
        if (mimeType.startsWith(kReleaseNames[std::size_t(i)]))
            return i;
    }
    return -1;
}

// Judges by the format alone; whether the token names a live storage shows only in
// convertFromMime.
bool CFxOleMime::canConvertFromMime(const FORMATETC& formatetc, const QMimeData* /*mimeData*/) const {
    const UINT format = formatetc.cfFormat;
    return format == m_embedSource || format == CF_ENHMETAFILE || format == CF_METAFILEPICT ||
           format == CF_BITMAP;
}

bool CFxOleMime::convertFromMime(const FORMATETC& formatetc, const QMimeData* mimeData,
                                 STGMEDIUM* medium) const {
    if (!medium)
        return false;
    const UINT format = formatetc.cfFormat;
    if (format == m_embedSource)
        return StorageFromMime(mimeData, medium);
    if (format == CF_ENHMETAFILE)
        return EnhancedMetafileFromMime(mimeData, medium);
    if (format == CF_METAFILEPICT)
        return WindowsMetafileFromMime(mimeData, medium);
    if (format == CF_BITMAP) {
        // Drawings are never offered as bitmaps.
        medium->tymed = TYMED_GDI;
        medium->hBitmap = nullptr;
        medium->pUnkForRelease = nullptr;
    }
    return false;
}

// Release names match no branch and give an empty list, because those formats are read from the
// clipboard but not offered.
QVector<FORMATETC> CFxOleMime::formatsForMime(const QString& mimeType, const QMimeData* /*mimeData*/) const {
    QVector<FORMATETC> formats;
    if (mimeType.startsWith(kEmbedSource))
        formats.append(Format(m_embedSource, TYMED_ISTORAGE));
    else if (mimeType.startsWith(kEnhancedMetafile))
        formats.append(Format(CF_ENHMETAFILE, TYMED_ENHMF));
    else if (mimeType.startsWith(kWindowsMetafile))
        formats.append(Format(CF_METAFILEPICT, TYMED_MFPICT));
    else if (mimeType.startsWith(kBitmap))
        formats.append(Format(CF_BITMAP, TYMED_GDI));
    return formats;
}

bool CFxOleMime::canConvertToMime(const QString& mimeType, IDataObject* dataObject) const {
    UINT format = 0;
    const int release = ReleaseIndex(mimeType);
    if (mimeType.startsWith(kEmbedSource))
        format = m_embedSource;
    else if (release >= 0)
        format = m_releases[release];
    else if (mimeType.startsWith(kEnhancedMetafile))
        format = CF_ENHMETAFILE;
    else if (mimeType.startsWith(kWindowsMetafile))
        format = CF_METAFILEPICT;
    else if (mimeType.startsWith(kBitmap))
        format = CF_BITMAP;
    // The format is 0 for an unknown MIME type and also when registering its name failed.
    if (!format || !dataObject)
        return false;
    // Every format is asked for as a storage.
    FORMATETC formatetc = Format(format, TYMED_ISTORAGE);
    return dataObject->QueryGetData(&formatetc) == S_OK;
}

QVariant CFxOleMime::convertToMime(const QString& mimeType, IDataObject* dataObject,
                                   QVariant::Type /*preferredType*/) const {
    // Embedded storages and pictures are not read back; they give an invalid QVariant, as unknown
    // types do.
    if (IsPictureOrStorage(mimeType))
        return QVariant();
    const int release = ReleaseIndex(mimeType);
    if (release < 0)
        return QVariant();
    return QVariant(ReadReleaseFormat(m_releases[release], dataObject));
}

// The format's bytes from global memory, else from a stream.
QByteArray CFxOleMime::ReadReleaseFormat(UINT format, IDataObject* dataObject) const {
    if (!dataObject)
        return QByteArray();
    FORMATETC formatetc = Format(format, TYMED_HGLOBAL);
    STGMEDIUM medium;
    QByteArray bytes;
    if (SUCCEEDED(dataObject->GetData(&formatetc, &medium))) {
        bytes = GlobalBytes(medium.hGlobal);
    } else {
        formatetc.tymed = TYMED_ISTREAM;
        // Cleared so that nothing left by the failed first request is taken for part of the
        // stream's medium.
        medium = STGMEDIUM();
        if (FAILED(dataObject->GetData(&formatetc, &medium)))
            return QByteArray();
        bytes = StreamBytes(medium.pstm);
    }
    // Both ways of reading end here, after the bytes were copied; this frees the global block or
    // releases the stream.
    ReleaseStgMedium(&medium);
    return bytes;
}

QString CFxOleMime::mimeForFormat(const FORMATETC& formatetc) const {
    const UINT format = formatetc.cfFormat;
    if (format == m_embedSource)
        return kEmbedSource;
    if (format == CF_ENHMETAFILE)
        return kEnhancedMetafile;
    if (format == CF_METAFILEPICT)
        return kWindowsMetafile;
    if (format == CF_BITMAP)
        return kBitmap;
    // Release formats have ids assigned at run time, so they are found by comparing with the ids
    // from the constructor.
    for (int i = 0; i < kReleaseCount; ++i) {
        if (format == m_releases[i])
            return kReleaseNames[std::size_t(i)];
    }
    OLECHAR name[256];
    // Any other registered format goes by its system name. Predefined formats have none, so the
    // length is 0 and the result an empty string.
    const int length = GetClipboardFormatNameW(format, name, 256);
    return length > 0 ? QString::fromUtf16(name, length) : QString();
}
