// The program's system services for the drawing SDK: files as streams, access
// probes, file times and sizes, message texts through the program's
// translations, the system code page, cached module loading with a status-bar
// text, and warnings written to the command window.
#pragma once

#include "OdRxSystemServices.h"

#include <map>

class CODASystemServices : public OdRxSystemServices {
public:
    CODASystemServices() = default;
    CODASystemServices(const CODASystemServices&) = delete;
    CODASystemServices& operator=(const CODASystemServices&) = delete;

    // An empty name raises eNoFileName (51) and a file that does not open
    // eCantOpenFile (48).
    OdStreamBufPtr createFile(const OdString& fileName, Oda::FileAccessMode accessMode,
                              Oda::FileShareMode shareMode,
                              Oda::FileCreationDisposition disposition) override;
    // Opens the file for the asked access and closes it at once; writing is
    // probed in append mode so that the file stays as it was. False for a missing
    // file and for a mask without the read or write bit.
    bool accessFile(const OdString& fileName, int accessMode) override;
    // Seconds since 1970 as an unsigned 32-bit number; -1 for a missing file.
    OdInt64 getFileCTime(const OdString& fileName) override;
    OdInt64 getFileMTime(const OdString& fileName) override;
    // Bytes; -1 for a missing file.
    OdInt64 getFileSize(const OdString& fileName) override;
    OdString formatMessage(unsigned int code, va_list* args = nullptr) override;
    // The code page of the program's system services.
    OdCodePageId systemCodePage() const override;
    // Loads through the SDK once per name, exactly as given; later calls with the
    // same name return the first result, a null one too. While a module loads,
    // the status bar shows "Loading <name>...".
    OdRxModulePtr loadModule(const OdString& moduleFileName, bool silent = true) override;
    // Forgets the module in the cache, then unloads it through the SDK.
    void unloadModule(OdRxModule* module) override;
    OdString findModule(const OdString& moduleFileName) override;
    // Writes the warning on a new command-window line, with the SDK's class
    // prefix "AcDb" removed and "AUDIT" shown as "CHECK".
    void warning(const OdString& message) override;
    OdResult reservedOperation1() override { return eNotImplementedYet; }
    OdResult reservedOperation2() override { return eNotImplementedYet; }

    // Number of cached names; for tests.
    size_t GetCachedModuleCount() const { return m_modules.size(); }

private:
    OdRxModulePtr LoadUncached(const OdString& moduleFileName, bool silent);

    // Name as the SDK asked for it -> its module, or null for a load that gave
    // none. The SDK owns the modules.
    std::map<OdString, OdRxModule*> m_modules;
};
