/*
 * Keeps the process's table of named timers and writes it out as text. Starting a timer creates it
 * on first use, pausing only looks it up, and both take the time from now(). Nothing here locks,
 * so callers on several threads must take turns. Both ways of saving end in WriteTimers and differ
 * in the file name: a given path is used as it is, otherwise a name is picked in the folder.
 */
#include "CFxIncrementalTimerManager.h"
#include "FxNamedFile.h"
#include "FxSaveFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

struct TimerState {
    CFxIncrementalTimerManager::Timers timers;
    CFxIncrementalTimerManager::Clock clock;
    CFxString folder;
    bool enabled = false;
};

TimerState& State() {
    // Built on first use, so code that runs during static initialisation finds it ready.
    static TimerState state;
    return state;
}

double MonotonicMs() {
    static QElapsedTimer timer;
    // The first call starts the count, so only differences between two readings mean anything.
    if (!timer.isValid())
        timer.start();
    return double(timer.nsecsElapsed()) / 1.0e6;
}

QString Number(double value) {
    // Ten significant digits, with a decimal point in any locale.
    return QString::number(value, 'g', 10);
}

} // namespace

void CFxIncrementalTimerManager::enable(bool on) {
    // The flag is only kept for callers to ask about; startTimer and pauseTimer run whatever it
    // says.
    State().enabled = on;
}

bool CFxIncrementalTimerManager::isEnabled() {
    return State().enabled;
}

void CFxIncrementalTimerManager::enableAll(bool on) {
    // Reaches only the timers that exist now; one created later starts out not suspended.
    for (auto& entry : State().timers)
        entry.second.setSuspended(!on);
}

void CFxIncrementalTimerManager::resetAll() {
    for (auto& entry : State().timers)
        entry.second.reset();
}

void CFxIncrementalTimerManager::clear() {
    // References from getTimer end here. A span open at this moment is lost, as its pause finds no
    // timer.
    State().timers.clear();
}

const CFxIncrementalTimerManager::Timers& CFxIncrementalTimerManager::getTimers() {
    return State().timers;
}

CFxIncrementalTimer& CFxIncrementalTimerManager::getTimer(const CFxString& name) {
    auto& timers = State().timers;
    auto it = timers.find(name);
    if (it == timers.end())
        it = timers.emplace(name, CFxIncrementalTimer(name)).first;
    return it->second;
}

void CFxIncrementalTimerManager::startTimer(const CFxString& name, bool countVisit) {
    getTimer(name).start(now(), countVisit);
}

void CFxIncrementalTimerManager::pauseTimer(const CFxString& name, bool recordDetail) {
    auto& timers = State().timers;
    auto it = timers.find(name);
    // An unknown name is ignored rather than created, so a stray pause adds no row to the table.
    if (it != timers.end())
        it->second.pause(now(), recordDetail);
}

CFxString CFxIncrementalTimerManager::getFolder() {
    const CFxString& folder = State().folder;
    return folder.isEmpty() ? CFxString(QDir::toNativeSeparators(QDir::tempPath())) : folder;
}

void CFxIncrementalTimerManager::setFolder(const CFxString& folder) {
    State().folder = folder;
}

CFxString CFxIncrementalTimerManager::getDefaultFileName() {
    return CFxString("allTimers.txt");
}

namespace {

// Writes the table as tab-separated text through the save file, which puts it in place whole.
bool WriteTimers(FxSaveFile& file) {
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    // Must come before the first output; otherwise the stream would use the locale's codec, which
    // may lack characters of a timer's name.
    out.setCodec("UTF-8");
    out << "Name\tStatus\tVisit Count\tTotal Time (ms)\tAverage Time (ms)\n";
    for (const auto& entry : State().timers) {
        const CFxIncrementalTimer& timer = entry.second;
        CFxIncrementalTimerInfo info;
        timer.getInfo(info);
        out << entry.first.toQString() << '\t' << (timer.isSuspended() ? "Suspended" : "Enabled") << '\t'
            << info.visitCount << '\t' << Number(info.totalTime) << '\t' << Number(info.getAverageTime())
            << '\n';
        // Three tabs leave the first three cells empty, so each span stands in the total time
        // column under its timer's sum.
        for (double span : timer.getDetailData())
            out << "\t\t\t" << Number(span) << '\n';
    }
    // The stream buffers its text, so it must be flushed before the status is read and the file
    // committed; after a failed write the commit is not reached.
    out.flush();
    return out.status() == QTextStream::Ok && file.commit();
}

} // namespace

bool CFxIncrementalTimerManager::saveAll(const CFxString& filePath) {
    FxSaveFile file(filePath.toQString());
    return WriteTimers(file);
}

bool CFxIncrementalTimerManager::saveAll() {
    // The nulls say that neither the chosen name nor the reason of a failure is wanted.
    return saveAllInFolder(nullptr, nullptr);
}

bool CFxIncrementalTimerManager::saveAllInFolder(CFxString* written, CFxString* failure) {
    const QString first = QDir(getFolder().toQString()).filePath(getDefaultFileName().toQString());
    // The temporary folder is shared: another user may have put a link, a FIFO or a file of
    // theirs under the name. Only a file of this user's is replaced (never through a link);
    // anything else there makes the timers take the next name.
    const QString name = QFile::decodeName(
        FxNameToRewrite(FxNamedFileKind::kTimers, FxNumberedNames(QFile::encodeName(first).toStdString()))
            .c_str());
    // The message gives the first name only, although the numbered ones were tried as well.
    if (name.isEmpty()) {
        if (failure)
            *failure = CFxString(QStringLiteral("no free name was found beside %1").arg(first));
        return false;
    }
    FxSaveFile file(name, FxSaveTarget::kNoLinks);
    if (!WriteTimers(file)) {
        if (failure)
            *failure = CFxString(file.Failure());
        return false;
    }
    // Set only on success, just as the failure text is set only when the answer is false.
    if (written)
        *written = CFxString(name);
    return true;
}

void CFxIncrementalTimerManager::setClock(Clock clock) {
    // An empty clock brings back the monotonic one. A span open during the switch is measured by
    // two clocks: started at 5000 and paused at 20, it counts as 0.
    State().clock = std::move(clock);
}

double CFxIncrementalTimerManager::now() {
    const Clock& clock = State().clock;
    return clock ? clock() : MonotonicMs();
}
