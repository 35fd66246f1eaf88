#include "FxTerminationSignals.h"

#include "FxFaultRecovery.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

const int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

struct TerminationState {
    FxTerminationSignals* handler = nullptr;
    pthread_t thread{};
    int writeEnd = -1;
    struct sigaction previous[NSIG] = {};
    struct sigaction previousAlarm = {};
    bool handled[NSIG] = {};
};

TerminationState& State() {
    static TerminationState state;
    return state;
}

// The signal that asked the program to end; 0 while none did.
std::atomic<int> g_signal{0};

// Ends the process as the signal's default action does, so that whoever sent it sees the usual
// status.
[[noreturn]] void EndWith(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, signal);
    pthread_sigmask(SIG_UNBLOCK, &unblocked, nullptr);
    raise(signal);
    _exit(128 + signal);
}

// Any thread, anything interrupted: only async-signal-safe calls.
void OnTerminate(int signal) {
    // A second request does not wait for the first one's save.
    if (g_signal.exchange(signal) != 0)
        EndWith(signal);
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    if (write(State().writeEnd, &byte, 1) != 1) {
        // A full or closed pipe: the grace alarm below still comes.
    }
    alarm(FxTerminationSignals::kGraceSeconds);
    errno = savedErrno;
}

// The grace time ran out: the GUI thread ran no event loop meanwhile, or its save overran.
void OnAlarm(int signal) {
    const int terminating = g_signal.load();
    TerminationState& state = State();
    if (terminating == 0) {
        // An alarm of someone else's (the fault handler's bound on its save): as it was before.
        const struct sigaction& previous = state.previousAlarm;
        if (previous.sa_handler == SIG_IGN)
            return;
        if (previous.sa_handler == SIG_DFL || (previous.sa_flags & SA_SIGINFO))
            EndWith(signal);
        previous.sa_handler(signal);
        return;
    }
    if (!pthread_equal(pthread_self(), state.thread)) {
        // The save must run on the GUI thread, whose drawings it reads.
        pthread_kill(state.thread, SIGALRM);
        return;
    }
    alarm(FxFaultRecovery::kSaveSeconds);
    FxFaultRecovery::SaveOnceForRecovery(terminating);
    EndWith(terminating);
}

} // namespace

FxTerminationSignals::FxTerminationSignals() : QObject(QCoreApplication::instance()) {
    if (pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_pipe[0] = m_pipe[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &FxTerminationSignals::OnSignal);
}

FxTerminationSignals::~FxTerminationSignals() {
    delete m_notifier;
    for (int end : m_pipe)
        if (end >= 0)
            close(end);
}

void FxTerminationSignals::Install() {
    TerminationState& state = State();
    if (state.handler || !QCoreApplication::instance())
        return;
    state.handler = new FxTerminationSignals;
    if (state.handler->m_pipe[1] < 0) {
        delete state.handler;
        state.handler = nullptr;
        return;
    }
    state.thread = pthread_self();
    state.writeEnd = state.handler->m_pipe[1];
    struct sigaction action {};
    action.sa_handler = &OnTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals) {
        struct sigaction current {};
        sigaction(signal, nullptr, &current);
        // A program started under nohup, or in the background of a shell, keeps ignoring them.
        if (current.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, &state.previous[signal]);
        state.handled[signal] = true;
    }
    struct sigaction alarmAction {};
    alarmAction.sa_handler = &OnAlarm;
    sigemptyset(&alarmAction.sa_mask);
    // The fault handler's stack: the thread's own may be what the stuck work used up.
    alarmAction.sa_flags = SA_RESTART | SA_ONSTACK;
    sigaction(SIGALRM, &alarmAction, &state.previousAlarm);
}

void FxTerminationSignals::Uninstall() {
    TerminationState& state = State();
    if (!state.handler)
        return;
    for (int signal : kSignals) {
        if (state.handled[signal])
            sigaction(signal, &state.previous[signal], nullptr);
        state.handled[signal] = false;
    }
    sigaction(SIGALRM, &state.previousAlarm, nullptr);
    state.writeEnd = -1;
    delete state.handler;
    state.handler = nullptr;
}

void FxTerminationSignals::OnSignal() {
    char byte = 0;
    while (read(m_pipe[0], &byte, 1) == 1) {
    }
    const int signal = g_signal.load();
    if (signal == 0)
        return;
    // From here the save's own bound: a save that hangs still ends the process.
    alarm(FxFaultRecovery::kSaveSeconds);
    FxFaultRecovery::SaveOnceForRecovery(signal);
    EndWith(signal);
}
