// The loader of the optional ZVK, DWF and SHP libraries. Each library is loaded by file name on
// the first call of its format and kept until UnloadLibraries; a library that could not be
// loaded is tried again on the next call, so that one put in place later is found without a
// restart. Exports are looked up on every call.
#pragma once

#include "CFxIO.h"

#include <QFunctionPointer>

#include <memory>

class QLibrary;

class CFxIOImpl : public CFxIO {
public:
    CFxIOImpl();
    // Frees no library: the system services unload them at their place in shutdown.
    ~CFxIOImpl() override;

    OdDbDatabasePtr ReadZvkFile(const CFxString& path, CFxFileData::ZvkVersion& version) override;
    bool WriteZvkFile(OdDbDatabasePtr database, const CFxString& path,
                      CFxFileData::ZvkVersion version) override;
    OdDbDatabasePtr ReadDwfFile(const CFxString& path) override;
    bool WriteDwfFile(OdDbDatabasePtr database, const CFxString& path) override;
    OdDbDatabasePtr ReadShpFile(const CFxString& path) override;
    bool WriteShpFile(OdDbDatabasePtr database, const CFxString& path) override;

    // Frees the loaded libraries in the order ZVK, DWF, SHP.
    void UnloadLibraries();

    // Whether the library of a format is loaded, for tests.
    enum Format { kZvk = 0, kDwf = 1, kShp = 2, kFormatCount = 3 };
    bool IsLoaded(Format format) const;

private:
    // The export of the format's library, loading the library first when needed; null when the
    // library or the export is missing.
    QFunctionPointer Export(Format format, bool write);

    std::unique_ptr<QLibrary> m_libraries[kFormatCount];
};
