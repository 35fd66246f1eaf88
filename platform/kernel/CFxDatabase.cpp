#include "CFxDatabase.h"

#include "CFxString.h"
#include "CFxSystemServices.h"
#include "OdDbHostAppServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <new>

#include <sys/stat.h>

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(CFxDatabase, OdDbDatabase)

namespace {

// Why the name cannot be a drawing file at all (a folder, a device, a pipe), or empty.
QString NotADrawingFileReason(const QString& fileName) {
    struct stat st;
    if (fileName.isEmpty() || ::stat(QFile::encodeName(fileName).constData(), &st) != 0)
        return QString();
    const QString shown = QDir::toNativeSeparators(fileName);
    if (S_ISDIR(st.st_mode))
        return QCoreApplication::translate("CFxDatabase", "Unable to open file: %1 is a folder").arg(shown);
    if (!S_ISREG(st.st_mode))
        return QCoreApplication::translate("CFxDatabase", "Unable to open file: %1 is not a regular file")
            .arg(shown);
    return QString();
}

} // namespace

OdDbDatabasePtr CFxDatabase::LoadFile(const CFxString& fileName, OdCodePageId* codePage,
                                      const CFxString& password) {
    CFxSystemServices* services = GetFxSystemServices();
    OdDbHostAppServices* host = services ? services->GetDbHostAppServices() : nullptr;
    if (!host)
        return OdDbDatabasePtr();
    const QString notADrawing = NotADrawingFileReason(fileName.toQString());
    if (!notADrawing.isEmpty()) {
        services->MessageBox(CFxString(notADrawing),
                             CFxString(QCoreApplication::translate("CFxDatabase", "Open Drawing")), 0x10);
        return OdDbDatabasePtr();
    }
    OdDbDatabasePtr db;
    try {
        db = host->readFile(fileName.toOdString(), false, false, Oda::kShareDenyWrite, password.toOdString());
    } catch (const OdError&) {
        // The file itself could not be opened (no name, missing, no access; the read reports
        // its own failures): nobody has told the user yet.
        services->MessageBox(CFxString(QCoreApplication::translate("CFxDatabase", "Unable to open file")),
                             CFxString(QCoreApplication::translate("CFxDatabase", "Open Drawing")), 0x10);
        return OdDbDatabasePtr();
    } catch (const std::bad_alloc&) {
        // A drawing too large for the memory left: what the read had made is given back as it
        // unwinds, and the program goes on with the drawings it has.
        services->MessageBox(CFxString(QCoreApplication::translate("CFxDatabase", "Out of memory")),
                             CFxString(QCoreApplication::translate("CFxDatabase", "Open Drawing")), 0x10);
        return OdDbDatabasePtr();
    }
    if (db && codePage)
        *codePage = db->getDWGCODEPAGE();
    return db;
}
