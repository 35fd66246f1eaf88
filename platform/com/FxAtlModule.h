// The server module that live automation objects lock: construction locks,
// destruction unlocks, and a class factory's LockServer does the same.
#pragma once

#include "FxComTypes.h"

class CAtlExeModule;

// The module of the process; null leaves the locks counted here only.
void AtlSetModule(CAtlExeModule* module);
CAtlExeModule* AtlGetModule();
LONG AtlModuleLock();
LONG AtlModuleUnlock();
// Locks held on the module (or on the count kept here while there is none).
LONG AtlModuleLockCount();
