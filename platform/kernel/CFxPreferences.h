// The preference groups of a profile, as far as the program reads them through the kernel.
#pragma once

#include "CFxString.h"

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

// The display group (settings group "preferences_display"): what the shell's command window,
// option toolbar, drawing windows and properties palette read. Colours are 0x00BBGGRR.
class CFxPreferencesDisplay {
public:
    virtual ~CFxPreferencesDisplay() = default;

    virtual bool GetDisplayScrollBars() const = 0;
    virtual void SetDisplayScrollBars(const bool& on) = 0;
    virtual int GetTextFontSize() const = 0;
    virtual void SetTextFontSize(const int& size) = 0;
    virtual int GetTextWinBackgrndColor() const = 0;
    virtual void SetTextWinBackgrndColor(const int& color) = 0;
    virtual int GetTextWinTextColor() const = 0;
    virtual void SetTextWinTextColor(const int& color) = 0;
    // 0 icons only, 1 labels only, 2 icons and labels.
    virtual int GetPropertiesWindowDisplayMode() const = 0;
    virtual void SetPropertiesWindowDisplayMode(const int& mode) = 0;
    virtual CFxString GetTextFont() const = 0;
    virtual void SetTextFont(const CFxString& family) = 0;
    virtual int GetOptionsToolbarMode() const = 0;
    virtual void SetOptionsToolbarMode(const int& mode) = 0;
    // Whether the drawing windows show their sheet tabs (key "DisplayLayoutTabs"). Setting it
    // shows or hides the tabs of every drawing window, and the status bar's Model and Sheet
    // buttons the other way round.
    virtual bool GetDisplayLayoutTabs() const = 0;
    virtual void SetDisplayLayoutTabs(const bool& on) = 0;
    // Whether toolbar buttons show large icons (key "UseLargeToolbarsButtons"). Setting a new
    // value gives the main window's toolbars the new icon size.
    virtual bool GetUseLargeToolbarsButtons() const = 0;
    virtual void SetUseLargeToolbarsButtons(const bool& on) = 0;
    // The edges of large and small toolbar icons, in pixels.
    virtual int GetLargeToolbarsIconSize() const = 0;
    virtual void SetLargeToolbarsIconSize(const int& size) = 0;
    virtual int GetSmallToolbarsIconSize() const = 0;
    virtual void SetSmallToolbarsIconSize(const int& size) = 0;
};

// The system group (settings group "preferences_system").
class CFxPreferencesSystem {
public:
    virtual ~CFxPreferencesSystem() = default;

    // Whether drawings open as top-level windows rather than sub-windows of the main window.
    virtual bool GetTopLevelMode() const = 0;
    virtual void SetTopLevelMode(const bool& on) = 0;
};

class CFxPreferencesUser {
public:
    virtual ~CFxPreferencesUser() = default;
    // The longest title of a drawing window in characters (key "UseFullPath"); 0 or less shows
    // the file name only.
    virtual int GetUseFullPath() const = 0;
    virtual void SetUseFullPath(const int& length) = 0;
};

// The Tool Matrix group (settings group "preferences_matrixtoolbar"): the palette's view and its
// number of open columns, read when the palette is first shown and stored when it is destroyed.
class CFxPreferencesMatrixToolbar {
public:
    virtual ~CFxPreferencesMatrixToolbar() = default;
    // False keeps the palette in small view (key "ExtendedView").
    virtual bool GetExtendedView() const = 0;
    virtual void SetExtendedView(const bool& on) = 0;
    // Open small-view columns (key "PreferredColumnCount"); the palette clamps it to its columns.
    virtual int GetPreferredColumnCount() const = 0;
    virtual void SetPreferredColumnCount(const int& count) = 0;
};

class CFxPreferences {
public:
    virtual ~CFxPreferences() = default;

    // The open/save group (settings group "preferences_opensave").
    virtual CFxPreferencesOpenSave* GetOpenSavePreferences() = 0;
    virtual CFxPreferencesDisplay* GetDisplayPreferences() = 0;
    virtual CFxPreferencesSystem* GetSystemPreferences() = 0;
    virtual CFxPreferencesUser* GetUserPreferences() = 0;
    virtual CFxPreferencesMatrixToolbar* GetMatrixToolbarPreferences() = 0;
};
