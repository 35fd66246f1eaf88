#include "FxFaultRecovery.h"

#include "CFxCrashEnvironment.h"
#include "CFxCrashRecovery.h"
#include "CFxDocumentManagerImpl.h"
#include "CFxSystemServicesImpl.h"
#include "CRaDuvuzarer.h"
#include "FxOwnFilesQt.h"
#include "FxPrivateRuntimeDir.h"
#include "FxRegularFileQt.h"
#include "FxTerminationSignals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <pthread.h>
#include <unistd.h>

namespace {

const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// The fault handler's own stack: a fault from runaway recursion leaves none on the thread's stack.
constexpr size_t kHandlerStackSize = 8 * 1024 * 1024;
// Answers and flags of the message box.
constexpr int kYes = 6;
constexpr int kYesNoQuestion = 0x24;

struct FaultState {
    QString listFile;
    pthread_t thread{};
    struct sigaction previous[NSIG] = {};
    void* handlerStack = nullptr;
    bool installed = false;
};

FaultState& State() {
    static FaultState state;
    return state;
}

std::atomic<bool> g_saved{false};

void OnFault(int signal, siginfo_t*, void*) {
    FaultState& state = State();
    // Only the first fault of the GUI thread saves: a fault during the save, or on another thread
    // while the GUI thread works on, goes its way at once.
    if (pthread_equal(pthread_self(), state.thread)) {
        alarm(FxFaultRecovery::kSaveSeconds);
        FxFaultRecovery::SaveOnceForRecovery(signal);
    } else {
        g_saved = true;
    }
    // The earlier handler, else the default action, once the handler returns.
    sigaction(signal, &state.previous[signal], nullptr);
    raise(signal);
}

QString Translate(const char* text) {
    return QCoreApplication::translate("FxFaultRecovery", text);
}

} // namespace

void FxFaultRecovery::Install(const QString& listFile) {
    FaultState& state = State();
    state.listFile = listFile;
    state.thread = pthread_self();
    if (state.installed)
        return;
    if (!state.handlerStack)
        state.handlerStack = std::malloc(kHandlerStackSize);
    if (state.handlerStack) {
        stack_t stack{};
        stack.ss_sp = state.handlerStack;
        stack.ss_size = kHandlerStackSize;
        sigaltstack(&stack, nullptr);
    }
    struct sigaction action {};
    action.sa_sigaction = &OnFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kFatalSignals)
        sigaction(signal, &action, &state.previous[signal]);
    state.installed = true;
    FxTerminationSignals::Install();
}

void FxFaultRecovery::Uninstall() {
    FaultState& state = State();
    if (!state.installed)
        return;
    FxTerminationSignals::Uninstall();
    for (int signal : kFatalSignals)
        sigaction(signal, &state.previous[signal], nullptr);
    state.installed = false;
}

bool FxFaultRecovery::SaveOnceForRecovery(int signal) {
    if (g_saved.exchange(true))
        return false;
    try {
        SaveForRecovery(*CFxCrashEnvironment::Get(), State().listFile, signal);
    } catch (...) {
    }
    return true;
}

void FxFaultRecovery::SaveForRecovery(CFxCrashEnvironment& environment, const QString& listFile, int signal) {
    const std::vector<CFxCrashRecovery::Saved> saved = CFxCrashRecovery::SaveModified(environment);
    ListCopies(saved, listFile, signal);
    // Whoever ran the program (a batch, a terminal) learns at once where the changes went; the
    // next start's offer reaches only a person who starts it again. Said after the list is
    // written, which the offer needs.
    for (const CFxCrashRecovery::Saved& entry : saved) {
        const QByteArray line =
            (EndText(signal) + QLatin1Char(' ') + KeptText(entry.drawing, entry.copy)).toLocal8Bit() + '\n';
        std::fwrite(line.constData(), 1, std::size_t(line.size()), stderr);
    }
    std::fflush(stderr);
}

void FxFaultRecovery::ListCopies(const std::vector<CFxCrashRecovery::Saved>& saved, const QString& listFile,
                                 int signal) {
    if (saved.empty() || listFile.isEmpty())
        return;
    FxMakePrivatePath(QFileInfo(listFile).path());
    // Opened without blocking and only when a regular file: a FIFO there must not hold up the end.
    QFile list(listFile);
    if (!FxOpenRegularFile(list, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    QTextStream out(&list);
    out.setCodec("UTF-8");
    for (const CFxCrashRecovery::Saved& entry : saved)
        out << entry.drawing << '\t' << entry.copy << '\t' << signal << '\n';
}

std::vector<FxRecoveredDrawing> FxFaultRecovery::TakeList(const QString& listFile) {
    std::vector<FxRecoveredDrawing> entries;
    QFile list(listFile);
    // A list is a few lines; anything larger is no list of ours.
    constexpr qint64 kMaxListSize = 1024 * 1024;
    if (!QFileInfo(listFile).isFile() || list.size() > kMaxListSize || !list.open(QIODevice::ReadOnly))
        return entries;
    const QStringList lines = QString::fromUtf8(list.read(kMaxListSize)).split(QLatin1Char('\n'));
    list.close();
    // The list lies in the folder the program made for its crash reports.
    FxRemoveFileInOwnFolder(listFile, QFileInfo(listFile).path());
    // A list of an earlier version has no signal field.
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if ((fields.size() == 2 || fields.size() == 3) && QFileInfo(fields[1]).isFile())
            entries.push_back({fields[0], fields[1], fields.value(2).toInt()});
    }
    return entries;
}

// Named without making the folder: it is made only when a fault has copies to list.
QString FxFaultRecovery::DefaultListFile() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/crash reports/recovered drawings.txt");
}

void FxFaultRecovery::OfferRecoveredDrawings(const QString& listFile) {
    CFxSystemServicesImpl* services = dynamic_cast<CFxSystemServicesImpl*>(GetFxSystemServices());
    if (!services)
        return;
    const QString program = CRaDuvuzarer().getProgramName();
    for (const FxRecoveredDrawing& entry : TakeList(listFile)) {
        if (services->MessageBox(CFxString(OfferText(program, entry)),
                                 CFxString(Translate("Recovered Drawing")), kYesNoQuestion) != kYes)
            continue;
        CFxOpenDocumentRecord record;
        record.mode = 32;
        services->GetDocumentManagerImpl().OpenDocument(
            CFxString(entry.copy), nullptr, CFxDocumentManager::RecordArgument(&record), OdString());
    }
}

QString FxFaultRecovery::OfferText(const QString& program, const FxRecoveredDrawing& entry) {
    return EndText(entry.signal, program) + QStringLiteral("\n\n") + KeptText(entry.drawing, entry.copy) +
           QStringLiteral("\n\n") + Translate("Do you want to open the recovered drawing?");
}

QString FxFaultRecovery::EndText(int signal, const QString& program) {
    QString ended;
    switch (signal) {
    case SIGTERM:
        ended = Translate("%1 was ended from outside (by a kill).");
        break;
    case SIGHUP:
        ended = Translate("%1 was ended by the logout (the end of the session it ran in).");
        break;
    case SIGINT:
        ended = Translate("%1 was ended with Ctrl+C in the terminal it was started from.");
        break;
    default:
        ended = Translate("%1 ended unexpectedly.");
        break;
    }
    return ended.arg(program.isEmpty() ? CRaDuvuzarer().getProgramName() : program);
}

QString FxFaultRecovery::KeptText(const QString& drawing, const QString& copy) {
    const QString shown = QDir::toNativeSeparators(drawing);
    QString kept = Translate("The unsaved changes of %1 were saved in %2 before it ended.")
                       .arg(shown, QDir::toNativeSeparators(copy));
    // A drawing that had a file of its own still has it as it was last saved.
    if (QFileInfo(drawing).isFile())
        kept += QLatin1Char(' ') + Translate("%1 itself is as it was last saved.").arg(shown);
    return kept;
}
