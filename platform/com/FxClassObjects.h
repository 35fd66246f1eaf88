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
