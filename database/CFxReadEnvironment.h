#pragma once
// What reading a drawing needs from outside the database: the host settings DEBUGMODE, AUDITCTL
// and PSTYLEPOLICY, the TryRecovery preference, the program name, message boxes and command
// lines, the write-access check, the ZVK, DWF and SHP loader and the progress meter. The defaults
// do the real work; tests install an environment that answers the boxes and records the lines.

#include "CFxString.h"

class CFxIO;

class CFxReadEnvironment {
public:
    virtual ~CFxReadEnvironment() = default;

    // Through the current host services' getters; 0 (PSTYLEPOLICY 1) without host services.
    virtual int DebugMode();
    virtual int AuditCtl();
    virtual int PstylePolicy();
    // The current profile's open/save preference: whether a drawing whose read fails is offered
    // for recovery; true without a profile.
    virtual bool TryRecovery();
    // The caption of the read messages.
    virtual CFxString ProgramName();

    // Through the system services; 0 when there are none.
    virtual int MessageBox(const CFxString& text, const CFxString& caption, int flags);
    virtual void PrintLine(const CFxString& text);
    // A line about the drawing being read, for its own command line: kept (FxNoteOpenNotice) and
    // said there by the document manager once the drawing shows.
    virtual void PrintLineOfDrawing(const CFxString& text);
    // An empty line on the command window.
    virtual void PrintEmptyLine();

    // Whether the file can be opened for writing (the SDK system services' access check).
    virtual bool CanWrite(const CFxString& fileName);
    // The loader of the optional formats; null without system services.
    virtual CFxIO* FormatLibraries();
    // Stops the host services' progress meter.
    virtual void StopProgressMeter();
    // Lets the window answer during long work; whether the user asked to stop it (Escape).
    // False without system services.
    virtual bool UserBreak();

    // The installed environment; never null.
    static CFxReadEnvironment* Get();
    // Installs an environment the caller keeps alive; null restores the default.
    static void Install(CFxReadEnvironment* environment);
};
