/*
 * Fills a table style's text settings from a database and files it in that database's style
 * dictionary, refusing a null database before anything changes.
 */
#include "OdDbTableStyle.h"

#include "OdDbDatabase.h"
#include "OdDbDictionary.h"

ODDB_DEFINE_MEMBERS(OdDbTableStyle, OdDbObject)
ODDB_DEFINE_FIELD_FILING(OdDbTableStyle, OdDbObject, "AcDbTableStyle", ODDB_TABLESTYLE_FIELDS)

void OdDbTableStyle::setDatabaseDefaults(OdDbDatabase* db) {
    if (!db)
        throw OdError(eNoDatabase);
    assertWriteEnabled();
    m_textStyle = db->getTEXTSTYLE();
    // MEASUREMENT 1 is metric, where the height is 25 times the inch one: 0.18 * 25 = 4.5.
    m_textHeight = db->getMEASUREMENT() == 1 ? 4.5 : 0.18;
}

OdDbObjectId OdDbTableStyle::postTableStyleToDb(OdDbDatabase* db, const OdString& styleName) {
    if (!db)
        throw OdError(eNoDatabase);
    OdDbDictionaryPtr styles =
        OdDbDictionary::cast(db->getTableStyleDictionaryId(true).safeOpenObject(OdDb::kForWrite));
    if (styles.isNull())
        throw OdError(eNotThatKindOfClass, OdString("The table styles are not kept in a dictionary"));
    // Gives the style's own name field the same string as its dictionary key.
    setName(styleName);
    return styles->setAt(styleName, this);
}
