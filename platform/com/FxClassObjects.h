// Apartment initialisation and the process's table of registered class objects.
#pragma once

#include "FxComTypes.h"

// S_OK on a thread's first call, S_FALSE on the later ones; each success needs a
// CoUninitialize.
HRESULT CoInitializeEx(void* reserved, DWORD coInit);
void CoUninitialize();

// Registers `object` as the class object of `clsid` and keeps a reference to it
// until it is revoked. CO_E_OBJISREG when the class already has one (for the
// same context). The cookie identifies the registration.
HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* object, DWORD context, DWORD flags, DWORD* cookie);
// Removes a registration and releases the object; CO_E_OBJNOTREG for an unknown cookie.
HRESULT CoRevokeClassObject(DWORD cookie);
// The registered class object of `clsid`, asked for `iid`; REGDB_E_CLASSNOTREG
// when none is registered.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* serverInfo, REFIID iid, void** object);

// Creates an object of `clsid` through its registered class object, in this
// process: REGDB_E_CLASSNOTREG when none is registered.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);
// The class of a ProgID as the registry names it (the user's classes first);
// CO_E_CLASSSTRING for an unknown ProgID.
HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid);
// The ProgID of a class, in task memory that the caller frees;
// REGDB_E_CLASSNOTREG when the class has none.
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId);
