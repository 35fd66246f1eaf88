// One profile: its name, settings store, support files and preference groups.
#pragma once

#include "CFxPreferencesImpl.h"
#include "CFxProfileManager.h"
#include "CFxSettings.h"
#include "CFxSystemFilesImpl.h"

#include <memory>

class CFxProfileImpl : public CFxProfile {
public:
    // settings: the store of the profile's file; null keeps the profile in memory only.
    explicit CFxProfileImpl(const CFxString& name, std::unique_ptr<CFxSettings> settings = nullptr)
        : m_name(name), m_settings(std::move(settings)) {}

    CFxString GetName() const override { return m_name; }
    CFxSystemFiles* GetSystemFiles() override { return &m_systemFiles; }
    CFxPreferences* GetPreferences() override { return &m_preferences; }
    CFxSettings* GetSettings() override { return m_settings.get(); }
    CFxSystemFilesImpl& GetSystemFilesImpl() { return m_systemFiles; }
    CFxPreferencesImpl& GetPreferencesImpl() { return m_preferences; }

    // The preference groups and support files from an open store, and the name, groups and
    // support files into one.
    void Load(const CFxSettings& settings) {
        m_preferences.Load(settings);
        m_systemFiles.Load(settings);
    }
    void Save(CFxSettings& settings) const {
        settings.SetString(CFxString(u"profile"), CFxString(u"name"), m_name);
        m_preferences.Save(settings);
        m_systemFiles.Save(settings);
    }

private:
    CFxString m_name;
    std::unique_ptr<CFxSettings> m_settings;
    CFxSystemFilesImpl m_systemFiles;
    CFxPreferencesImpl m_preferences;
};
