/*
 * Gives a drawing database its fixed class id and answers other objects with an error, in which
 * case pClsid is not written.
 */
#include "OdDbClassId.h"

#include "OdDbDatabase.h"

#include <cstring>

OdResult oddbGetClassID(const OdDbObject* object, void* pClsid) {
    if (!object || !pClsid)
        return eInvalidInput;
    if (!object->isKindOf(OdDbDatabase::desc()))
        return eNotApplicable;
    // {A8CD5E6F-2C9B-4E8A-9F61-3D1B7A0C5E42}: the first three fields little-endian.
    static const unsigned char kDatabaseClassId[16] = {0x6F, 0x5E, 0xCD, 0xA8, 0x9B, 0x2C, 0x8A, 0x4E,
                                                       0x9F, 0x61, 0x3D, 0x1B, 0x7A, 0x0C, 0x5E, 0x42};
    // The caller's buffer must have room for all 16 bytes; its size cannot be checked here.
    std::memcpy(pClsid, kDatabaseClassId, sizeof kDatabaseClassId);
    return eOk;
}
