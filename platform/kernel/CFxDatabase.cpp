#include "CFxDatabase.h"

#include "CFxString.h"
#include "CFxSystemServices.h"
#include "OdDbHostAppServices.h"

#include <QCoreApplication>

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(CFxDatabase, OdDbDatabase)

OdDbDatabasePtr CFxDatabase::LoadFile(const CFxString& fileName, OdCodePageId* codePage,
                                      const CFxString& password) {
    CFxSystemServices* services = GetFxSystemServices();
    OdDbHostAppServices* host = services ? services->GetDbHostAppServices() : nullptr;
    if (!host)
        return OdDbDatabasePtr();
    OdDbDatabasePtr db;
    try {
        db = host->readFile(fileName.toOdString(), false, false, Oda::kShareDenyWrite, password.toOdString());
    } catch (const OdError&) {
        // The file itself could not be opened (no name, missing, no access; the read reports
        // its own failures): nobody has told the user yet.
        services->MessageBox(CFxString(QCoreApplication::translate("CFxDatabase", "Unable to open file")),
                             CFxString(QCoreApplication::translate("CFxDatabase", "Open Drawing")), 0x10);
        return OdDbDatabasePtr();
    }
    if (db && codePage)
        *codePage = db->getDWGCODEPAGE();
    return db;
}
