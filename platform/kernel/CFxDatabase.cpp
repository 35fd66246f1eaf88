#include "CFxDatabase.h"

#include "CFxString.h"
#include "CFxDocumentManager.h"
#include "CFxSystemServices.h"
#include "FxOpenFailure.h"
#include "OdDbHostAppServices.h"

#include <QCoreApplication>
#include <new>

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(CFxDatabase, OdDbDatabase)

namespace {

// Says that the file could not be opened and why, in a box; the text is kept for the caller of the
// open.
void ReportOpenFailure(CFxSystemServices* services, const QString& fileName, const QString& reason) {
    const QString text = FxOpenFailureText(fileName, reason);
    FxNoteOpenFailure(text);
    services->MessageBox(CFxString(text),
                         CFxString(QCoreApplication::translate("CFxDatabase", "Open Drawing")), 0x10);
}

// A box a person answered leaves no trace: the failure goes on the command line of the drawing
// where the open was asked for (still the active one while the new drawing is being made), where
// it stays once the box is gone. A box nobody answers has put its text there already.
void KeepOpenFailureOnCommandLine(CFxSystemServices* services) {
    const QString text = FxLastOpenFailure();
    if (!text.isEmpty() && FxBoxNeedsCommandLine())
        services->PrintLine(CFxString(text).EncodeHTML(), ACTIVE_DOCUMENT());
}

} // namespace

OdDbDatabasePtr CFxDatabase::LoadFile(const CFxString& fileName, OdCodePageId* codePage,
                                      const CFxString& password) {
    CFxSystemServices* services = GetFxSystemServices();
    OdDbHostAppServices* host = services ? services->GetDbHostAppServices() : nullptr;
    if (!host)
        return OdDbDatabasePtr();
    const QString name = fileName.toQString();
    FxTakeOpenFailure();
    // A name that is missing or no readable file (a folder, a device, a pipe) is refused by what
    // the file system says, before anything opens it: opening a pipe would block.
    const QString refused = FxFileOpenReason(name);
    if (!refused.isEmpty()) {
        ReportOpenFailure(services, name, refused);
        KeepOpenFailureOnCommandLine(services);
        return OdDbDatabasePtr();
    }
    OdDbDatabasePtr db;
    try {
        db = host->readFile(fileName.toOdString(), false, false, Oda::kShareDenyWrite, password.toOdString());
    } catch (const OdError& error) {
        // The file itself could not be opened (no name, missing, no access; the read reports
        // its own failures): nobody has told the user yet.
        const QString reason = FxFileOpenReason(name);
        ReportOpenFailure(services, name,
                          reason.isEmpty() ? CFxString(error.description()).toQString() : reason);
        db.release();
    } catch (const std::bad_alloc&) {
        // A drawing too large for the memory left: what the read had made is given back as it
        // unwinds, and the program goes on with the drawings it has.
        ReportOpenFailure(services, name, QCoreApplication::translate("CFxDatabase", "out of memory"));
        db.release();
    }
    if (db.isNull())
        KeepOpenFailureOnCommandLine(services);
    if (db && codePage)
        *codePage = db->getDWGCODEPAGE();
    return db;
}
