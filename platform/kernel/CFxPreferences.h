// The preference groups of a profile, as far as the program reads them through the kernel.
#pragma once

class CFxPreferencesOpenSave {
public:
    virtual ~CFxPreferencesOpenSave() = default;

    // Whether a drawing whose read fails is offered for recovery (key "TryRecovery").
    virtual bool GetTryRecovery() const = 0;
    virtual void SetTryRecovery(bool on) = 0;
    // Key "ForceOpenWithCtbPrintMode".
    virtual bool GetForceOpenWithCtbPrintMode() const = 0;
    virtual void SetForceOpenWithCtbPrintMode(bool on) = 0;
};

class CFxPreferences {
public:
    virtual ~CFxPreferences() = default;

    // The open/save group (settings group "preferences_opensave").
    virtual CFxPreferencesOpenSave* GetOpenSavePreferences() = 0;
};
