// The preference groups of one profile. The display, system, user and Tool Matrix options load from and save
// to the profile's settings; the open/save options are kept in memory with their defaults.
#pragma once

#include "CFxPreferences.h"
#include "CFxPreferencesDisplayImpl.h"
#include "CFxPreferencesMatrixToolbarImpl.h"
#include "CFxPreferencesSystemImpl.h"
#include "CFxPreferencesUserImpl.h"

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
    CFxPreferencesDisplay* GetDisplayPreferences() override { return &m_display; }
    CFxPreferencesSystem* GetSystemPreferences() override { return &m_system; }
    CFxPreferencesUser* GetUserPreferences() override { return &m_user; }
    CFxPreferencesMatrixToolbar* GetMatrixToolbarPreferences() override { return &m_matrixToolbar; }

    void Load(const CFxSettings& settings) {
        m_system.Load(settings);
        m_display.Load(settings);
        m_user.Load(settings);
        m_matrixToolbar.Load(settings);
    }
    // Applies the toolbar icon size and the command-window options after a switch of profile.
    void RefreshDisplayPreferences() { m_display.RefreshDisplayPreferences(); }
    void Save(CFxSettings& settings) const {
        m_system.Save(settings);
        m_display.Save(settings);
        m_user.Save(settings);
        m_matrixToolbar.Save(settings);
    }

private:
    CFxPreferencesOpenSaveImpl m_openSave;
    CFxPreferencesDisplayImpl m_display;
    CFxPreferencesSystemImpl m_system;
    CFxPreferencesUserImpl m_user;
    CFxPreferencesMatrixToolbarImpl m_matrixToolbar;
};
