/*
 * Keeps strings and integers in separate maps, so one name can hold a value of either kind
 * independently; a read uses find, so asking for an unset name does not add it.
 */
#include "CFxFolderSources.h"

OdString CFxHostFolderVariables::GetString(const char* name) {
    const auto it = m_strings.find(name);
    return it == m_strings.end() ? OdString() : it->second;
}

bool CFxHostFolderVariables::SetString(const char* name, const OdString& value) {
    m_strings[name] = value;
    return true;
}

int CFxHostFolderVariables::GetInt(const char* name) {
    const auto it = m_ints.find(name);
    return it == m_ints.end() ? 0 : it->second;
}

bool CFxHostFolderVariables::SetInt(const char* name, int value) {
    m_ints[name] = value;
    return true;
}
