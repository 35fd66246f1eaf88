// What every preference group shares: how one typed option is read from and written to the
// profile's settings store, and the macros that expand a group's tables into its members,
// accessors, Load and Save.
//
// A group keeps two tables: its fields in declaration order, (Type, NAME), and its keys in load
// order, (Type, NAME, DEFAULT, SAVED). Every key is stored under its option's name.
#pragma once

#include "CFxSettings.h"

#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <exception>

// The store's reader and writer for each field type. Bools are stored as the integers 0 and 1 and
// read back as true when not 0; a text that is no number reads as 0, as the store converts it.
template <class T> struct FxStoredOption;

template <> struct FxStoredOption<bool> {
    static bool Read(CFxSettings& s, const CFxString& g, const CFxString& k) { return s.GetInt(g, k) != 0; }
    static void Write(CFxSettings& s, const CFxString& g, const CFxString& k, bool v) {
        s.SetInt(g, k, v ? 1 : 0);
    }
};
template <> struct FxStoredOption<int> {
    static int Read(CFxSettings& s, const CFxString& g, const CFxString& k) { return s.GetInt(g, k); }
    static void Write(CFxSettings& s, const CFxString& g, const CFxString& k, int v) { s.SetInt(g, k, v); }
};
template <> struct FxStoredOption<double> {
    static double Read(CFxSettings& s, const CFxString& g, const CFxString& k) { return s.GetDouble(g, k); }
    static void Write(CFxSettings& s, const CFxString& g, const CFxString& k, double v) {
        s.SetDouble(g, k, v);
    }
};
template <> struct FxStoredOption<std::uint64_t> {
    static std::uint64_t Read(CFxSettings& s, const CFxString& g, const CFxString& k) {
        return s.GetUInt64(g, k);
    }
    static void Write(CFxSettings& s, const CFxString& g, const CFxString& k, std::uint64_t v) {
        s.SetUInt64(g, k, v);
    }
};
// The unsigned 16-bit option keeps the low 16 bits of the stored integer.
template <> struct FxStoredOption<std::uint16_t> {
    static std::uint16_t Read(CFxSettings& s, const CFxString& g, const CFxString& k) {
        return static_cast<std::uint16_t>(s.GetInt(g, k) & 0xFFFF);
    }
    static void Write(CFxSettings& s, const CFxString& g, const CFxString& k, std::uint16_t v) {
        s.SetInt(g, k, v);
    }
};
template <> struct FxStoredOption<CFxString> {
    static CFxString Read(CFxSettings& s, const CFxString& g, const CFxString& k) {
        return s.GetString(g, k);
    }
    static void Write(CFxSettings& s, const CFxString& g, const CFxString& k, const CFxString& v) {
        s.SetString(g, k, v);
    }
};

// Loads one option: the group is asked for afresh with every option, then the key; the stored
// value or, when either is missing, the default goes through the group's own setter, so that the
// setters that act on the windows run with every load. A failing option is reported and the load
// goes on with the next.
template <class T, class Setter>
void FxLoadOption(CFxSettings& settings, const CFxString& group, const char16_t* key, const T& def,
                  Setter set) {
    try {
        const CFxString name(key);
        const bool stored = settings.HasGroup(CFxString(group)) && settings.Contains(group, name);
        set(stored ? FxStoredOption<T>::Read(settings, group, name) : def);
    } catch (const std::exception& error) {
        qWarning("Preferences: loading %s failed: %s", qUtf8Printable(CFxString(key).toQString()),
                 error.what());
    }
}

template <class T>
void FxSaveOption(CFxSettings& settings, const CFxString& group, const char16_t* key, const T& value) {
    try {
        FxStoredOption<T>::Write(settings, group, CFxString(key), value);
    } catch (const std::exception& error) {
        qWarning("Preferences: saving %s failed: %s", qUtf8Printable(CFxString(key).toQString()),
                 error.what());
    }
}

// Field table rows: the member and, for options the interface declares, plain accessors.
#define FX_PREFERENCE_MEMBER(Type, NAME) Type m_##NAME{};
#define FX_PREFERENCE_ACCESSORS(Type, NAME)                                                                  \
    Type Get##NAME() const override {                                                                        \
        return m_##NAME;                                                                                     \
    }                                                                                                        \
    void Set##NAME(const Type& value) override {                                                             \
        m_##NAME = value;                                                                                    \
    }
// An accessor pair that only the implementation declares.
#define FX_PREFERENCE_EXTRA_ACCESSORS(Type, NAME)                                                            \
    virtual Type Get##NAME() const {                                                                         \
        return m_##NAME;                                                                                     \
    }                                                                                                        \
    virtual void Set##NAME(const Type& value) {                                                              \
        m_##NAME = value;                                                                                    \
    }

// Key table rows: the constructor gives every field its load default (a group that is never
// loaded, such as the fixed profile's, reads its defaults); Load and Save use them with `group`
// the settings group's name.
#define FX_PREFERENCE_DEFAULT(Type, NAME, DEFAULT, SAVED) m_##NAME = DEFAULT;
#define FX_PREFERENCE_LOAD(Type, NAME, DEFAULT, SAVED)                                                       \
    FxLoadOption<Type>(*settings, group, u"" #NAME, DEFAULT, [this](const Type& value) { Set##NAME(value); });
#define FX_PREFERENCE_SAVE(Type, NAME, DEFAULT, SAVED)                                                       \
    if (SAVED)                                                                                               \
        FxSaveOption<Type>(*settings, group, u"" #NAME, m_##NAME);

// A group's settings-group name, Load and Save from its key table. The name is one constant
// string shared by every profile.
#define FX_PREFERENCE_GROUP_IO(Class, KEYS, GROUP_NAME)                                                      \
    const CFxString& Class::SettingsGroup() {                                                                \
        static const CFxString name(GROUP_NAME);                                                             \
        return name;                                                                                         \
    }                                                                                                        \
    void Class::Load(CFxSettings* settings) {                                                                \
        if (!settings)                                                                                       \
            return;                                                                                          \
        const CFxString& group = SettingsGroup();                                                            \
        KEYS(FX_PREFERENCE_LOAD)                                                                             \
    }                                                                                                        \
    void Class::Save(CFxSettings* settings) {                                                                \
        if (!settings)                                                                                       \
            return;                                                                                          \
        const CFxString& group = SettingsGroup();                                                            \
        KEYS(FX_PREFERENCE_SAVE)                                                                             \
    }

// A group's constructor: every field takes its load default.
#define FX_PREFERENCE_GROUP_DEFAULTS(Class, KEYS)                                                            \
    Class::Class() {                                                                                         \
        KEYS(FX_PREFERENCE_DEFAULT)                                                                          \
    }
