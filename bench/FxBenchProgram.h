// Benchmarks that start TARVEKQT as a person does: offscreen, in a private home of their own, the
// program timed from its start to its exit. What a start-up script or a drawing costs is the time
// of such a start less that of a start that only quits.
#pragma once

#include "FxBenchTimings.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <utility>
#include <vector>

// The folder of a benchmark that starts the program: the files it writes, named by File, and the
// program's private home; removed at exit. A benchmark derives its files from it and writes them
// in its constructor.
struct FxBenchFolder {
    QString File(const char* name) const { return folder.filePath(name); }
    QTemporaryDir folder;
    const QString home = folder.filePath("home");
};

// The one instance of a benchmark's files, made on first use.
template <class Files> Files& FxBenchFiles() {
    static Files files;
    return files;
}

// The program built beside the benchmarks.
inline QString FxBenchProgramPath() {
    return QCoreApplication::applicationDirPath() + "/../bin/TARVEKQT";
}

inline void FxBenchWriteFile(const QString& name, const QByteArray& text) {
    QFile file(name);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
}

// Seconds of processor time (user and system) of the ended children of this process: what a
// started program did, which a busy machine changes far less than the time to its exit.
inline double FxBenchChildProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The environment of a start in the home, made afresh (with the XDG folders in it): the test aid
// plays the events file when one is given.
inline QProcessEnvironment FxBenchFreshHome(const QString& home, const QString& events = QString()) {
    QDir(home).removeRecursively();
    QDir().mkpath(home + "/runtime");
    QFile::setPermissions(home + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = FxProgramEnvironment(home);
    if (events.isEmpty())
        env.remove("TARVEKQT_TEST_EVENTS");
    else
        env.insert("TARVEKQT_TEST_EVENTS", events);
    env.remove("TarvekArgs");
    return env;
}

// Starts the program in the home as its working folder and waits for its exit, at most ten
// minutes (then it is stopped): the milliseconds it took, negative when it did not end.
inline double FxBenchStartAndWait(QProcess& process, const QString& home, const QStringList& args,
                                  const QProcessEnvironment& env) {
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(home);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(FxBenchProgramPath(), args);
    if (!process.waitForFinished(600000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return clock.nsecsElapsed() / 1e6;
}

// Milliseconds from the start of the program to its exit, its home (and the XDG folders in it)
// made afresh and its working folder, so that whatever a script leaves goes there; negative when
// it failed or hung.
inline double FxBenchTimeToExit(const QStringList& args, const QString& home) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    const double elapsed = FxBenchStartAndWait(process, home, args, FxBenchFreshHome(home));
    return process.exitStatus() == QProcess::NormalExit ? elapsed : -1;
}

// One start of the program in a fresh home, the test aid playing the events file: its standard
// output, and its milliseconds to exit in `ms` when asked; false when it failed or did not end in
// ten minutes.
inline bool FxBenchRunEvents(const QString& home, const QStringList& args, const QString& events,
                             QString& output, double* ms = nullptr) {
    QProcess process;
    const double elapsed = FxBenchStartAndWait(process, home, args, FxBenchFreshHome(home, events));
    if (elapsed < 0)
        return false;
    if (ms)
        *ms = elapsed;
    output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The figures of each "probe latency" line of a start's output, in order: the longest the event
// loop was held since the probe was last asked (the first ask starts the watch).
inline std::vector<double> FxBenchLatencies(const QString& output) {
    static const QRegularExpression line(QStringLiteral("probe latency: latency longest (\\d+)"));
    std::vector<double> latencies;
    for (auto it = line.globalMatch(output); it.hasNext();)
        latencies.push_back(it.next().captured(1).toDouble());
    return latencies;
}

// A start-up script that times its own steps by the program's clock (the DATE variable, in days,
// read to the millisecond): the start and the exit of the program, which move by tens of
// milliseconds from one start to the next, are in none of its figures. The script reads the clock
// into marks between its commands and ends with FxBenchClockReport, which shows the milliseconds
// between pairs of marks in the command window as ("fxbench" ms ...) and then sets USERI1 to 7;
// the test aid waits for that, writes the command window's text to a file and ends the program.
//
// A mark is a LISP symbol of the drawing the script is in. A drawing the script opens has symbols
// of its own, so a mark read before an _OPEN and used after it goes into a session variable
// (GFCLRLUM, a real the program keeps for the session and nothing here draws with) instead.
inline QByteArray FxBenchClockMark(const char* symbol) {
    return QStringLiteral("(setq %1 (getvar \"DATE\"))\n").arg(symbol).toUtf8();
}
inline QByteArray FxBenchClockMarkAcrossDrawings() {
    return "(setvar \"GFCLRLUM\" (getvar \"DATE\"))\n";
}
// The names of the marks in a report: a symbol, the mark across drawings, or the present moment.
constexpr const char* kFxBenchMarkAcrossDrawings = "(getvar \"GFCLRLUM\")";
constexpr const char* kFxBenchNow = "(getvar \"DATE\")";

// The script's last lines: the milliseconds from the first to the second mark of each span.
inline QByteArray FxBenchClockReport(const std::vector<std::pair<QString, QString>>& spans) {
    QString text = QStringLiteral("(list \"fxbench\"");
    for (const auto& [from, to] : spans)
        text += QStringLiteral(" (* 86400000.0 (- %1 %2))").arg(to, from);
    return (text + ")\n_SETVAR\nUSERI1\n7\n").toUtf8();
}

// Starts the program in a fresh home with the start-up script (and the command-line arguments
// before it) and returns the milliseconds its report showed, one per span; none when the program
// did not end normally or the report is missing. The events file and the text written go beside
// the home.
inline std::vector<double> FxBenchRunTimedScript(const QString& home, const QStringList& args,
                                                 const QString& script) {
    const QString events = home + ".events", shown = home + ".shown";
    FxBenchWriteFile(
        events,
        QStringLiteral("wait uservars USERI1 7\nwait idle idle 1\noutput %1\nquit\n").arg(shown).toUtf8());
    QFile::remove(shown);
    QString output;
    if (!FxBenchRunEvents(home, args + QStringList{"/b", script}, events, output))
        return {};
    QFile file(shown);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (!line->startsWith("(\"fxbench\" "))
            continue;
        std::vector<double> spans;
        const QStringList fields = line->mid(11).chopped(1).split(' ', Qt::SkipEmptyParts);
        for (const QString& field : fields)
            spans.push_back(field.toDouble());
        return spans;
    }
    return {};
}

// One start of the program per iteration, timed to its exit; beforeEach() runs before each
// start, outside the time.
template <class BeforeEach>
void FxBenchTimeStarts(benchmark::State& state, const QStringList& args, const QString& home,
                       BeforeEach beforeEach) {
    for (auto _ : state) {
        beforeEach();
        const double ms = FxBenchTimeToExit(args, home);
        if (ms < 0) {
            state.SkipWithError("the program did not end normally");
            return;
        }
        state.SetIterationTime(ms / 1e3);
    }
}
