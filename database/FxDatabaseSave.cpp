// The save operations of the drawing database.

#include "CFxDatabaseImpl.h"
#include "CFxDatabaseSaver.h"
#include "CFxSaveEnvironment.h"

bool CFxDatabaseImpl::Save(const CFxFileData* target, bool noBackup) {
    return CFxDatabaseSaver(*this, *CFxSaveEnvironment::Get()).Save(target, noBackup);
}

void CFxDatabaseImpl::LockFile(bool lock) {
    m_fileData.Lock(lock);
}
