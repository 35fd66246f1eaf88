// The display options of a profile that the shell reads, in the order they load and save.
#pragma once

#include "CFxPreferences.h"
#include "FxPreferenceOptions.h"

// (Type, NAME, DEFAULT). The command-window text defaults to white so that it shows on the
// default black background.
#define FX_PREFERENCES_DISPLAY(X)                                                                            \
    X(int, TextFontSize, 10)                                                                                 \
    X(int, TextWinBackgrndColor, 0)                                                                          \
    X(int, TextWinTextColor, 16777215)                                                                       \
    X(int, PropertiesWindowDisplayMode, 2)                                                                   \
    X(CFxString, TextFont, CFxString(u"Courier"))                                                            \
    X(int, OptionsToolbarMode, 0)                                                                            \
    X(int, LargeToolbarsIconSize, 24)                                                                        \
    X(int, SmallToolbarsIconSize, 20)

// A changed font or colour of the command window's text is applied to the window at once.
#define FX_DISPLAY_PREFERENCE_ACCESSORS(Type, NAME, DEFAULT)                                                 \
    Type Get##NAME() const override {                                                                        \
        return m_##NAME;                                                                                     \
    }                                                                                                        \
    void Set##NAME(const Type& value) override {                                                             \
        const bool changed = !(m_##NAME == value);                                                           \
        m_##NAME = value;                                                                                    \
        if (changed && IsCommandWindowOption(#NAME))                                                         \
            ApplyCommandWindowPreferences();                                                                 \
    }

class CFxPreferencesDisplayImpl : public CFxPreferencesDisplay {
public:
    FX_PREFERENCES_DISPLAY(FX_DISPLAY_PREFERENCE_ACCESSORS)

    // The scroll bars of every drawing window follow a new value.
    bool GetDisplayScrollBars() const override { return m_DisplayScrollBars; }
    void SetDisplayScrollBars(const bool& on) override;
    // The sheet tabs have effects beyond the stored value, so their pair is written by hand.
    bool GetDisplayLayoutTabs() const override { return m_DisplayLayoutTabs; }
    void SetDisplayLayoutTabs(const bool& on) override;
    // A new value resizes the toolbar icons; the stored value changes nothing.
    bool GetUseLargeToolbarsButtons() const override { return m_UseLargeToolbarsButtons; }
    void SetUseLargeToolbarsButtons(const bool& on) override;

    // Every option from the group "preferences_display", its default when the key is missing.
    void Load(const CFxSettings& settings);
    void Save(CFxSettings& settings) const;
    // The toolbars and the command window take the stored options (after a switch of profile).
    void RefreshDisplayPreferences() const;

private:
    // TextFont, TextFontSize, TextWinBackgrndColor and TextWinTextColor.
    static bool IsCommandWindowOption(const char* name);
    // The main window's command window takes the options again; nothing without one.
    static void ApplyCommandWindowPreferences();

    FX_PREFERENCES_DISPLAY(FX_PREFERENCE_MEMBER)
    bool m_DisplayScrollBars = false;
    bool m_DisplayLayoutTabs = true;
    bool m_UseLargeToolbarsButtons = false;
};

// Gives every main-window toolbar the current toolbar icon size, after the UI model refreshed the
// toolbars of its groups; nothing without a main window or a current profile.
void ApplyToolbarIconSize();
