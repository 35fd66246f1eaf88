// The process-wide macro-integration host: the singleton with its setup and hookup objects,
// made together on first use and released together at shutdown.
#pragma once

#include "FxAtlBase.h"

class CFxVSTAHookupImpl;
class CFxVSTAImpl;
class CFxVSTASetupImpl;

// The three process-wide pointers; all null before the first use and after the release.
struct FxVSTAObjects {
    CFxVSTAImpl* vsta = nullptr;
    CFxVSTASetupImpl* setup = nullptr;
    CFxVSTAHookupImpl* hookup = nullptr;
};
FxVSTAObjects& FxVSTAGlobals();

// The singleton, made with CreateFxVSTA when there is none yet.
CFxVSTAImpl* GetFxVSTA();
// Makes the singleton (which tries to create the integration component), then the setup and the
// hookup objects, and stores all three.
void CreateFxVSTA();
// Unloads a loaded macro system, then deletes the setup, the hookup and the singleton.
void ReleaseFxVSTA();

CFxVSTASetupImpl* CreateVSTASetup();
CFxVSTAHookupImpl* CreateVSTAHookup();

// A new BSTR of the text, null for a null text; raises CAtlException(E_OUTOFMEMORY) when the
// string cannot be made.
CComBSTR FxVSTABstr(const char16_t* text);
