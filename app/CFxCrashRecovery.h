#pragma once
// The crash-recovery save: when the program is about to end abnormally, the user may save each
// open drawing under a recovery name beside it. It runs at most once per process.

#include <QDate>
#include <QString>

#include <vector>

class CFxCrashEnvironment;

class CFxCrashRecovery {
public:
    // Asks for each open drawing whether to save it under its recovery name and saves it when the
    // answer is yes; then says whether saving worked. Does nothing after the first run.
    static void Run(CFxCrashEnvironment& environment);

    // folder + base name + "_recover_" + date + "." + suffix, or with "_recover_<n>_" for the
    // smallest n from 0 at which nothing is when that name is taken (a dangling link, a folder
    // or a FIFO takes a name as a file does). The copy itself is made exclusively under the first
    // such name as it is saved, never through a link. The folder is the drawing's
    // own when the name has one that exists, else the first drawings folder.
    static QString RecoveryFileName(const QString& drawingFileName, const QDate& date,
                                    const std::vector<QString>& drawingsPaths);

    // Lets the next Run ask again, as in a new process.
    static void Rearm();

    // One drawing saved for recovery: its own file name and the recovery copy's.
    struct Saved {
        QString drawing;
        QString copy;
    };
    // The fault road: saves every drawing with unsaved changes under its recovery name without
    // asking (no question can be shown from a fault), and releases every drawing's lock file, as
    // this process ends now. The copies that were written.
    static std::vector<Saved> SaveModified(CFxCrashEnvironment& environment);
};
