// One profile: its name, support files and preference groups.
#pragma once

#include "CFxPreferencesImpl.h"
#include "CFxProfileManager.h"
#include "CFxSystemFilesImpl.h"

class CFxProfileImpl : public CFxProfile {
public:
    explicit CFxProfileImpl(const CFxString& name) : m_name(name) {}

    CFxString GetName() const override { return m_name; }
    CFxSystemFiles* GetSystemFiles() override { return &m_systemFiles; }
    CFxPreferences* GetPreferences() override { return &m_preferences; }
    CFxSystemFilesImpl& GetSystemFilesImpl() { return m_systemFiles; }

private:
    CFxString m_name;
    CFxSystemFilesImpl m_systemFiles;
    CFxPreferencesImpl m_preferences;
};
