// Time from the start of the process to the first mapped and painted main window, as a person sees
// it: the window system's first exposure of the window painted and put on the screen, which the
// program's test aid reports ("TARVEKQT: window painted"). The programs run on a private X server
// (Xvfb) with a window manager (openbox), as on a person's desktop. TARVEKQT with the stand-in
// libraries and the shipped customization (start-up menu, main customization file, workspace),
// against its floor: a bare Qt program that links and uses at start the Qt modules TARVEKQT needs
// there (Widgets, DBus, Network, Xml) and fills its QMainWindow with the plain Qt widgets of
// TARVEKQT's first frame ("startup_bare_window_modules --widgets": menus, toolbars, palettes,
// command line, status bar), so that it loads the fonts and draws the text a window with menus
// must. Goal: a ratio of at most 1.15, the median of the rounds' own ratios; a round starts each
// of the two fifteen times, alternately, and keeps the median of each.
// Printed for information: the ratios to the same bare window left empty and to an empty window
// linked against Qt Widgets only, neither of which shows text; and the same starts on Qt's
// offscreen platform, which maps no window and draws into memory only. All run on a private
// session bus, one start of each program per round.
// Then the share of the start spent binding the system variables by name: BindSystemVariables
// timed in this process on fresh copies of the SDK's seeded dictionary, and its timer from a
// "/perfmon" start's allTimers.txt.
//
//   bench_startup [runs]       prints the median of each and their ratios (runs at least 7, 41 by
//                              default on the X server, half as many offscreen); exits 1 when the
//                              goal is missed or no X server starts
#include "FxBenchTimings.h"
#include "FxPrivateXServer.h"
#include "FxVariableBinding.h"
#include "OdDbSysVarTable.h"
#include "OdRxInit.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const char kPainted[] = "TARVEKQT: window painted";
constexpr double kGoal = 1.15;
// Starts of TARVEKQT and of its floor in each round on the X server.
constexpr int kStartsPerRound = 15;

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

// A private X server with openbox managing its windows, as on a person's desktop.
class XServer {
public:
    ~XServer() {
        m_manager.terminate();
        if (!m_manager.waitForFinished(5000))
            m_manager.kill();
        m_manager.waitForFinished(5000);
    }
    // The display, or empty with the reason when no server could be started.
    QString Start(QString& why) {
        if (!m_server.Start(why))
            return QString();
        const QString openbox = QStandardPaths::findExecutable("openbox");
        const QString xdotool = QStandardPaths::findExecutable("xdotool");
        if (openbox.isEmpty() || xdotool.isEmpty()) {
            why = "openbox or xdotool is not installed";
            return QString();
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", m_server.Display());
        m_manager.setProcessEnvironment(env);
        m_manager.start(openbox, QStringList());
        // openbox is up once its own window exists.
        const bool managed = FxWaitFor(
            [&] {
                QProcess search;
                search.setProcessEnvironment(env);
                search.start(xdotool, {"search", "--class", "openbox"});
                search.waitForFinished(5000);
                return !search.readAllStandardOutput().trimmed().isEmpty();
            },
            20000);
        if (!managed) {
            why = "openbox did not start";
            return QString();
        }
        return m_server.Display();
    }

private:
    FxPrivateXServer m_server; // made first, ended last
    QProcess m_manager;
};

// Milliseconds from starting the program until it reports its first painted main window;
// negative when it never does. The test aid ends the program once start-up has finished. With a
// display the program runs there, otherwise on the offscreen platform.
double TimeToWindow(const QString& program, const QStringList& args, const QString& home, const QString& bus,
                    const QString& display) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", display.isEmpty() ? "offscreen" : "xcb");
    if (!display.isEmpty())
        env.insert("DISPLAY", display);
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
    TimeToWindow(program, {"-nologo", "/perfmon"}, home, QString(), QString());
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

// One platform's starts, round by round: TARVEKQT, the empty bare window of the same modules, the
// one of Qt Widgets only, and the bare window filled with the widgets of the first frame.
struct Figures {
    std::vector<double> tarvek, modules, widgets, filled;
};

// One start of each first, unmeasured, so that no run meets files not yet in the page cache; then
// the rounds, each starting every program in turn so that all see the same machine load. TARVEKQT
// and its floor start `each` times a round, alternately (T F F T T F ...), and the round keeps the
// median of each: one start in a slow moment of the machine then moves neither figure. False when a
// start never painted.
bool Measure(const QString& folder, const QString& home, const QString& bus, const QString& display, int runs,
             int each, Figures& figures) {
    const QString program = folder + "/../bin/TARVEKQT";
    const QString bareModules = folder + "/startup_bare_window_modules";
    const QString bareWidgets = folder + "/startup_bare_window";
    const QStringList filled{QStringLiteral("--widgets")};
    const auto start = [&](int kind) {
        switch (kind) {
        case 0:
            return TimeToWindow(program, {"-nologo"}, home, bus, display);
        case 1:
            return TimeToWindow(bareModules, {}, home, bus, display);
        case 2:
            return TimeToWindow(bareWidgets, {}, home, bus, display);
        default:
            return TimeToWindow(bareModules, filled, home, bus, display);
        }
    };
    const auto round = [&](std::vector<double>* times) {
        std::vector<double> paired[2];
        for (int k = 0; k < each; ++k) {
            const bool programFirst = k % 2 == 0;
            for (const int kind : {programFirst ? 0 : 3, programFirst ? 3 : 0}) {
                const double t = start(kind);
                if (t < 0)
                    return false;
                paired[kind == 0 ? 0 : 1].push_back(t);
            }
        }
        const double modules = start(1), widgets = start(2);
        if (modules < 0 || widgets < 0)
            return false;
        if (times) {
            times[0].push_back(FxMedian(paired[0]));
            times[1].push_back(modules);
            times[2].push_back(widgets);
            times[3].push_back(FxMedian(paired[1]));
        }
        return true;
    };
    std::vector<double> times[4];
    if (!round(nullptr))
        return false;
    for (int i = 0; i < runs; ++i)
        if (!round(times))
            return false;
    figures = {times[0], times[1], times[2], times[3]};
    return true;
}

void Print(const char* where, int runs, const Figures& f) {
    std::printf("start to the first painted main window, medians of %d rounds (%s):\n", runs, where);
    std::printf("  TARVEKQT (stand-ins)                                  %8.2f ms\n", FxMedian(f.tarvek));
    std::printf("  floor: bare window filled with TARVEKQT's first frame %8.2f ms\n", FxMedian(f.filled));
    std::printf("  bare window, Widgets DBus Network Xml, empty          %8.2f ms\n", FxMedian(f.modules));
    std::printf("  bare window, Widgets only, empty                      %8.2f ms\n", FxMedian(f.widgets));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // 41 rounds on the X server, each with fifteen starts of TARVEKQT and of its floor: with one
    // start each, 61 rounds still had a middle half of 1.04 to 1.24 around a median of 1.09 to 1.15,
    // with three 1.03 to 1.17, and with five 1.06 to 1.20 in one run of three: a start moves by a
    // tenth either way, and the floor's starts fall into a fast and a slow group. Fifteen gave
    // middle halves of 0.04 to 0.07.
    // The offscreen starts are for information only and take half as many rounds of one start each.
    const int runs = argc > 1 ? std::max(7, std::atoi(argv[1])) : 41;
    const int offscreenRuns = std::max(7, runs / 2);
    const QString folder = QCoreApplication::applicationDirPath();
    SessionBus bus;
    QTemporaryDir home;
    XServer server;
    QString why;
    const QString display = server.Start(why);
    Figures onX, offscreen;
    if (display.isEmpty()) {
        std::fprintf(stderr, "no X server for the starts: %s\n", qPrintable(why));
        return 1;
    }
    if (!Measure(folder, home.path(), bus.address, display, runs, kStartsPerRound, onX) ||
        !Measure(folder, home.path(), bus.address, QString(), offscreenRuns, 1, offscreen)) {
        std::fprintf(stderr, "a run did not report its painted window\n");
        return 1;
    }
    Print("Xvfb with openbox", runs, onX);
    const bool customized = QFile::exists(home.path() + "/config/TARVEKQT/1.0.0/UI/tarvekqt.xml");
    const bool met = FxPrintRatio("  TARVEKQT / its floor", FxRatioOf(onX.tarvek, onX.filled), kGoal);
    FxPrintRatio("  floor / the empty bare window (for information)", FxRatioOf(onX.filled, onX.modules));
    FxPrintRatio("  TARVEKQT / the empty bare window (for information)", FxRatioOf(onX.tarvek, onX.modules));
    FxPrintRatio("  TARVEKQT / the empty Widgets-only window (for information)",
                 FxRatioOf(onX.tarvek, onX.widgets));
    std::printf("  shipped customization %s\n", customized ? "loaded" : "MISSING");
    Print("offscreen, for information", offscreenRuns, offscreen);
    FxPrintRatio("  TARVEKQT / its floor", FxRatioOf(offscreen.tarvek, offscreen.filled));
    FxPrintRatio("  TARVEKQT / the empty bare window", FxRatioOf(offscreen.tarvek, offscreen.modules));
    const double t = FxMedian(onX.tarvek);
    const double binding = BindingTime(201);
    std::printf("BindSystemVariables in this process, median of 201 runs: %.3f ms (%.2f us per row), "
                "%.2f%% of the start-up\n",
                binding, binding * 1000 / 420, t > 0 ? 100 * binding / t : 0.0);
    // Opening the start-up drawing clears the performance timers, so the file may hold 0.
    const double timer = BindingTimer(folder + "/../bin/TARVEKQT", home.path());
    std::printf("BindSystemVariables timer of a /perfmon start: %.3f ms\n", timer);
    // A missed goal (or a start without the shipped customization) fails the run, and so `make bench`.
    if (!met)
        std::fprintf(stderr, "goal missed: TARVEKQT / its floor\n");
    return met && customized ? 0 : 1;
}
