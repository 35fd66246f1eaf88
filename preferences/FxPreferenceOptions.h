// One typed option of a preference group in a profile's settings: loading takes the key's value
// when the group holds the key and the option's default otherwise; bools are written as 0 or 1.
#pragma once

#include "CFxSettings.h"

inline void FxLoadOption(const CFxSettings& settings, const CFxString& group, const char* key, bool& value,
                         bool def) {
    const CFxString name(key);
    value = settings.Contains(group, name) ? settings.GetBool(group, name) : def;
}

inline void FxLoadOption(const CFxSettings& settings, const CFxString& group, const char* key, int& value,
                         int def) {
    const CFxString name(key);
    value = settings.Contains(group, name) ? settings.GetInt(group, name) : def;
}

inline void FxLoadOption(const CFxSettings& settings, const CFxString& group, const char* key,
                         CFxString& value, const CFxString& def) {
    const CFxString name(key);
    value = settings.Contains(group, name) ? settings.GetString(group, name) : def;
}

inline void FxSaveOption(CFxSettings& settings, const CFxString& group, const char* key, bool value) {
    settings.SetInt(group, CFxString(key), value ? 1 : 0);
}

inline void FxSaveOption(CFxSettings& settings, const CFxString& group, const char* key, int value) {
    settings.SetInt(group, CFxString(key), value);
}

inline void FxSaveOption(CFxSettings& settings, const CFxString& group, const char* key,
                         const CFxString& value) {
    settings.SetString(group, CFxString(key), value);
}

// Expands a group's option table into its accessors and members (Type, NAME, DEFAULT rows).
#define FX_PREFERENCE_ACCESSORS(Type, NAME, DEFAULT)                                                         \
    Type Get##NAME() const override {                                                                        \
        return m_##NAME;                                                                                     \
    }                                                                                                        \
    void Set##NAME(const Type& value) override {                                                             \
        m_##NAME = value;                                                                                    \
    }
#define FX_PREFERENCE_MEMBER(Type, NAME, DEFAULT) Type m_##NAME = DEFAULT;
