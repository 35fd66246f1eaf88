// A request to end the program from outside (kill's SIGTERM, a logout's SIGHUP, Ctrl+C's SIGINT)
// ends it as a fault does: the drawings with unsaved changes are saved for recovery, their lock
// files released, and the next start offers the copies; then the process ends as the signal asks.
//
// A signal may arrive on any thread in the middle of anything, where almost nothing may be called.
// Its handler only writes the signal's number into a pipe; the GUI thread reads it in whichever
// event loop it runs (the main one, a command's wait for a point, a message box) and saves there.
// A GUI thread that runs no event loop for a few seconds (a long computation that never looks
// at its events) is made to save from the signal's own handler, as the fault handler does.
#pragma once

#include <QObject>

class QSocketNotifier;

class FxTerminationSignals : public QObject {
public:
    // Handles the signals from here on on behalf of the calling thread (the GUI thread), whose
    // event loops must run; a signal the process ignores (started under nohup) stays ignored.
    static void Install();
    // Gives the signals back to their earlier handlers.
    static void Uninstall();

    // The longest a termination request waits for the GUI thread's event loop before the signal
    // handler saves by itself.
    static constexpr unsigned kGraceSeconds = 5;

private:
    FxTerminationSignals();
    ~FxTerminationSignals() override;
    // On the GUI thread: the save and the end.
    void OnSignal();

    int m_pipe[2] = {-1, -1};
    QSocketNotifier* m_notifier = nullptr;
};
