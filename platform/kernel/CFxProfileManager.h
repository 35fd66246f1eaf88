// Profiles: named sets of preferences and support files, one of them current.
#pragma once

#include "CFxString.h"

#include "OdArray.h"

class CFxPreferences;
class CFxProfileManagerReactor;
class CFxRecentFiles;
class CFxSettings;
class CFxSystemFiles;

// Per-profile storage reserved for extensions; its operations do nothing yet.
class CFxProfileStorage {
public:
    virtual ~CFxProfileStorage() = default;
    virtual int Stub1(void*, void*) { return 0; }
    virtual int Stub2(void*, void*) { return 0; }
    virtual int Stub3(void*, void*) { return 0; }
    virtual int Stub4(void*) { return 0; }
    virtual int Stub5(void*) { return 0; }
    virtual int Stub6() { return 0; }
};

// The operations keep their order; those past GetName have bodies so that a profile that keeps
// only preferences and support files need not spell them out.
class CFxProfile {
public:
    virtual ~CFxProfile() = default;

    virtual CFxString GetName() const = 0;
    virtual CFxString GetDescription() const { return CFxString(); }
    // The profile's settings store, not opened; null when the profile has no file.
    virtual CFxSettings* GetSettings() = 0;
    // Made on the first call with create set; null before.
    virtual CFxProfileStorage* GetStorage(bool create) {
        (void)create;
        return nullptr;
    }
    // The profile's support files and preferences; null when it has none.
    virtual CFxSystemFiles* GetSystemFiles() = 0;
    // The recent-files list of the fixed profile; null for every other profile.
    virtual CFxRecentFiles* GetRecentFiles() { return nullptr; }
    virtual CFxString ResolveCommandAlias(const CFxString& command) { return command; }
    virtual void ReloadCommandAliases() {}
    virtual CFxPreferences* GetPreferences() = 0;
};

// Operations that change profiles return drawing-SDK result codes and show nothing themselves.
// Every operation has a neutral body, so that a stand-in manager spells out only what it serves.
class CFxProfileManager {
public:
    virtual void ReservedA(void*, void*) {}
    virtual int GetProfileNames(OdArray<CFxString>& names) {
        names.clear();
        return 0;
    }
    virtual int ExportProfile(const CFxString& /*name*/, const CFxString& /*fileName*/) { return 4; }
    virtual int ImportProfile(const CFxString& /*name*/, const CFxString& /*fileName*/,
                              const CFxString& /*description*/, bool /*includePathInfo*/) {
        return 4;
    }
    virtual int DeleteProfile(const CFxString& /*name*/) { return 4; }
    virtual int ResetProfile(const CFxString& /*name*/) { return 4; }
    virtual int SetCurrentProfileByName(const CFxString& /*name*/) { return 4; }
    // The current profile: present while the application runs, null before and after.
    virtual CFxProfile* GetCurrentProfile() = 0;
    // The profile of profile_fixed.xml: the profile names, recent files and the current name.
    virtual CFxProfile* GetFixedProfile() { return nullptr; }
    // The listed profile of that name, letter case ignored; null when there is none.
    virtual CFxProfile* FindProfile(const CFxString& /*name*/) { return nullptr; }
    virtual int CopyProfile(const CFxString& /*target*/, const CFxString& /*source*/,
                            const CFxString& /*description*/) {
        return 4;
    }
    virtual int RenameProfile(const CFxString& /*newName*/, const CFxString& /*oldName*/,
                              const CFxString& /*description*/) {
        return 4;
    }
    virtual int SaveProfile(const CFxString& /*name*/) { return 4; }
    virtual void AddReactor(CFxProfileManagerReactor* /*reactor*/) {}
    virtual void RemoveReactor(CFxProfileManagerReactor* /*reactor*/) {}
    virtual ~CFxProfileManager() = default;
    virtual int SetCurrentProfile(CFxProfile* /*profile*/) { return 4; }
    virtual void Initialize() {}
    virtual void Terminate() {}
    virtual void ReservedB() {}
    virtual void ReservedC() {}

    // The per-user application-data folder of the program, in native separators and without a
    // trailing one; made when create is set. Empty when it does not exist (and create is clear)
    // or cannot be made. Reached by the host variables, which cannot call the profile files
    // themselves.
    virtual CFxString GetUserAppDataFolder(bool create) {
        (void)create;
        return CFxString();
    }
    // Why the last CopyProfile, RenameProfile, ExportProfile or ImportProfile failed, in a sentence:
    // the file it could not write or read ("Cannot write p.xml: the disk is full."), or why the name
    // it was given cannot be a profile's; empty after one that succeeded.
    virtual CFxString GetFileFailure() const { return CFxString(); }
};
