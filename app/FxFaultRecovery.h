// The program's last act on a fatal fault (a crash in its own code or in an extension's): every
// drawing with unsaved changes is saved under its recovery name, the drawings' lock files are
// released and the copies are listed in a file; then the fault ends the process as it would have.
// The next start offers each listed copy to be opened.
#pragma once

#include "CFxCrashRecovery.h"

#include <QString>

#include <vector>

class CFxCrashEnvironment;

struct FxRecoveredDrawing {
    QString drawing;
    QString copy;
    // The signal that ended the program: a fault's, or a request to end from outside (SIGTERM,
    // SIGHUP, SIGINT); 0 when the list does not say.
    int signal = 0;
};

class FxFaultRecovery {
public:
    // Handles the fatal signals of the calling thread (the GUI thread) from here on, with the
    // list of copies written to the file, and the requests to end the program from outside.
    static void Install(const QString& listFile);
    // Gives the signals back to their earlier handlers.
    static void Uninstall();
    // What the handler does: saves the drawings and appends their copies to the list file, each
    // with the signal that ends the program.
    static void SaveForRecovery(CFxCrashEnvironment& environment, const QString& listFile, int signal);
    // The save of the process's last act, at most once whatever ends it (a fault, a termination
    // request, given as its signal): SaveForRecovery of the program's drawings into the installed
    // list. False when it ran already.
    static bool SaveOnceForRecovery(int signal);
    // A save that takes longer than this (a fault that left a lock held) ends the process anyway.
    static constexpr unsigned kSaveSeconds = 30;

    // The list the last fault left, read and removed: the copies that still exist.
    static std::vector<FxRecoveredDrawing> TakeList(const QString& listFile);
    // The list file in the user's private crash folder.
    static QString DefaultListFile();
    // Asks for each copy the last fault left whether to open it; opens those answered Yes.
    static void OfferRecoveredDrawings(const QString& listFile);
    // The question asked for a copy: how the program ended (a fault, a kill, the logout, Ctrl+C),
    // what was kept where, and whether to open it.
    static QString OfferText(const QString& program, const FxRecoveredDrawing& entry);
    // How the program ended, by the signal that ended it ("... was ended from outside (by a
    // kill)."); the program's own name when none is given.
    static QString EndText(int signal, const QString& program = QString());
    // Where the unsaved changes of a drawing were kept, and that its own file is as last saved.
    static QString KeptText(const QString& drawing, const QString& copy);

private:
    // Appends the copies, each with the signal, to the list the next start offers.
    static void ListCopies(const std::vector<CFxCrashRecovery::Saved>& saved, const QString& listFile,
                           int signal);
};
