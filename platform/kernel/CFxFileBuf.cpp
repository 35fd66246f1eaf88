/*
 * Opens an SDK file stream and keeps its share mode and whether writing was asked for.
 */
#include "CFxFileBuf.h"

#include "OdRxObjectImpl.h"

OdSmartPtr<CFxFileBuf> CFxFileBuf::createObject() {
    return OdRxObjectImpl<CFxFileBuf>::createObject();
}

bool CFxFileBuf::open(const OdString& fileName, int accessMode, Oda::FileShareMode shareMode,
                      Oda::FileCreationDisposition disposition) {
    // Stored before the base opens the file, so a failed open changes them too.
    m_shareMode = shareMode;
    m_write = (accessMode & Oda::kFileWrite) != 0;
    return OdFileStreamBuf::open(fileName, accessMode, disposition);
}

int CFxFileBuf::Reservation() const {
    return m_write ? 1 : -1;
}
