#pragma once
// Start and end of the SDK runtime, and the process-wide objects it provides.
//
// odInitialize makes the system registry with the system-variable dictionary "ODDB_SYSVARDICT"
// (keys ignore letter case) and the editor under "OdEditor" and "OdRxEvent", the service
// dictionary, the module linker and the command stack, and routes the texts of OdError through
// the system services' formatMessage. Calls nest: only the first odInitialize and the matching
// last odUninitialize do the work. odUninitialize unloads every module, the last loaded first.

#include "OdEdCommandStack.h"
#include "OdEditor.h"
#include "OdRxDictionary.h"
#include "OdRxDynamicLinker.h"
#include "OdRxSystemServices.h"

// Null services stand for the base OdRxSystemServices.
void odInitialize(OdRxSystemServices* services);
void odUninitialize();
bool odIsInitialized();
// The installed system services; null outside odInitialize/odUninitialize.
OdRxSystemServices* odSystemServices();

void odgsInitialize();
void odgsUninitialize();
bool odgsIsInitialized();

// The objects below are null outside odInitialize/odUninitialize.
OdRxDictionary* odrxSysRegistry();
OdRxDictionary* odrxServiceDictionary();
OdRxDynamicLinker* odrxDynamicLinker();
OdEdCommandStack* odedRegCmds();
// The registry's "OdEditor" entry; raises OdError_NotThatKindOfClass when that is not an editor.
OdEditor* odedEditor();
// The registry's "OdRxEvent" entry.
OdRxEvent* odrxEvent();

#define ODDB_SYSVARDICT_KEY "ODDB_SYSVARDICT"
