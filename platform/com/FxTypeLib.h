// Type libraries: the description a module carries, loading it, and entering it
// in the registry or removing it.
#pragma once

#include "FxComTypes.h"
#include "FxOleAuto.h"

#include <QList>
#include <QString>

// One member of a dispatch interface as the type library declares it: the
// parameter types in declaration order (the last `optionalCount` of them may be
// omitted), the type of the out value it returns (VT_EMPTY for none) and the
// call through the vtable, which receives the arguments already converted.
using FxDispCall = HRESULT (*)(void* object, VARIANT* arguments, VARIANT* result);
struct FxDispMember {
    const char16_t* name;
    DISPID id;
    uint16_t kind; // DISPATCH_METHOD, DISPATCH_PROPERTYGET or DISPATCH_PROPERTYPUT
    const VARTYPE* params;
    uint8_t paramCount;
    uint8_t optionalCount;
    VARTYPE retval;
    FxDispCall call;
};
struct FxDispInterface {
    const char16_t* name;
    const FxDispMember* members;
    size_t count;
};

struct FxTypeLibInterface {
    IID iid;
    QString name;
    const FxDispInterface* dispatch = nullptr; // members, for late-bound calls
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
// Loads the library registered under TypeLib\{LIBID}\<major.minor> for `lcid`
// (or the neutral locale); TYPE_E_LIBNOTREGISTERED when it is not registered.
HRESULT LoadRegTypeLib(const GUID& libid, uint16_t major, uint16_t minor, LCID lcid, FxTypeLibrary& library);

// Enters the library under TypeLib\{LIBID}\<major.minor> with the file path and
// the help folder, and its interfaces under Interface. The ForUser forms write
// below HKEY_CURRENT_USER\Software\Classes.
HRESULT RegisterTypeLib(const FxTypeLibrary& library, const QString& fullPath, const QString& helpDir);
HRESULT RegisterTypeLibForUser(const FxTypeLibrary& library, const QString& fullPath, const QString& helpDir);

// Removes that version of the library and the interfaces that name it; the
// library's key goes when no other version is left.
HRESULT UnRegisterTypeLib(const GUID& libid, uint16_t major, uint16_t minor, LCID lcid);
HRESULT UnRegisterTypeLibForUser(const GUID& libid, uint16_t major, uint16_t minor, LCID lcid);
