// Type libraries: the description a module carries, loading it, and entering it
// in the registry or removing it.
#pragma once

#include "FxComTypes.h"

#include <QList>
#include <QString>

struct FxTypeLibInterface {
    IID iid;
    QString name;
};

struct FxTypeLibrary {
    GUID libid;
    uint16_t major = 1;
    uint16_t minor = 0;
    LCID lcid = 0;
    QString name;
    QString helpFile;
    QList<FxTypeLibInterface> interfaces; // dispatch interfaces, marshalled by the automation marshaller
};

// The type library that the program file `modulePath` carries (its resource).
void FxSetModuleTypeLibrary(const QString& modulePath, const FxTypeLibrary& library);

// Loads the library of a program file, or from a type-library file: a JSON
// object with "libid", "major", "minor", "lcid", "name", "helpfile" and
// "interfaces" (objects with "iid" and "name"). TYPE_E_CANTLOADLIBRARY when neither.
HRESULT LoadTypeLib(const QString& path, FxTypeLibrary& library);

// Enters the library under TypeLib\{LIBID}\<major.minor> with the file path and
// the help folder, and its interfaces under Interface. The ForUser forms write
// below HKEY_CURRENT_USER\Software\Classes.
HRESULT RegisterTypeLib(const FxTypeLibrary& library, const QString& fullPath, const QString& helpDir);
HRESULT RegisterTypeLibForUser(const FxTypeLibrary& library, const QString& fullPath, const QString& helpDir);

// Removes that version of the library and the interfaces that name it; the
// library's key goes when no other version is left.
HRESULT UnRegisterTypeLib(const GUID& libid, uint16_t major, uint16_t minor, LCID lcid);
HRESULT UnRegisterTypeLibForUser(const GUID& libid, uint16_t major, uint16_t minor, LCID lcid);
