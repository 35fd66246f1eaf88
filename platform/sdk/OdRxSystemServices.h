#pragma once
// What the SDK asks of its environment: files, message texts, the code page, GUIDs, warnings and
// the loading of run-time modules. The program may override any of these; the base class does
// the real work on this platform, including loading modules from shared objects.

#include "OdCodePageId.h"
#include "OdRxModule.h"
#include "OdStreamBuf.h"
#include "OdaFileModes.h"

#include <cstdarg>
#include <vector>

class OdRxSystemServices : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdRxSystemServices);

public:
    // Opens a file as a stream; raises eNoFileName for an empty name and eCantOpenFile when it
    // cannot be opened. accessMode holds the Oda::FileAccessMode bits.
    virtual OdStreamBufPtr createFile(const OdString& fileName,
                                      Oda::FileAccessMode accessMode = Oda::kFileRead,
                                      Oda::FileShareMode shareMode = Oda::kShareDenyNo,
                                      Oda::FileCreationDisposition disposition = Oda::kOpenExisting);
    // Whether the file exists and can be opened with the access bits (read 0x80000000, write
    // 0x40000000); a mask without either bit gives false. Never changes the file.
    virtual bool accessFile(const OdString& fileName, int accessMode);
    // Seconds since 1970-01-01 UTC; -1 for a missing file. The creation time is the status-change
    // time on this platform.
    virtual OdInt64 getFileCTime(const OdString& fileName);
    virtual OdInt64 getFileMTime(const OdString& fileName);
    // Size in bytes; -1 for a missing file.
    virtual OdInt64 getFileSize(const OdString& fileName);
    // The text of a message code, formatted over the arguments when args is not null.
    virtual OdString formatMessage(unsigned int code, va_list* args = nullptr);
    OdString formatMsg(unsigned int code, ...);
    virtual OdCodePageId systemCodePage() const { return CP_ANSI_1252; }
    // A new random GUID as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
    virtual OdString createGuid();
    // Loads a module by name (see findModule). A missing module gives null when silent and raises
    // eModuleNotFound with the module name otherwise. The module is not initialised here; the
    // dynamic linker does that.
    virtual OdRxModulePtr loadModule(const OdString& moduleFileName, bool silent = true);
    // Destroys the module object, taking over the caller's reference, and unloads its shared object.
    virtual void unloadModule(OdRxModule* module);
    // The full path of the module's file, or empty when none is found. A name without extension
    // is looked for as "<name>_3.05_9.tx", then "<name>.tx", then "lib<name>.so"; a name with a
    // folder is taken as it is.
    virtual OdString findModule(const OdString& moduleFileName);
    // The lookup of findModule, for callers that have no services object (yet).
    static OdString findModuleFile(const OdString& moduleFileName);
    // The base writes the warning to the standard error stream.
    virtual void warning(const OdString& message);
    // Reserved operations of the interface; the base answers eNotImplementedYet.
    virtual OdResult reservedOperation1() { return eNotImplementedYet; }
    virtual OdResult reservedOperation2() { return eNotImplementedYet; }

    // Folders searched by findModule; the program's folder by default.
    static void setModuleFolders(const std::vector<OdString>& folders);
    static std::vector<OdString> moduleFolders();
    // Modules compiled into the program, found by name before any file (for tests and stand-ins).
    static void registerBuiltInModule(const OdString& name, OdRxCreateModuleObjectFunc create);
    static void unregisterBuiltInModule(const OdString& name);
    // Makes a module count as missing, so that the missing-module paths can be tried.
    static void setModuleAbsent(const OdString& name, bool absent);
    static void clearAbsentModules();
};

typedef OdSmartPtr<OdRxSystemServices> OdRxSystemServicesPtr;

// The module-name suffix of this SDK's modules.
#define OD_MODULE_SUFFIX "_3.05_9"
