// Lock bytes over a disk file. The bytes are held in memory and written to the
// file as a whole on Flush, through a save file, so that a failed write leaves
// the old file whole.
#pragma once

#include "FxLockBytesBase.h"

#include <QString>

#include <vector>

class FxFileLockBytes final : public FxLockBytesBase {
public:
    // Reads an existing file; STG_E_FILENOTFOUND or STG_E_READFAULT when that fails.
    static HRESULT Open(const QString& path, bool writable, FxFileLockBytes** bytes);
    // Starts an empty file (written on the first Flush). With `deleteOnRelease`
    // the file is removed with the last reference. A file under a name the program made for it
    // (ownName) is never written through a link that took its place.
    static FxFileLockBytes* Create(const QString& path, bool deleteOnRelease, bool ownName = false);

    FxFileLockBytes(const FxFileLockBytes&) = delete;
    FxFileLockBytes& operator=(const FxFileLockBytes&) = delete;

    const QString& Path() const { return m_path; }

    FX_DECLARE_LOCKBYTES_CALLS

private:
    FxFileLockBytes(const QString& path, bool writable, bool deleteOnRelease);
    ~FxFileLockBytes();

    QString m_path;
    bool m_writable;
    bool m_deleteOnRelease;
    bool m_ownName = false;
    bool m_changed = false;
    std::vector<char> m_bytes;
};
