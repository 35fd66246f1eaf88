// The main window's status bar as the kernel and the subsystems see it: the progress display, the
// two status texts, the cursor coordinates and the drafting toggles that follow the variables.
#pragma once

#include "CFxString.h"

class CFxDatabase;
class CFxDocument;
class OdGePoint3d;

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
    // Shows the cursor position in the drawing's units; relative to the reference point when the
    // user asked for relative coordinates and a command has a base point.
    virtual void ShowCoordinates(const OdGePoint3d& point, bool relative, const OdGePoint3d* reference) {
        (void)point;
        (void)relative;
        (void)reference;
    }
    // The ORTHO button's handler: sets ORTHOMODE of the active drawing and checks the button to
    // match. Returns false when this status bar has no such button, and the caller then sets the
    // variable itself.
    virtual bool OnORTHOButton(bool on) {
        (void)on;
        return false;
    }

    // The toggles follow changes made by commands and variables; none of these runs a toggle's
    // own handler. Bars without buttons ignore them.
    virtual void UpdateButtons(CFxDocument* document) { (void)document; }
    virtual void UpdateSNAPButton(bool on) { (void)on; }
    virtual void UpdateGRIDButton(bool on) { (void)on; }
    virtual void UpdateORTHOButton(bool on) { (void)on; }
    virtual void UpdatePOLARButton(bool on) { (void)on; }
    // on: running snaps are in force; anyModes: OSMODE names at least one snap mode.
    virtual void UpdateESNAPButton(bool on, bool anyModes) {
        (void)on;
        (void)anyModes;
    }
    virtual void UpdateETRACKButton(bool on) { (void)on; }
    virtual void UpdateDYNButton(bool on) { (void)on; }
    virtual void UpdateLWTButton(bool on) { (void)on; }
    // paperSpace: the drawing works in paper space, and the button reads "SHEET".
    virtual void UpdateMODELButton(bool paperSpace) { (void)paperSpace; }
    // Re-evaluates MODEMACRO after a variable of the database changed.
    virtual void UpdateModeMacro(CFxDatabase* database, const CFxString& name) {
        (void)database;
        (void)name;
    }
    // The Model and Sheet buttons stand in for the sheet tabs while those are hidden.
    virtual void ShowLayoutButtons(bool show) { (void)show; }
    // Hides the toggles while no drawing can be open (start-up menu).
    virtual void SetButtonsVisible(bool visible) { (void)visible; }
};
