/*
 * Supplies default host services: a file search on disk, fixed version answers, a silent progress
 * meter and the routing of messages. A warning given as a code is first turned into text by
 * getErrorDescription and formatMessage, then goes to the text overload, which hands it to the
 * system services.
 */
#include "OdDbBaseHostAppServices.h"

#include "OdDbDatabase.h"
#include "OdError.h"
#include "OdRxClass.h"
#include "OdRxInit.h"
#include "OdRxSystemServices.h"

#include <filesystem>
#include <system_error>

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdDbBaseHostAppServices, OdRxObject)

namespace {
// A regular file: a folder of the name is no file to find.
bool fileExists(const OdString& path) {
    // With the error code overload a path that can't be queried counts as not found instead of
    // throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::u8path(path.toUtf8()), error);
}

// The part after the last separator of either kind.
OdString fileNamePart(const OdString& path) {
    const std::string utf8 = path.toUtf8();
    const std::size_t cut = utf8.find_last_of("/\\");
    return cut == std::string::npos ? path : OdString::fromUtf8(utf8.substr(cut + 1));
}

OdString folderPart(const OdString& path) {
    const std::string utf8 = path.toUtf8();
    const std::size_t cut = utf8.find_last_of("/\\");
    // The separator stays on, so "C:\dwg\a.dwg" gives "C:\dwg\" and findFile can append a name
    // directly.
    return cut == std::string::npos ? OdString() : OdString::fromUtf8(utf8.substr(0, cut + 1));
}
} // namespace

OdString OdDbBaseHostAppServices::findFile(const OdString& fileName, OdRxObject* database, FindFileHint) {
    if (fileName.isEmpty())
        return OdString();
    if (fileExists(fileName))
        return fileName;
    OdDbDatabasePtr db = OdDbDatabase::cast(database);
    if (db.isNull())
        return OdString();
    const OdString folder = folderPart(db->getFilename());
    if (folder.isEmpty())
        return OdString();
    // The folder asked for is dropped: "D:\old\x.shx" is tried as "x.shx" beside the drawing.
    const OdString candidate = folder + fileNamePart(fileName);
    return fileExists(candidate) ? candidate : OdString();
}

OdDbHostAppProgressMeter* OdDbBaseHostAppServices::newProgressMeter() {
    // The meter is a member shared by all callers, who must not delete it; releaseProgressMeter
    // therefore has nothing to free.
    return &m_silentMeter;
}

void OdDbBaseHostAppServices::releaseProgressMeter(OdDbHostAppProgressMeter*) {}

const OdString OdDbBaseHostAppServices::program() {
    return OdString();
}

const OdString OdDbBaseHostAppServices::product() {
    return OdString();
}

const OdString OdDbBaseHostAppServices::companyName() {
    return OdString();
}

const OdString OdDbBaseHostAppServices::releaseMajorMinorString() {
    return OdString("3.05");
}

int OdDbBaseHostAppServices::releaseMajorVersion() {
    return 3;
}

int OdDbBaseHostAppServices::releaseMinorVersion() {
    return 5;
}

const OdString OdDbBaseHostAppServices::versionString() {
    return OdString("3.05");
}

void OdDbBaseHostAppServices::warning(OdResult warningCode) {
    warning(getErrorDescription(static_cast<unsigned int>(warningCode)));
}

void OdDbBaseHostAppServices::warning(const OdString& message) {
    // Without system services the message is dropped silently.
    if (OdRxSystemServices* services = odSystemServices())
        services->warning(message);
}

OdString OdDbBaseHostAppServices::getErrorDescription(unsigned int errorCode) {
    return formatMessage(errorCode);
}

OdString OdDbBaseHostAppServices::formatMessage(unsigned int errorCode, va_list* args) {
    OdRxSystemServices* services = odSystemServices();
    // The built-in messages serve while there are no system services, so a code can still be
    // described then.
    return services ? services->formatMessage(errorCode, args) : odFormatBuiltInMessage(errorCode, args);
}
