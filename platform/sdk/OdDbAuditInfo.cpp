/*
 * Builds one line of text for each finding and stores it through setLastInfo, where the next
 * finding replaces it.
 */
#include "OdDbAuditInfo.h"

#include "OdDbObject.h"
#include "OdRxClass.h"

void OdAuditInfo::printError(const OdString& name, const OdString& value, const OdString& validation,
                             const OdString& defaultValue) {
    setLastInfo(name + OdString(" ") + value + OdString(" ") + validation + OdString(" ") + defaultValue);
}

void OdAuditInfo::printInfo(const OdString& info) {
    setLastInfo(info);
}

void OdDbAuditInfo::printError(const OdDbObject* object, const OdString& value, const OdString& validation,
                               const OdString& defaultValue) {
    OdString name = object ? object->isA()->name() : OdString("(none)");
    // Only a database-resident object adds its handle, giving a name such as AcDbLine(2F); a null
    // object stays "(none)".
    if (object && object->isDBRO())
        name += OdString("(") + object->objectId().getHandle().ascii() + OdString(")");
    printError(name, value, validation, defaultValue);
}
