/*
 * Switches a definition's loaded state and finds or makes the drawing's image dictionary.
 * createImageDictionary asks imageDictionary first and adds an entry only when that gives a null
 * id, so a second call returns the dictionary made by the first.
 */
#include "OdDbRasterImageDef.h"

#include "OdDbDatabase.h"
#include "OdDbDictionary.h"

ODDB_DEFINE_MEMBERS(OdDbRasterImageDef, OdDbObject)
ODDB_DEFINE_FIELD_FILING(OdDbRasterImageDef, OdDbObject, "AcDbRasterImageDef", ODDB_IMAGEDEF_FIELDS)

namespace {
const char* const kImageDictKey = "ACAD_IMAGE_DICT";
}

bool OdDbRasterImageDef::isLoaded() const {
    assertReadEnabled();
    return m_loaded;
}

OdResult OdDbRasterImageDef::load(bool modifyDatabase) {
    if (modifyDatabase)
        assertWriteEnabled();
    m_loaded = true;
    return eOk;
}

void OdDbRasterImageDef::unload(bool modifyDatabase) {
    if (modifyDatabase)
        assertWriteEnabled();
    m_loaded = false;
}

OdDbObjectId OdDbRasterImageDef::imageDictionary(OdDbDatabase* db) {
    if (!db)
        return OdDbObjectId();
    OdDbDictionaryPtr nod = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject());
    if (!nod)
        return OdDbObjectId();
    OdDbObjectId id = nod->getAt(OdString(kImageDictKey));
    // An entry under the key that is not a dictionary counts as none, so callers get a null id or
    // one that opened as a dictionary.
    return OdDbDictionary::cast(id.openObject()) ? id : OdDbObjectId();
}

OdDbObjectId OdDbRasterImageDef::createImageDictionary(OdDbDatabase* db) {
    OdDbObjectId id = imageDictionary(db);
    // A null database leaves here with the null id, before it would be dereferenced below.
    if (!id.isNull() || !db)
        return id;
    OdDbDictionaryPtr nod =
        OdDbDictionary::cast(db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite));
    return nod->setAt(OdString(kImageDictKey), OdDbDictionary::createObject());
}
