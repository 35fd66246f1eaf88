/*
 * Registers the saving stream's run-time class and gives it an open that drops the share mode
 * before forwarding.
 */
#include "OdWrFileBuf.h"

#include "OdRxObjectImpl.h"

ODRX_BUILTIN_CONS_DEFINE_MEMBERS(OdWrFileBuf, OdFileStreamBuf, OdRxObjectImpl<OdWrFileBuf>::createObject())

bool OdWrFileBuf::open(const OdString& fileName, Oda::FileShareMode, int accessMode,
                       Oda::FileCreationDisposition disposition) {
    return OdFileStreamBuf::open(fileName, accessMode, disposition);
}
