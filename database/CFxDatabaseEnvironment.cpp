/*
 * Answers a drawing database's questions when no document shows it, and hands out the environment
 * that replaces these answers once one is installed. Document queries return false, zero, null or
 * empty values, and the clock reads the system time. Folders, printing and file search go through
 * the system services while those exist. Get chooses between the installed environment and the
 * built-in one on each call, so a pointer kept across Install can be the earlier one.
 */
#include "CFxDatabaseEnvironment.h"

#include "CFxProfileManager.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Not owned: whoever installs an environment must pass null to Install before destroying it, or
// Get returns a dangling pointer.
CFxDatabaseEnvironment* installed = nullptr;
} // namespace

bool CFxDatabaseEnvironment::HasDocument(const OdDbDatabase*) const {
    return false;
}

short CFxDatabaseEnvironment::CommandActivity(const OdDbDatabase*) const {
    return 0;
}

OdString CFxDatabaseEnvironment::CommandNames(const OdDbDatabase*) const {
    return OdString();
}

OdString CFxDatabaseEnvironment::LastCommandLine(const OdDbDatabase*) const {
    return OdString();
}

short CFxDatabaseEnvironment::OpenFormatVersion(const OdDbDatabase*) const {
    return 0;
}

void CFxDatabaseEnvironment::ClearCommandRepeat(const OdDbDatabase*) {}

namespace {
// The support files of the current profile; null before the system services or without a profile.
CFxSystemFiles* CurrentSystemFiles() {
    // Each link of the chain may be null during startup, so every step tests the one before it.
    CFxSystemServices* services = GetFxSystemServices();
    CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    return profile ? profile->GetSystemFiles() : nullptr;
}
} // namespace

std::vector<QString> CFxDatabaseEnvironment::DrawingsPaths() const {
    std::vector<QString> paths;
    // The profile's order is kept because GetDWGPREFIXImpl takes the first entry as its fallback
    // folder.
    if (CFxSystemFiles* files = CurrentSystemFiles())
        for (const CFxString& path : files->GetDrawingsPaths())
            paths.push_back(path.toQString());
    return paths;
}

QString CFxDatabaseEnvironment::TempFilesPath() const {
    CFxSystemFiles* files = CurrentSystemFiles();
    return files ? files->GetTempPath().toQString() : QString();
}

OdTimeStamp CFxDatabaseEnvironment::Now() const {
    return OdTimeStamp(OdTimeStamp::kInitUniversalTime);
}

OdTimeStamp CFxDatabaseEnvironment::LocalNow() const {
    return OdTimeStamp(OdTimeStamp::kInitLocalTime);
}

bool CFxDatabaseEnvironment::HasActiveDocument() const {
    return false;
}

OdDbDatabase* CFxDatabaseEnvironment::ActiveDocumentDatabase() const {
    return nullptr;
}

OdString CFxDatabaseEnvironment::CurrentCommandName() const {
    return OdString();
}

void CFxDatabaseEnvironment::Print(const CFxString& text) {
    if (CFxSystemServices* services = GetFxSystemServices())
        services->Print(text, nullptr);
}

void CFxDatabaseEnvironment::PrintLine(const CFxString& text) {
    if (CFxSystemServices* services = GetFxSystemServices())
        services->PrintLine(text, nullptr);
}

bool CFxDatabaseEnvironment::SetWorkingSelection(const OdDbDatabase*, const std::vector<OdDbObjectId>&) {
    return false;
}

bool CFxDatabaseEnvironment::ClearWorkingSelection(const OdDbDatabase*) {
    return false;
}

std::vector<CFxDocumentView*> CFxDatabaseEnvironment::DocumentViews(const OdDbDatabase*) const {
    return {};
}

CFxString CFxDatabaseEnvironment::FindFile(const CFxString& name, bool reportMissing, OdDbDatabase* db,
                                           int hint) {
    if (CFxSystemServices* services = GetFxSystemServices())
        return services->FindFile(name, reportMissing, db, hint);
    // A relative name resolves against the process's current directory. A folder or an absent file
    // gives an empty string, and reportMissing, db and hint play no part here.
    const QFileInfo file(name.toQString());
    return file.isFile() ? CFxString(QDir::toNativeSeparators(file.absoluteFilePath())) : CFxString();
}

CFxDatabaseEnvironment* CFxDatabaseEnvironment::Get() {
    // A function-local static is made on the first call, so Get also works during static
    // initialization.
    static CFxDatabaseEnvironment withoutDocuments;
    return installed ? installed : &withoutDocuments;
}

void CFxDatabaseEnvironment::Install(CFxDatabaseEnvironment* environment) {
    installed = environment;
}
