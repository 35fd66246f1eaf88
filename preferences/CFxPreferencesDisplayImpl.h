// The display options of a profile (settings group "preferences_display"). Seven setters act on
// the open windows: the scroll bars and sheet tabs of the drawing windows follow every set, the
// command window's font and colours and the toolbar icon size follow a changed value. They act
// only for the current profile's group, so that loading another profile (at start-up, on import
// or reset) leaves the windows alone.
#pragma once

#include "CFxPreferences.h"
#include "FxPreferenceOptions.h"

class CFxProfile;

class CFxPreferencesDisplayImpl : public CFxPreferencesDisplay {
public:
#define FX_DISPLAY_OPTION_ID(Type, NAME) k##NAME,
    enum Option { FX_PREFERENCES_DISPLAY_SLOTS(FX_DISPLAY_OPTION_ID) };
#undef FX_DISPLAY_OPTION_ID

    // The owner decides whether the setters may act: they do while it is the current profile, or
    // always for a group without an owner.
    explicit CFxPreferencesDisplayImpl(const CFxProfile* owner = nullptr);

#define FX_DISPLAY_ACCESSORS(Type, NAME)                                                                     \
    Type Get##NAME() const override {                                                                        \
        return m_##NAME;                                                                                     \
    }                                                                                                        \
    void Set##NAME(const Type& value) override {                                                             \
        Assign(k##NAME, m_##NAME, value);                                                                    \
    }
    FX_PREFERENCES_DISPLAY_SLOTS(FX_DISPLAY_ACCESSORS)
#undef FX_DISPLAY_ACCESSORS

    // Every option from the profile's settings, its default when the group or key is missing; Save
    // writes every key but RefeditBackgrndColor.
    virtual void Load(CFxSettings* settings);
    virtual void Save(CFxSettings* settings);

    static const CFxString& SettingsGroup();

private:
    template <class T> void Assign(Option option, T& field, const T& value) {
        if (field == value && ActsOnChangeOnly(option))
            return;
        field = value;
        Act(option);
    }
    static bool ActsOnChangeOnly(Option option);
    void Act(Option option);
    bool IsCurrentProfiles() const;

    const CFxProfile* m_owner;
    FX_PREFERENCES_DISPLAY_SLOTS(FX_PREFERENCE_MEMBER)
};

// Gives every toolbar of the main window the icon size of the current profile's options, after the
// UI model refreshed its groups' toolbars, and lets the Tool Matrix lay out its columns again;
// nothing without a main window or a current profile.
void ApplyToolbarIconSize();
// The current profile's display options reach the toolbars and the command window (after a switch
// of profile).
void RefreshDisplayPreferences();
