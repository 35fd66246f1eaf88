// The save operations of the drawing database.

#include "CFxDatabaseImpl.h"
#include "CFxDatabaseSaver.h"
#include "CFxSaveEnvironment.h"

bool CFxDatabaseImpl::Save(const CFxFileData* target, bool noBackup) {
    CFxDatabaseSaver saver(*this, *CFxSaveEnvironment::Get());
    const bool saved = saver.Save(target, noBackup);
    // Copied out before the local saver is destroyed, and after a successful save too, so that an
    // earlier failure text is replaced.
    m_saveFailure = CFxString(saver.Failure());
    return saved;
}

void CFxDatabaseImpl::LockFile(bool lock) {
    m_fileData.Lock(lock);
}
