#include "CFxDatabase.h"

#include "CFxString.h"
#include "CFxSystemServices.h"
#include "FxOpenFailure.h"
#include "OdDbHostAppServices.h"

#include <QCoreApplication>
#include <new>

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(CFxDatabase, OdDbDatabase)

namespace {

// Says in a box why the file was not opened.
void ShowOpenFailure(CFxSystemServices* services, const QString& fileName, const QString& reason) {
    services->MessageBox(CFxString(FxOpenFailureText(fileName, reason)),
                         CFxString(QCoreApplication::translate("CFxDatabase", "Open Drawing")), 0x10);
}

} // namespace

OdDbDatabasePtr CFxDatabase::LoadFile(const CFxString& fileName, OdCodePageId* codePage,
                                      const CFxString& password) {
    CFxSystemServices* services = GetFxSystemServices();
    OdDbHostAppServices* host = services ? services->GetDbHostAppServices() : nullptr;
    if (!host)
        return OdDbDatabasePtr();
    // A name that is missing or no readable file (a folder, a device, a pipe) is refused by what
    // the file system says, before anything opens it: opening a pipe would block.
    const QString path = fileName.toQString();
    const QString refused = FxFileOpenReason(path);
    if (!refused.isEmpty()) {
        ShowOpenFailure(services, path, refused);
        return OdDbDatabasePtr();
    }
    OdDbDatabasePtr db;
    try {
        db = host->readFile(fileName.toOdString(), false, false, Oda::kShareDenyWrite, password.toOdString());
    } catch (const OdError& error) {
        // The file itself could not be opened (it went meanwhile, say; the read reports its own
        // failures): nobody has told the user yet.
        const QString reason = FxFileOpenReason(path);
        ShowOpenFailure(services, path,
                        reason.isEmpty() ? CFxString(error.description()).toQString() : reason);
        return OdDbDatabasePtr();
    } catch (const std::bad_alloc&) {
        // A drawing too large for the memory left: what the read had made is given back as it
        // unwinds, and the program goes on with the drawings it has.
        ShowOpenFailure(services, path, QCoreApplication::translate("CFxDatabase", "out of memory"));
        return OdDbDatabasePtr();
    }
    if (db && codePage)
        *codePage = db->getDWGCODEPAGE();
    return db;
}
