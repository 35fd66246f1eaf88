/*
 * Makes and reads drawing databases for the host, and gives plain default answers to the questions
 * a host may leave open. Both forms of readFile and recoverFile get their database from
 * createDatabase, which takes its class from databaseClass, so overriding either of these also
 * changes what reading a drawing yields. The form by name only opens the stream and hands it to
 * the form by stream. Font lookup does real work in getPreferableFont alone, and that finds
 * nothing until getFontMapFileName names a file.
 */
#include "OdDbHostAppServices.h"

#include "OdDbMemoryUndoController.h"
#include "OdDbAuditInfo.h"
#include "OdRxClass.h"
#include "OdRxSystemServices.h"
#include "OdRxInit.h"
#include "FxRegularFile.h"

#include <sstream>
#include <string>

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdDbHostAppServices, OdDbBaseHostAppServices)

OdRxClass* OdDbHostAppServices::databaseClass() const {
    return OdDbDatabase::desc();
}

OdDbDatabasePtr OdDbHostAppServices::createDatabase(bool defaultObjects,
                                                    OdDb::MeasurementValue measurement) const {
    OdRxClass* cls = databaseClass();
    if (!cls)
        throw OdError(eNotInitializedYet);
    OdRxObjectPtr object = cls->create();
    // The cast gives null both for an object of another kind and for no object at all; the error
    // then names the object's own class, or databaseClass when there is no object to ask.
    OdDbDatabasePtr db = OdDbDatabase::cast(object);
    if (!db)
        throw OdError_NotThatKindOfClass(object ? object->isA() : cls, OdDbDatabase::desc());
    // The database takes its services as a non-const pointer while this method is const, hence the
    // cast.
    db->initialize(const_cast<OdDbHostAppServices*>(this), defaultObjects, measurement);
    return db;
}

OdDbUndoControllerPtr OdDbHostAppServices::newUndoController() {
    return OdDbMemoryUndoController::createObject();
}

OdDbDatabasePtr OdDbHostAppServices::readFile(const OdString& fileName, bool allowCPConversion,
                                              bool partialLoad, Oda::FileShareMode shareMode,
                                              const OdString& password) {
    OdRxSystemServices* system = odSystemServices();
    if (!system)
        throw OdError(eNotInitializedYet);
    // Open-existing mode: a wrong name must not leave a new file behind.
    OdStreamBufPtr stream = system->createFile(fileName, Oda::kFileRead, shareMode, Oda::kOpenExisting);
    return readFile(stream.get(), allowCPConversion, partialLoad, password);
}

OdDbDatabasePtr OdDbHostAppServices::readFile(OdStreamBuf* stream, bool, bool partialLoad,
                                              const OdString& password) {
    // No default objects are made: the contents are to come from the stream.
    OdDbDatabasePtr db = createDatabase(false);
    db->readFile(stream, partialLoad, nullptr, password);
    return db;
}

OdDbDatabasePtr OdDbHostAppServices::recoverFile(OdStreamBuf* stream, OdDbAuditInfo* audit,
                                                 const OdString& password) {
    // Passing an audit is what sets this read apart from readFile, which passes null. The silent
    // one lives on the stack and lasts for the whole read.
    OdDbAuditInfo silent;
    OdDbDatabasePtr db = createDatabase(false);
    db->readFile(stream, false, audit ? audit : &silent, password);
    return db;
}

bool OdDbHostAppServices::getPassword(const OdString&, bool, OdString&) {
    return false;
}

bool OdDbHostAppServices::ttfFileNameByDescriptor(const OdTtfDescriptor&, OdString&) {
    return false;
}

OdString OdDbHostAppServices::getAlternateFontName() const {
    // Goes through the virtual getter and not the field, so a host that overrides getFONTALT is
    // heard here too.
    return getFONTALT();
}

OdString OdDbHostAppServices::getFontMapFileName() const {
    return OdString();
}

namespace {
// A font map longer than this is not one.
constexpr std::size_t kMaxFontMapBytes = 1u << 20;

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    // Both ends are inclusive, hence the + 1: in " a b " the first kept character is at 1 and the
    // last at 3, so 3 characters are taken.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The name without the extension of its file-name part.
OdString withoutExtension(const OdString& name) {
    const std::string utf8 = name.toUtf8();
    const std::size_t dot = utf8.find_last_of('.');
    const std::size_t separator = utf8.find_last_of("/\\");
    // A dot before the last separator belongs to a folder: "fonts.d/txt" stays whole, while
    // "txt.shx" becomes "txt".
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return name;
    return OdString::fromUtf8(utf8.substr(0, dot));
}
} // namespace

OdString OdDbHostAppServices::getPreferableFont(const OdString& fontName, OdFontType) {
    const OdString mapFile = getFontMapFileName();
    if (fontName.isEmpty() || mapFile.isEmpty())
        return OdString();
    // Bounded: a map is a short text file; a longer line or file is not a map, and only a regular
    // file is read.
    std::string text;
    if (FxReadRegularFile(mapFile.toUtf8().c_str(), kMaxFontMapBytes, text) != FxFileReadStatus::kRead)
        return OdString();
    std::istringstream file(text);
    const OdString bare = withoutExtension(fontName);
    std::string line;
    // A line of 4096 bytes or more ends the whole search and is not merely skipped; lines without
    // a semicolon are passed over but still count toward the 10000.
    for (int count = 0; count < 10000 && std::getline(file, line) && line.size() < 4096; ++count) {
        const std::size_t separator = line.find(';');
        if (separator == std::string::npos)
            continue;
        const OdString key = OdString::fromUtf8(trimmed(line.substr(0, separator)));
        // The first matching line wins. Extensions are dropped on both sides, so a request for
        // "txt.shx" also matches a line whose name is "txt" or "txt.ttf".
        if (key.iCompare(fontName) == 0 || withoutExtension(key).iCompare(bare) == 0)
            return OdString::fromUtf8(trimmed(line.substr(separator + 1)));
    }
    return OdString();
}

OdString OdDbHostAppServices::getSubstituteFont(const OdString&, OdFontType) {
    return OdString();
}

OdRxObjectPtr OdDbHostAppServices::gsBitmapDevice() {
    return OdRxObjectPtr();
}

void OdDbHostAppServices::warnEarlierVersionObjects(const OdError&) {}
