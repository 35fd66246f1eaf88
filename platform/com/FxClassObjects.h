// Apartment initialisation and the process's table of registered class objects.
#pragma once

#include "FxComTypes.h"

#include <QString>

#include <functional>
#include <vector>

class FxRegistry;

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

// Creates an object of `clsid` through its registered class object in this
// process; with CLSCTX_LOCAL_SERVER and no class object here, through the
// remote class factory when one is installed. REGDB_E_CLASSNOTREG otherwise.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);
// The class of a ProgID as the registry names it (the user's classes first);
// CO_E_CLASSSTRING for an unknown ProgID.
HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid);
// The ProgID of a class, in task memory that the caller frees;
// REGDB_E_CLASSNOTREG when the class has none.
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId);

// The command line under which the registry starts the local server of a
// class (its LocalServer32 value); empty when it has none. The first form
// reads it from an open registry session, for a caller that asks for several.
QString FxClassLocalServer(const FxRegistry& registry, REFCLSID clsid);
QString FxClassLocalServer(REFCLSID clsid);

// Told of each class object registered and revoked, so that the bus stand-in
// can offer it to other processes.
using FxClassObjectObserver = std::function<void(REFCLSID clsid, DWORD context, bool registered)>;
void FxSetClassObjectObserver(FxClassObjectObserver observer);
// Creates an object of a class served by another process.
using FxRemoteClassFactory = std::function<HRESULT(REFCLSID clsid, REFIID iid, void** object)>;
void FxSetRemoteClassFactory(FxRemoteClassFactory factory);
// The classes whose class objects are registered for `context`.
std::vector<CLSID> FxRegisteredClassObjects(DWORD context);
