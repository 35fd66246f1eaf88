/*
 * Forwards reading and writing of three drawing formats to functions found in libraries that are
 * loaded on demand. Each read or write method gets an untyped pointer from Export, casts it to its
 * format's signature and calls it; a missing library or function ends in a null database or false.
 * The m_libraries slots, one per format, are filled by Export and emptied by UnloadLibraries.
 */
#include "CFxIOImpl.h"

#include "DwfIo.h"
#include "FxModuleLibrary.h"
#include "OdDbDatabase.h"
#include "ShpIo.h"
#include "ZvkIo.h"

#include <QLibrary>

namespace {

struct FormatLibrary {
    const char* fileName;
    const char* readExport;
    const char* writeExport;
};

// Format indexes this table, so the rows must stay in the order kZvk, kDwf, kShp.
const FormatLibrary kLibraries[CFxIOImpl::kFormatCount] = {
    {"Tessary.DLL", ZVKIO_READ_EXPORT, ZVKIO_WRITE_EXPORT},
    {"Wendle.DLL", DWFIO_READ_EXPORT, DWFIO_WRITE_EXPORT},
    {"Gorran.DLL", SHPIO_READ_EXPORT, SHPIO_WRITE_EXPORT},
};

} // namespace

CFxIOImpl::CFxIOImpl() = default;

// Destroying a QLibrary leaves its library mapped: unloading is UnloadLibraries' job alone.
CFxIOImpl::~CFxIOImpl() = default;

QFunctionPointer CFxIOImpl::Export(Format format, bool write) {
    // A reference to the slot, so that a library loaded below stays there for later calls.
    std::unique_ptr<QLibrary>& library = m_libraries[format];
    if (!library)
        library = LoadModuleLibrary(QString::fromLatin1(kLibraries[format].fileName));
    if (!library)
        return nullptr;
    return library->resolve(write ? kLibraries[format].writeExport : kLibraries[format].readExport);
}

OdDbDatabasePtr CFxIOImpl::ReadZvkFile(const CFxString& path, CFxFileData::ZvkVersion& version) {
    auto read = reinterpret_cast<ZvkReadFunc>(Export(kZvk, false));
    if (!read)
        return OdDbDatabasePtr();
    // The reader gets an int in place of the enum. Its value is copied back even when the returned
    // database is null, whereas a missing reader leaves the caller's version untouched.
    int fileVersion = version;
    // The temporary string lives until the call returns, so the pointer passed is valid only
    // during the call.
    OdDbDatabasePtr database = read(path.toOdString().c_str(), fileVersion);
    version = static_cast<CFxFileData::ZvkVersion>(fileVersion);
    return database;
}

bool CFxIOImpl::WriteZvkFile(OdDbDatabasePtr database, const CFxString& path,
                             CFxFileData::ZvkVersion version) {
    auto write = reinterpret_cast<ZvkWriteFunc>(Export(kZvk, true));
    return write && write(database, path.toOdString().c_str(), version);
}

OdDbDatabasePtr CFxIOImpl::ReadDwfFile(const CFxString& path) {
    auto read = reinterpret_cast<DwfReadFunc>(Export(kDwf, false));
    return read ? read(path.toOdString().c_str()) : OdDbDatabasePtr();
}

bool CFxIOImpl::WriteDwfFile(OdDbDatabasePtr database, const CFxString& path) {
    auto write = reinterpret_cast<DwfWriteFunc>(Export(kDwf, true));
    return write && write(database.get(), path.toOdString().c_str());
}

OdDbDatabasePtr CFxIOImpl::ReadShpFile(const CFxString& path) {
    auto read = reinterpret_cast<ShpReadFunc>(Export(kShp, false));
    return read ? read(path.toOdString().c_str()) : OdDbDatabasePtr();
}

bool CFxIOImpl::WriteShpFile(OdDbDatabasePtr database, const CFxString& path) {
    auto write = reinterpret_cast<ShpWriteFunc>(Export(kShp, true));
    return write && write(database.get(), path.toOdString().c_str());
}

void CFxIOImpl::UnloadLibraries() {
    for (auto& library : m_libraries) {
        if (!library)
            continue;
        // Unloading must come before the reset, which drops the only handle kept here. The slot is
        // emptied even if the unload fails, and the next call of the format loads again.
        library->unload();
        library.reset();
    }
}

bool CFxIOImpl::IsLoaded(Format format) const {
    return m_libraries[format] != nullptr;
}
