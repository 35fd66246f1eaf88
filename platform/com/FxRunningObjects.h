// The process's running-object table: objects entered under their class so
// that clients can attach to the running instance, and OleRun.
#pragma once

#include "FxComTypes.h"

#include <functional>
#include <vector>

constexpr DWORD ACTIVEOBJECT_STRONG = 0x0;
constexpr DWORD ACTIVEOBJECT_WEAK = 0x1;
constexpr HRESULT MK_E_UNAVAILABLE = MakeHResult(0x800401E3);

// Enters `object` under `clsid`; a strong entry holds a reference until revoked.
// The cookie (never 0) names the entry. A class has at most one entry: a second
// registration changes nothing and gets CO_E_OBJISREG.
HRESULT RegisterActiveObject(IUnknown* object, REFCLSID clsid, DWORD flags, DWORD* cookie);
// Removes an entry and releases its reference; E_INVALIDARG for an unknown cookie.
HRESULT RevokeActiveObject(DWORD cookie, void* reserved);
// The object entered under `clsid`, with a reference for the caller, from this
// process's table or, when a lookup over the bus is installed, from another
// process; MK_E_UNAVAILABLE when none runs.
HRESULT GetActiveObject(REFCLSID clsid, void* reserved, IUnknown** object);
// Puts an object into its running state when it has one (IRunnableObject::Run);
// an object without that interface is running already.
HRESULT OleRun(IUnknown* object);

// The lookup that GetActiveObject asks after the process's own table (the
// session-bus stand-in installs it); null asks nothing further.
using FxRemoteActiveObjectLookup = std::function<HRESULT(REFCLSID clsid, IUnknown** object)>;
void FxSetRemoteActiveObjectLookup(FxRemoteActiveObjectLookup lookup);
// Called after each registration and revocation with the class and whether it
// now has an entry, so that the bus stand-in can publish or withdraw it.
using FxActiveObjectObserver = std::function<void(REFCLSID clsid, IUnknown* object, bool registered)>;
void FxSetActiveObjectObserver(FxActiveObjectObserver observer);
// The classes that have an entry.
std::vector<CLSID> FxActiveObjectClasses();
