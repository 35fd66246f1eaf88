// The main window's status bar as the kernel sees it: the progress display and
// the two status texts.
#pragma once

#include "CFxString.h"

class OdDbDatabase;
class OdString;

class CFxStatusBar {
public:
    virtual ~CFxStatusBar() = default;

    // Shows the progress bar, reset, with the operation's text.
    virtual void StartProgress(const CFxString& text) = 0;
    // Hides the progress bar again and blanks both status texts.
    virtual void StopProgress() = 0;
    // Sets the progress bar to a percentage.
    virtual void SetProgress(double percent) = 0;
    // The mode text when modeText is true, else the message text.
    virtual CFxString GetText(bool modeText) = 0;
    virtual void SetText(const CFxString& text, bool modeText) = 0;
    // The ORTHO button's handler: sets ORTHOMODE of the active drawing and checks the button to
    // match. Returns false when this status bar has no such button, and the caller then sets the
    // variable itself.
    virtual bool OnORTHOButton(bool on) {
        (void)on;
        return false;
    }

    // The drawing-aid buttons follow the variables behind them. A bar without the button ignores
    // the call.
    virtual void UpdateORTHOButton(bool /*on*/) {}
    virtual void UpdatePOLARButton(bool /*on*/) {}
    virtual void UpdateETRACKButton(bool /*on*/) {}
    virtual void UpdateDYNButton(bool /*on*/) {}
    // on: running snaps active; anyMode: some snap mode is chosen at all.
    virtual void UpdateESNAPButton(bool /*on*/, bool /*anyMode*/) {}
    // Re-evaluates the mode macro shown in the bar after a variable changed (database null for a
    // variable of the program).
    virtual void UpdateModeMacro(OdDbDatabase* /*database*/, const OdString& /*name*/) {}
};
