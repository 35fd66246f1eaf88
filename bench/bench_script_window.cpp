// Typed command text through the command window, as a person meets it: TARVEKQT started (offscreen,
// in a private home) with a start-up script of LINE commands ("_LINE x1,y1 x2,y2" and an empty
// line each), the script's cost being the time to the program's exit less that of a start whose
// script only quits. Goals, ratios of one run: 10^4 commands cost at most 1.2 times ten times 10^3
// commands (the cost per line does not grow with the history), and at most 10 times opening a DXF
// file with the same 10^4 lines (measured the same way, the drawing named on the command line).
// The starts are interleaved and the fastest of five of each counts.
#include "FxBenchDrawing.h"
#include "FxBenchTimings.h"

#include "OdWrFileBuf.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int kFew = 1000;
constexpr int kMany = 10000;

// Line i of the scripts and of the drawing.
void LineEnds(int i, OdGePoint3d& start, OdGePoint3d& end) {
    start.set(i % 100, i / 100, 0);
    end.set(i % 100 + 1, i / 100 + 1, 0);
}

const QByteArray kQuit = "_QUIT\n_N\n";

void WriteFile(const QString& name, const QByteArray& text) {
    QFile file(name);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
}

QByteArray LineScript(int lines) {
    QByteArray text;
    for (int i = 0; i < lines; ++i) {
        OdGePoint3d start, end;
        LineEnds(i, start, end);
        text +=
            QStringLiteral("_LINE %1,%2 %3,%4\n\n").arg(start.x).arg(start.y).arg(end.x).arg(end.y).toUtf8();
    }
    return text + kQuit;
}

void WriteDrawing(const QString& name) {
    FxBenchDrawing drawing;
    drawing.db->disableUndoRecording(true);
    FxAppendLines(drawing.db.get(), kMany, LineEnds);
    OdWrFileBufPtr file = OdWrFileBuf::createObject();
    if (file->open(OdString(name.toStdU16String().c_str()), Oda::kShareDenyNo, Oda::kFileWrite,
                   Oda::kCreateAlways))
        drawing.db->writeFile(file, OdDb::kDxf, OdDb::vAC24);
}

// Milliseconds from the start of the program to its exit; negative when it failed or hung.
double TimeToExit(const QString& program, const QStringList& args, const QString& home) {
    QDir(home).removeRecursively();
    QDir().mkpath(home + "/runtime");
    QFile::setPermissions(home + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = FxProgramEnvironment(home);
    env.remove("TARVEKQT_TEST_EVENTS");
    env.remove("TarvekArgs");
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program, args);
    if (!process.waitForFinished(600000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    const double elapsed = clock.nsecsElapsed() / 1e6;
    return process.exitStatus() == QProcess::NormalExit ? elapsed : -1;
}

struct Files {
    Files() {
        WriteFile(quit, kQuit);
        WriteFile(few, LineScript(kFew));
        WriteFile(many, LineScript(kMany));
        WriteDrawing(drawing);
    }
    QTemporaryDir folder;
    const QString quit = folder.filePath("quit.scr");
    const QString few = folder.filePath("few.scr");
    const QString many = folder.filePath("many.scr");
    const QString drawing = folder.filePath("lines.dxf");
    const QString home = folder.filePath("home");
};

Files& files() {
    static Files f;
    return f;
}

// One start of the program per iteration, timed to its exit.
void Start(benchmark::State& state, const QStringList& args) {
    const QString program = QCoreApplication::applicationDirPath() + "/../bin/TARVEKQT";
    for (auto _ : state) {
        const double ms = TimeToExit(program, args, files().home);
        if (ms < 0) {
            state.SkipWithError("the program did not end normally");
            return;
        }
        state.SetIterationTime(ms / 1e3);
    }
}

void BM_StartAndQuit(benchmark::State& state) {
    Start(state, {"-nologo", "/b", files().quit});
}
void BM_FewLineCommands(benchmark::State& state) {
    Start(state, {"-nologo", "/b", files().few});
}
void BM_ManyLineCommands(benchmark::State& state) {
    Start(state, {"-nologo", "/b", files().many});
}
void BM_OpenDrawingOfLines(benchmark::State& state) {
    Start(state, {"-nologo", files().drawing, "/b", files().quit});
}

constexpr int kRuns = 5;
BENCHMARK(BM_StartAndQuit)->UseManualTime()->Iterations(1)->Repetitions(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FewLineCommands)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManyLineCommands)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kRuns)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDrawingOfLines)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kRuns)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bool met = true;
    const int status = FxRunBenchmarks(
        argc, argv,
        [&met](const FxTimingReporter& reporter) {
            const char* suffix = "/iterations:1/manual_time";
            FxTimingReporter::Times quit, few, many, open;
            if (!reporter.Find(std::string("BM_StartAndQuit") + suffix, quit) ||
                !reporter.Find(std::string("BM_FewLineCommands") + suffix, few) ||
                !reporter.Find(std::string("BM_ManyLineCommands") + suffix, many) ||
                !reporter.Find(std::string("BM_OpenDrawingOfLines") + suffix, open)) {
                std::printf("script through the command window: not measured\n");
                met = false;
                return;
            }
            // What the script or the drawing adds to a start that only quits.
            const double fewCost = std::max(1e-3, few.real - quit.real);
            const double manyCost = std::max(1e-3, many.real - quit.real);
            const double openCost = std::max(1e-3, open.real - quit.real);
            std::printf("per LINE command: %.2f ms of %d, %.2f ms of %d; opening the drawing %.0f ms\n",
                        fewCost * 1e3 / kFew, kFew, manyCost * 1e3 / kMany, kMany, openCost * 1e3);
            const double linear = manyCost / (10 * fewCost);
            const double toOpen = manyCost / openCost;
            std::printf("%d commands against ten times %d: %.2f (goal at most 1.20)%s\n", kMany, kFew, linear,
                        linear > 1.2 ? "  OVER" : "");
            std::printf("%d commands against opening a DXF of the same lines: %.2f (goal at most 10.00)%s\n",
                        kMany, toOpen, toOpen > 10 ? "  OVER" : "");
            met = linear <= 1.2 && toOpen <= 10;
        },
        true);
    return status != 0 || !met ? 1 : 0;
}
