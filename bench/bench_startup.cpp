// Time from the start of the process to the first painted main window, as a person sees it: the
// window system's first exposure of the window painted and put on the screen, which the program's
// test aid reports ("TARVEKQT: window painted"). TARVEKQT with the stand-in libraries and the
// shipped customization (start-up menu, main customization file, workspace), against a bare Qt
// program that shows one QMainWindow and links and uses at start the Qt modules TARVEKQT needs
// there (Widgets, DBus, Network, Xml: startup_bare_window_modules). Goal: a ratio of at most 1.3.
// Printed for information: the ratio to a bare window linked against Qt Widgets only, and a start
// without the main customization file. All run on a private session bus, interleaved, medians.
// Then the share of the start spent binding the system variables by name: BindSystemVariables
// timed in this process on fresh copies of the SDK's seeded dictionary, and its timer from a
// "/perfmon" start's allTimers.txt.
//
//   bench_startup [runs]       prints the median of each and their ratios (runs at least 7, 15 by
//                              default); exits 1 when the goal is missed
//
// The programs run offscreen unless QT_QPA_PLATFORM names a platform (xcb with a DISPLAY shows
// the figures of a real X server).
#include "FxBenchTimings.h"
#include "FxVariableBinding.h"
#include "OdDbSysVarTable.h"
#include "OdRxInit.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const char kPainted[] = "TARVEKQT: window painted";

// The private session bus of all starts, so that connecting to it costs each the same.
struct SessionBus {
    SessionBus() {
        daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (daemon.waitForReadyRead(5000))
            address = QString::fromLocal8Bit(daemon.readLine()).trimmed();
    }
    ~SessionBus() {
        daemon.kill();
        daemon.waitForFinished(5000);
    }
    QProcess daemon;
    QString address;
};

// Milliseconds from starting the program until it reports its first painted main window;
// negative when it never does. The test aid ends the program once start-up has finished.
double TimeToWindow(const QString& program, const QStringList& args, const QString& home,
                    const QString& bus) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (env.value("QT_QPA_PLATFORM").isEmpty())
        env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_CACHE_HOME", home + "/cache");
    QDir().mkpath(home + "/runtime");
    QFile::setPermissions(home + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert("XDG_RUNTIME_DIR", home + "/runtime");
    if (!bus.isEmpty())
        env.insert("DBUS_SESSION_BUS_ADDRESS", bus);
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
                if (process.readLine().startsWith(kPainted) && elapsed < 0)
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
    TimeToWindow(program, {"-nologo", "/perfmon"}, home, QString());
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
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(7, std::atoi(argv[1])) : 15;
    const QString folder = QCoreApplication::applicationDirPath();
    const QString program = folder + "/../bin/TARVEKQT";
    const QString bareModules = folder + "/startup_bare_window_modules";
    const QString bareWidgets = folder + "/startup_bare_window";
    SessionBus bus;
    QTemporaryDir home;
    // A second home whose user has no main customization file and no workspace file: start-up
    // reads only the start-up menu there, which shows what the customization costs.
    QTemporaryDir plainHome;
    TimeToWindow(program, {"-nologo"}, plainHome.path(), bus.address);
    for (const char* file : {"UI/tarvekqt.xml", "Workspace/classic.xml"})
        QFile::remove(plainHome.path() + "/config/TARVEKQT/1.0.0/" + file);
    // One start of each first, unmeasured, so that no run meets files not yet in the page cache.
    TimeToWindow(program, {"-nologo"}, home.path(), bus.address);
    TimeToWindow(bareModules, {}, home.path(), bus.address);
    TimeToWindow(bareWidgets, {}, home.path(), bus.address);
    std::vector<double> tarvek, modules, widgets, plain;
    for (int i = 0; i < runs; ++i) {
        // Interleaved so that all see the same machine load.
        const double t = TimeToWindow(program, {"-nologo"}, home.path(), bus.address);
        const double m = TimeToWindow(bareModules, {}, home.path(), bus.address);
        const double w = TimeToWindow(bareWidgets, {}, home.path(), bus.address);
        const double p = TimeToWindow(program, {"-nologo"}, plainHome.path(), bus.address);
        if (t < 0 || m < 0 || w < 0 || p < 0) {
            std::fprintf(stderr, "a run did not report its painted window\n");
            return 1;
        }
        tarvek.push_back(t);
        modules.push_back(m);
        widgets.push_back(w);
        plain.push_back(p);
    }
    const double t = FxMedian(tarvek), m = FxMedian(modules), w = FxMedian(widgets), p = FxMedian(plain);
    std::printf("start to the first painted main window, medians of %d interleaved runs (%s):\n", runs,
                qEnvironmentVariable("QT_QPA_PLATFORM", "offscreen").toLocal8Bit().constData());
    std::printf("  TARVEKQT (stand-ins)                      %8.2f ms\n", t);
    std::printf("  bare window, Widgets DBus Network Xml     %8.2f ms\n", m);
    std::printf("  bare window, Widgets only                 %8.2f ms\n", w);
    const bool customized = QFile::exists(home.path() + "/config/TARVEKQT/1.0.0/UI/tarvekqt.xml");
    const double ratio = m > 0 ? t / m : 0.0;
    const bool met = customized && m > 0 && ratio <= 1.3;
    std::printf("  ratio to the bare window of the same modules %.2f (goal at most 1.30): %s\n", ratio,
                met ? "met" : "MISSED");
    std::printf("  ratio to the Widgets-only window (for information) %.2f\n", w > 0 ? t / w : 0.0);
    std::printf("  shipped customization %s; without main customization file %8.2f ms, ratio %.2f; the "
                "customization adds %.2f\n",
                customized ? "loaded" : "MISSING", p, m > 0 ? p / m : 0.0, p > 0 ? t / p : 0.0);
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
