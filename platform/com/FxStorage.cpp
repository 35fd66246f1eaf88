/*
 * Creates and opens compound files and hands back their root storage. The functions that take a
 * file name wrap the file in FxFileLockBytes and then use the same functions as callers who bring
 * their own lock bytes. Those have FxDocfile build or read the file and put an FxStorageImpl on
 * top. The rest recognises a compound file by its signature, places lock bytes over global memory,
 * and keeps a class identifier in a storage.
 */
#include "FxStorage.h"

#include "FxDocfile.h"
#include "FxFileLockBytes.h"
#include "FxHGlobalLockBytes.h"
#include "FxNamedFile.h"
#include "FxStorageImpl.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr DWORD kAccessMask = 0x3;

// The low two bits hold one of three access values, 0 to 2; 3 would ask for STGM_WRITE and
// STGM_READWRITE together and is refused.
bool ValidMode(DWORD mode) {
    return (mode & kAccessMask) != kAccessMask;
}

// A temporary compound file, made at once under a name nothing is at in the shared temporary
// folder (never through a link another user put there); empty when none could be made.
QString MakeTemporaryFile() {
    static QAtomicInt counter;
    const QString pattern = QDir(QDir::tempPath()).filePath(QStringLiteral("~fxdf%1_%2.tmp"));
    const qint64 pid = QCoreApplication::applicationPid();
    return QFile::decodeName(
        FxReserveNamedFile(FxNamedFileKind::kCompoundTemporary, [&](unsigned) {
            // The counter advances on every call, so each name offered within the process is a new
            // one; the process id tells apart processes that share the folder.
            return QFile::encodeName(pattern.arg(pid).arg(counter.fetchAndAddRelaxed(1))).toStdString();
        }).c_str());
}

// The null node makes the new object the root storage of the file.
HRESULT MakeStorage(const std::shared_ptr<FxDocfile>& docfile, DWORD mode, IStorage** storage) {
    *storage = new FxStorageImpl(docfile, nullptr, mode);
    return S_OK;
}

} // namespace

HRESULT StgCreateDocfileOnILockBytes(ILockBytes* bytes, DWORD mode, DWORD reserved, IStorage** storage) {
    if (!storage || !bytes)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if (reserved)
        return STG_E_INVALIDPARAMETER;
    if (!ValidMode(mode))
        return STG_E_INVALIDFLAG;
    std::shared_ptr<FxDocfile> docfile;
    const HRESULT hr = FxDocfile::Create(bytes, mode, docfile);
    return FAILED(hr) ? hr : MakeStorage(docfile, mode, storage);
}

HRESULT StgOpenStorageOnILockBytes(ILockBytes* bytes, IStorage* priority, DWORD mode, SNB exclude,
                                   DWORD reserved, IStorage** storage) {
    if (!storage || !bytes)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if (priority || exclude || reserved)
        return STG_E_INVALIDPARAMETER;
    if (!ValidMode(mode))
        return STG_E_INVALIDFLAG;
    std::shared_ptr<FxDocfile> docfile;
    const HRESULT hr = FxDocfile::Open(bytes, mode, docfile);
    return FAILED(hr) ? hr : MakeStorage(docfile, mode, storage);
}

HRESULT StgCreateDocfile(const OLECHAR* name, DWORD mode, DWORD reserved, IStorage** storage) {
    if (!storage)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if (reserved)
        return STG_E_INVALIDPARAMETER;
    if (!ValidMode(mode))
        return STG_E_INVALIDFLAG;
    const bool temporary = !name;
    const QString path = temporary ? MakeTemporaryFile() : QString::fromUtf16(name);
    // An empty path means that no temporary file could be made, or that the caller gave an empty
    // name; the two get different errors.
    if (path.isEmpty())
        return temporary ? STG_E_ACCESSDENIED : STG_E_INVALIDNAME;
    // A temporary file is exempt, because reserving its name has already created it.
    if (!temporary && QFileInfo::exists(path) && !(mode & STGM_CREATE))
        return STG_E_FILEALREADYEXISTS;
    // The lock bytes remove a temporary file with the last reference, on
    // every path, failures included.
    FxFileLockBytes* bytes =
        FxFileLockBytes::Create(path, temporary || (mode & STGM_DELETEONRELEASE), temporary);
    const HRESULT hr = StgCreateDocfileOnILockBytes(bytes, mode | STGM_CREATE, 0, storage);
    // Gives up this function's own reference, whether or not a storage was made.
    bytes->Release();
    return hr;
}

HRESULT StgOpenStorage(const OLECHAR* name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved,
                       IStorage** storage) {
    if (!storage)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if (!name)
        return STG_E_INVALIDNAME;
    if (!ValidMode(mode))
        return STG_E_INVALIDFLAG;
    FxFileLockBytes* bytes = nullptr;
    // Write access is requested for any mode but STGM_READ, so a read-only open does not ask for
    // more than it needs.
    HRESULT hr = FxFileLockBytes::Open(QString::fromUtf16(name), (mode & kAccessMask) != STGM_READ, &bytes);
    if (FAILED(hr))
        return hr;
    // `priority`, `exclude` and `reserved` are checked in there, after the file has been opened,
    // so a missing file is reported before a bad argument.
    hr = StgOpenStorageOnILockBytes(bytes, priority, mode, exclude, reserved, storage);
    bytes->Release();
    return hr;
}

HRESULT StgIsStorageILockBytes(ILockBytes* bytes) {
    if (!bytes)
        return STG_E_INVALIDPOINTER;
    uint8_t head[sizeof(FxCompoundFile::kSignature)] = {};
    ULARGE_INTEGER offset;
    offset.QuadPart = 0;
    ULONG read = 0;
    const HRESULT hr = bytes->ReadAt(offset, head, sizeof(head), &read);
    if (FAILED(hr))
        return hr;
    // The length is compared first: bytes shorter than the signature give S_FALSE, not an error.
    return read == sizeof(head) && std::equal(head, head + sizeof(head), FxCompoundFile::kSignature)
               ? S_OK
               : S_FALSE;
}

// With `deleteOnRelease` false, a block allocated here outlives the lock bytes; the caller fetches
// it with GetHGlobalFromILockBytes and frees it.
HRESULT CreateILockBytesOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, ILockBytes** bytes) {
    if (!bytes)
        return E_INVALIDARG;
    *bytes = nullptr;
    if (!block) {
        block = GlobalAlloc(GMEM_MOVEABLE, 0);
        if (!block)
            return E_OUTOFMEMORY;
    } else if (!GlobalLock(block)) {
        return E_INVALIDARG;
    } else {
        GlobalUnlock(block);
    }
    *bytes = new FxHGlobalLockBytes(block, deleteOnRelease != FALSE);
    return S_OK;
}

HRESULT GetHGlobalFromILockBytes(ILockBytes* bytes, HGLOBAL* block) {
    if (!block)
        return E_INVALIDARG;
    *block = nullptr;
    // The cast gives null for a null pointer and for lock bytes of another class, such as those
    // over a disk file, so both end in E_INVALIDARG.
    auto* memory = dynamic_cast<FxHGlobalLockBytes*>(bytes);
    if (!memory)
        return E_INVALIDARG;
    *block = memory->Block();
    return S_OK;
}

HRESULT WriteClassStg(IStorage* storage, REFCLSID clsid) {
    return storage ? storage->SetClass(clsid) : E_INVALIDARG;
}

HRESULT ReadClassStg(IStorage* storage, CLSID* clsid) {
    if (!storage || !clsid)
        return E_INVALIDARG;
    STATSTG stat;
    // Asking for no name means there is no allocated string to free here. On failure `clsid` is
    // left as it was.
    const HRESULT hr = storage->Stat(&stat, STATFLAG_NONAME);
    if (FAILED(hr))
        return hr;
    *clsid = stat.clsid;
    return S_OK;
}
