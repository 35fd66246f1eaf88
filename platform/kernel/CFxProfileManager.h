// Profiles: named sets of preferences and support files, one of them current.
#pragma once

#include "CFxString.h"

class CFxPreferences;
class CFxSettings;
class CFxSystemFiles;

class CFxProfile {
public:
    virtual ~CFxProfile() = default;

    virtual CFxString GetName() const = 0;
    // The profile's support files and preferences; null when it has none.
    virtual CFxSystemFiles* GetSystemFiles() = 0;
    virtual CFxPreferences* GetPreferences() = 0;
    // The profile's settings store, not opened; null when the profile has no file.
    virtual CFxSettings* GetSettings() = 0;
};

class CFxProfileManager {
public:
    virtual ~CFxProfileManager() = default;

    // The current profile: present while the application runs, null before and after.
    virtual CFxProfile* GetCurrentProfile() = 0;
    // The per-user application-data folder of the program, in native separators and without a
    // trailing one; made when create is set. Empty when it does not exist (and create is clear)
    // or cannot be made.
    virtual CFxString GetUserAppDataFolder(bool create) {
        (void)create;
        return CFxString();
    }
};
