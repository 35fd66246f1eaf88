// The kernel stores behind the options' automation properties, looked up afresh on every call so
// that a profile switch, a command or the options dialog is seen at the next read. Each lookup
// answers null when the program has no such store (no system services, no current profile).
#pragma once

#include "QDAR_AC_X.h"

class CFxHostAppServices;
class CFxPreferences;
class CFxProfileManager;
class CFxRecentFiles;
class CFxSystemFiles;

CFxHostAppServices* FxPreferenceHostVariables();
CFxProfileManager* FxPreferenceProfileManager();
// The current profile's preference groups and support files.
CFxPreferences* FxCurrentPreferences();
CFxSystemFiles* FxCurrentSystemFiles();
// The recent-files list the profile manager keeps: only its fixed profile has one.
CFxRecentFiles* FxPreferenceRecentFiles();

// The Application member every options object shares: the process-wide application object, or
// E_FAIL while there is none.
HRESULT FxPreferenceApplication(IAcadApplication** application);
