// Time from process start to the handling of event 1279 (start-up finished) for
// TARVEKQT with the stand-in libraries, against a bare Qt program that shows one
// QMainWindow and handles the same event, measured in the same run. TARVEKQT starts with the
// shipped customization (start-up menu, main customization file, workspace), which it reads at
// start-up and writes back at exit; the goal is a ratio of at most 1.3. Then the share of that time
// spent binding the system variables by name: BindSystemVariables timed in this process on fresh
// copies of the SDK's seeded dictionary, and its timer from a "/perfmon" start's allTimers.txt.
//
//   bench_startup [runs]       prints the median of each and their ratio; exits 1 when the goal
//                              is missed
//   bench_startup --baseline   (internal) the bare Qt program
#include "FxBenchTimings.h"
#include "FxVariableBinding.h"
#include "OdDbSysVarTable.h"
#include "OdRxInit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const char kFinished[] = "TARVEKQT: start-up finished";
const QEvent::Type kStartupFinished = QEvent::Type(1279);

class BareWindow : public QMainWindow {
protected:
    bool event(QEvent* e) override {
        if (e->type() != kStartupFinished)
            return QMainWindow::event(e);
        std::puts(kFinished);
        std::fflush(stdout);
        QTimer::singleShot(0, this, &QWidget::close);
        return true;
    }
};

int RunBaseline(int argc, char** argv) {
    QApplication app(argc, argv);
    BareWindow window;
    window.resize(1024, 768);
    window.showMaximized();
    QCoreApplication::postEvent(&window, new QEvent(kStartupFinished));
    return app.exec();
}

// Milliseconds from starting the program until it reports the end of start-up;
// negative when it never does.
double TimeToStartupFinished(const QString& program, const QStringList& args, const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_RUNTIME_DIR", home);
    // The test aid ends the program once start-up has finished.
    QFile events(home + "/events.txt");
    if (events.open(QIODevice::WriteOnly))
        events.write("quit\n");
    events.close();
    env.insert("TARVEKQT_TEST_EVENTS", events.fileName());
    env.remove("TarvekArgs");
    QProcess process;
    process.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    process.start(program, args);
    double elapsed = -1;
    while (process.state() != QProcess::NotRunning || process.bytesAvailable()) {
        if (process.canReadLine() || process.waitForReadyRead(30000)) {
            while (process.canReadLine()) {
                if (process.readLine().startsWith(kFinished) && elapsed < 0)
                    elapsed = clock.nsecsElapsed() / 1e6;
            }
        } else {
            break;
        }
    }
    process.waitForFinished(30000);
    return elapsed;
}

// Milliseconds that BindSystemVariables takes on a fresh copy of the SDK's seeded dictionary,
// median of the runs.
double BindingTime(int runs) {
    odInitialize(nullptr);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        OdRxDictionaryPtr dictionary = odrxCreateRxDictionary(false);
        OdDbSysVarTable::registerEntries(dictionary.get());
        QElapsedTimer clock;
        clock.start();
        BindSystemVariables(dictionary.get());
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    odUninitialize();
    return FxMedian(times);
}

// The total of the "BindSystemVariables" timer in the allTimers.txt of a "/perfmon" start; negative
// when the file or the timer is missing.
double BindingTimer(const QString& program, const QString& home) {
    const QString tmp = home + "/tmp";
    QDir().mkpath(tmp);
    qputenv("TMPDIR", tmp.toLocal8Bit());
    TimeToStartupFinished(program, {"-nologo", "/perfmon"}, home);
    qunsetenv("TMPDIR");
    QFile timers(tmp + "/allTimers.txt");
    if (!timers.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    while (!timers.atEnd()) {
        const QList<QByteArray> fields = timers.readLine().trimmed().split('\t');
        if (fields.size() >= 4 && fields[0] == "BindSystemVariables")
            return fields[3].toDouble();
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--baseline") == 0)
        return RunBaseline(argc, argv);
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const QString program = QCoreApplication::applicationDirPath() + "/../bin/TARVEKQT";
    const QString self = QCoreApplication::applicationFilePath();
    QTemporaryDir home;
    // A second home whose user has no main customization file and no workspace file: start-up
    // reads only the start-up menu there, which shows what the customization costs.
    QTemporaryDir plainHome;
    TimeToStartupFinished(program, {"-nologo"}, plainHome.path());
    for (const char* file : {"UI/tarvekqt.xml", "Workspace/classic.xml"})
        QFile::remove(plainHome.path() + "/config/TARVEKQT/1.0.0/" + file);
    std::vector<double> tarvek, bare, plain;
    for (int i = 0; i < runs; ++i) {
        // Interleaved so that all see the same machine load.
        const double t = TimeToStartupFinished(program, {"-nologo"}, home.path());
        const double b = TimeToStartupFinished(self, {"--baseline"}, home.path());
        const double p = TimeToStartupFinished(program, {"-nologo"}, plainHome.path());
        if (t < 0 || b < 0 || p < 0) {
            std::fprintf(stderr, "a run did not report the end of start-up\n");
            return 1;
        }
        tarvek.push_back(t);
        bare.push_back(b);
        plain.push_back(p);
    }
    const double t = FxMedian(tarvek), b = FxMedian(bare), p = FxMedian(plain);
    std::printf("startup to event 1279, median of %d runs:\n", runs);
    std::printf("  TARVEKQT (stand-ins)     %8.2f ms\n", t);
    std::printf("  bare QApplication window %8.2f ms\n", b);
    std::printf("  ratio                    %8.2f\n", b > 0 ? t / b : 0.0);
    const bool customized = QFile::exists(home.path() + "/config/TARVEKQT/1.0.0/UI/tarvekqt.xml");
    const bool met = customized && b > 0 && t / b <= 1.3;
    std::printf("  shipped customization    %s; goal ratio <= 1.30: %s\n", customized ? "loaded" : "MISSING",
                met ? "met" : "NOT met");
    std::printf("  without main customization file %8.2f ms, ratio %.2f; the customization adds %.2f\n", p,
                b > 0 ? p / b : 0.0, p > 0 ? t / p : 0.0);
    const double binding = BindingTime(201);
    std::printf("BindSystemVariables in this process, median of 201 runs: %.3f ms (%.2f us per row), "
                "%.2f%% of the start-up\n",
                binding, binding * 1000 / 420, t > 0 ? 100 * binding / t : 0.0);
    // Opening the start-up drawing clears the performance timers, so the file may hold 0.
    const double timer = BindingTimer(program, home.path());
    std::printf("BindSystemVariables timer of a /perfmon start: %.3f ms\n", timer);
    // A missed goal (or a start without the shipped customization) fails the run, and so `make bench`.
    return met ? 0 : 1;
}
