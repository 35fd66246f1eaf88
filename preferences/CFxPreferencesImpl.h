// The preference groups of one profile, kept in memory with their defaults until the profile
// files hold them.
#pragma once

#include "CFxPreferences.h"

class CFxPreferencesOpenSaveImpl : public CFxPreferencesOpenSave {
public:
    bool GetTryRecovery() const override { return m_tryRecovery; }
    void SetTryRecovery(bool on) override { m_tryRecovery = on; }
    bool GetForceOpenWithCtbPrintMode() const override { return m_forceCtb; }
    void SetForceOpenWithCtbPrintMode(bool on) override { m_forceCtb = on; }

private:
    // A drawing that fails to read is offered for recovery unless the user turned that off.
    bool m_tryRecovery = true;
    bool m_forceCtb = false;
};

class CFxPreferencesImpl : public CFxPreferences {
public:
    CFxPreferencesOpenSave* GetOpenSavePreferences() override { return &m_openSave; }

private:
    CFxPreferencesOpenSaveImpl m_openSave;
};
