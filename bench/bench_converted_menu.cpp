// A legacy menu source of 9 MB, of the shape large ones have (pull-down menus with sub-menus,
// entries with and without ids, a few keys, toolbars with icons, help strings), chosen as the main
// customization file; and one of the usual form, where every entry has an id of its own (3,000
// pull-down menus of 60 entries, 9 MB). Measured in one run: the size of the customization file the
// program converts each to, against the source (goal at most 3 times); and the later starts of the
// real program that read the converted file, from the start to the shown main window with that
// menu, against a start with the shipped customization (goal: a median of at most 2 s over 5 runs,
// for each); and the quit typed on the command line with the converted file loaded, from the command to the
// end of the program, in runs alternated with quits with the shipped customization (goal: a median of at most
// 1 s). The largest memory of the program's runs is printed too. A missed goal fails the benchmark.
#include "FxBenchTimings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr qint64 kSourceBytes = 9 * 1024 * 1024;
// Toolbars of 20 buttons each; the rest of the file is pull-down menus and help strings.
constexpr int kToolbars = 60;
constexpr double kSizeGoal = 3.0;
constexpr double kStartGoalSeconds = 2.0;
constexpr double kQuitGoalSeconds = 1.0;
constexpr int kQuitRuns = 5;
constexpr int kStartRuns = 5;
const char kFinished[] = "TARVEKQT: start-up finished";
const QString kProfile = QStringLiteral("/config/TARVEKQT/1.0.0/Profiles/Default/profile.xml");

// Deterministic: entry n of menu m always reads the same.
QByteArray MenuSource() {
    QByteArray text = "//  A large menu source\n***MENUGROUP=BIG\n";
    int n = 0;
    for (int pop = 1; text.size() < kSourceBytes * 7 / 10; ++pop) {
        text += QStringLiteral("***POP%1\n**M%1\nID_Mn%1     [Menu %1]\n").arg(pop).toUtf8();
        for (int i = 0; i < 40; ++i, ++n) {
            switch ((n * 7919) % 20) {
            case 0:
            case 1:
                text += "            [--]\n";
                break;
            case 2:
                text += QStringLiteral("            [->Sub %1]\n").arg(n).toUtf8();
                for (int j = 0; j < 5; ++j, ++n)
                    text +=
                        QStringLiteral("ID_C%1      [Command %1]^C^C_CMD%2\n").arg(n).arg(n % 5000).toUtf8();
                text += QStringLiteral("            [<-Last %1]^C^C_last%2\n").arg(n).arg(n % 300).toUtf8();
                break;
            case 3:
                text += QStringLiteral("ID_K%1      [&Key %1\\tCtrl+F%2]^C^C_CMD%3\n")
                            .arg(n)
                            .arg(n % 12 + 1)
                            .arg(n % 4000)
                            .toUtf8();
                break;
            default:
                if (n % 3 == 0)
                    text +=
                        QStringLiteral("            [Entry %1]^C^C_CMD%2 \n").arg(n).arg(n % 3000).toUtf8();
                else
                    text +=
                        QStringLiteral("ID_E%1      [&Entry %1]^C^C_CMD%2\n").arg(n).arg(n % 4000).toUtf8();
            }
        }
        text += "\n";
    }
    text += "***TOOLBARS\n";
    for (int toolbar = 0; toolbar < kToolbars; ++toolbar) {
        text += QStringLiteral("**TB%1\nID_Tb%1    [_Toolbar(\"Toolbar %1\", _Top, _Hide, 0, 0, 1)]\n")
                    .arg(toolbar)
                    .toUtf8();
        for (int i = 0; i < 20; ++i, ++n)
            text += QStringLiteral(
                        "ID_B%1     [_Button(\"Button %1\", \"ICON_16_B%1\", \"ICON_32_B%1\")]^C^C_CMD%2\n")
                        .arg(n)
                        .arg(n % 4000)
                        .toUtf8();
    }
    text += "***HELPSTRINGS\n";
    while (text.size() < kSourceBytes)
        text += QStringLiteral("ID_E%1    [Runs the command number %1 of this menu]\n")
                    .arg(++n % 100000)
                    .toUtf8();
    return text;
}

// The usual form: 3,000 pull-down menus of 60 entries, each entry with an id of its own, the ids
// aligned in a column as menu authors write them, a few entries with a key and a separator now
// and then; entries are padded to make the 9 MB.
QByteArray MenuSourceWithIds() {
    constexpr int kMenus = 3000;
    constexpr int kEntries = 60;
    QByteArray text = "//  A large menu source, an id on every entry\n***MENUGROUP=IDS\n";
    for (int pop = 1; pop <= kMenus; ++pop) {
        text += QStringLiteral("***POP%1\n**P%1\nID_Mn%1         [&Menu %1]\n").arg(pop).toUtf8();
        for (int i = 1; i <= kEntries; ++i) {
            const int n = pop * 100 + i;
            if (i % 15 == 0)
                text += "                  [--]\n";
            else if (i % 12 == 0)
                text += QStringLiteral("ID_K%1%2[Key %1\\tCtrl+F%3]^C^C_kcmd%1\n")
                            .arg(n)
                            .arg(QString(qMax(1, 14 - QString::number(n).size()), QLatin1Char(' ')))
                            .arg(i / 12 + 1)
                            .toUtf8();
            else
                text += QStringLiteral("ID_E%1%2[&Entry %1 of menu %3]^C^C_cmd%4\n")
                            .arg(n)
                            .arg(QString(qMax(1, 14 - QString::number(n).size()), QLatin1Char(' ')))
                            .arg(pop)
                            .arg(n % 4000)
                            .toUtf8();
        }
        text += "\n";
    }
    return text;
}

QProcessEnvironment Environment(const QString& home) {
    QProcessEnvironment env = FxProgramEnvironment(home);
    env.insert("TARVEKQT_TEST_EVENTS", home + "/events.txt");
    env.remove("TarvekArgs");
    return env;
}

// Seconds from the start of the program until it reports the end of start-up (it then quits);
// negative when it never does.
double StartSeconds(const QString& home) {
    QProcess process;
    process.setProcessEnvironment(Environment(home));
    process.setWorkingDirectory(home);
    QElapsedTimer clock;
    clock.start();
    process.start(QCoreApplication::applicationDirPath() + "/../bin/TARVEKQT", {"-nologo"});
    double elapsed = -1;
    while (elapsed < 0 && (process.canReadLine() || process.waitForReadyRead(120000))) {
        while (process.canReadLine())
            if (process.readLine().startsWith(kFinished) && elapsed < 0)
                elapsed = clock.nsecsElapsed() / 1e9;
    }
    process.waitForFinished(120000);
    return elapsed;
}

// Seconds from QUIT typed on the command line, once start-up has finished, until the program has
// ended; negative when it never starts or ends.
double QuitSeconds(const QString& home) {
    QFile events(home + "/quit-events.txt");
    if (!events.open(QIODevice::WriteOnly) || events.write("type QUIT\nkey Return\n") < 0)
        return -1;
    events.close();
    QProcessEnvironment env = Environment(home);
    env.insert("TARVEKQT_TEST_EVENTS", events.fileName());
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(home);
    process.start(QCoreApplication::applicationDirPath() + "/../bin/TARVEKQT", {"-nologo"});
    QElapsedTimer clock;
    bool started = false;
    while (!started && (process.canReadLine() || process.waitForReadyRead(120000))) {
        while (!started && process.canReadLine())
            if (process.readLine().startsWith(kFinished)) {
                clock.start();
                started = true;
            }
    }
    if (!started || !process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished(5000);
        return -1;
    }
    return clock.nsecsElapsed() / 1e9;
}

// A home with a profile, whose test aid quits the program once start-up has finished.
bool MakeHome(const QString& home) {
    QDir().mkpath(home + "/runtime");
    QFile::setPermissions(home + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile events(home + "/events.txt");
    if (!events.open(QIODevice::WriteOnly) || events.write("quit\n") < 0)
        return false;
    events.close();
    return StartSeconds(home) > 0;
}

bool UseMenuFile(const QString& home, const QString& file) {
    QFile profile(home + kProfile);
    if (!profile.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(profile.readAll());
    profile.close();
    const QRegularExpression entry(QStringLiteral("(name=\"menu_file\" type=\"QString\" value=\")[^\"]*\""));
    if (!text.contains(entry))
        return false;
    text.replace(entry, "\\1" + file + "\"");
    return profile.open(QIODevice::WriteOnly | QIODevice::Truncate) && profile.write(text.toUtf8()) >= 0;
}

// A home whose main customization file is a menu source, converted at the first start's exit.
struct ConvertedHome {
    QTemporaryDir home;
    QString source;
    QString xml;
    double firstStart = -1;
    bool ready = false;

    qint64 SourceBytes() const { return QFileInfo(source).size(); }
    qint64 XmlBytes() const { return QFileInfo(xml).size(); }
    double Ratio() const {
        return SourceBytes() > 0 && XmlBytes() > 0 ? double(XmlBytes()) / double(SourceBytes()) : -1;
    }
};

struct Homes {
    QTemporaryDir shipped;
    ConvertedHome mixed;
    ConvertedHome ids;
};
Homes* g_homes = nullptr;
// Every start with each converted file, printed even when the goal is missed.
std::vector<double> g_convertedStarts;
std::vector<double> g_idStarts;
// The quits with the converted file and with the shipped customization, in the order run.
std::vector<double> g_convertedQuits;
std::vector<double> g_shippedQuits;

// A start that never ended, or a median over the goal.
bool StartMissed(const std::vector<double>& starts) {
    return !starts.empty() &&
           (*std::min_element(starts.begin(), starts.end()) < 0 || FxMedian(starts) > kStartGoalSeconds);
}

void PrintQuits(const char* what, const std::vector<double>& quits) {
    std::printf("quits %s:", what);
    for (double seconds : quits)
        std::printf(" %.2f s", seconds);
    std::printf(" (median %.2f s)\n", FxMedian(quits));
}

// The first start imports the source and converts it at exit; the later ones read the XML.
void Prepare(ConvertedHome& home, const QByteArray& text) {
    const QString root = home.home.path();
    home.source = root + "/menus/big.mnu";
    home.xml = root + "/menus/big.xml";
    QDir().mkpath(root + "/menus");
    QFile source(home.source);
    if (!MakeHome(root) || !source.open(QIODevice::WriteOnly) || source.write(text) < 0)
        return;
    source.close();
    if (!UseMenuFile(root, home.source))
        return;
    home.firstStart = StartSeconds(root);
    home.ready = home.firstStart > 0 && QFileInfo(home.xml).isFile();
}

void Prepare(Homes& homes) {
    if (!MakeHome(homes.shipped.path()))
        return;
    Prepare(homes.mixed, MenuSource());
    Prepare(homes.ids, MenuSourceWithIds());
}

// The later starts with a converted file; their median must stay within the goal.
void StartConverted(benchmark::State& state, const ConvertedHome& home, std::vector<double>& starts) {
    if (!home.ready) {
        state.SkipWithError("the menu source was not converted");
        return;
    }
    for (auto _ : state) {
        const double seconds = StartSeconds(home.home.path());
        starts.push_back(seconds);
        if (seconds < 0)
            state.SkipWithError("the program did not start");
    }
    if (StartMissed(starts))
        state.SkipWithError("the median start with the converted menu file took longer than 2 s");
}

// The ratio of a converted file to its source and the starts that read it, against the goals.
void PrintConverted(const char* what, const ConvertedHome& home, std::vector<double>& starts) {
    const double ratio = home.Ratio();
    std::printf("%s: menu source %.1f MB, converted file %.1f MB: %.2f times the source (goal at most "
                "%.1f)%s\n",
                what, home.SourceBytes() / 1048576.0, home.XmlBytes() / 1048576.0, ratio, kSizeGoal,
                ratio < 0 || ratio > kSizeGoal ? "  MISSED" : "");
    std::printf("%s: first start, importing the source and converting it at exit: %.2f s\n", what,
                home.firstStart);
    std::sort(starts.begin(), starts.end());
    std::printf("%s: later starts reading the converted file, to the shown main window:", what);
    for (double seconds : starts)
        std::printf(" %.2f s", seconds);
    if (!starts.empty())
        std::printf("\n%s: median later start: %.2f s (goal at most %.1f s, %d runs)%s", what,
                    FxMedian(starts), kStartGoalSeconds, int(starts.size()),
                    StartMissed(starts) ? "  MISSED" : "");
    std::printf("\n");
}

void BM_StartShipped(benchmark::State& state) {
    for (auto _ : state)
        if (StartSeconds(g_homes->shipped.path()) < 0)
            state.SkipWithError("the program did not start");
}

void BM_StartConverted(benchmark::State& state) {
    StartConverted(state, g_homes->mixed, g_convertedStarts);
}

void BM_StartConvertedWithIds(benchmark::State& state) {
    StartConverted(state, g_homes->ids, g_idStarts);
}

// Alternated: a quit with the shipped customization, then one with the converted file.
void BM_QuitConverted(benchmark::State& state) {
    if (!g_homes->mixed.ready) {
        state.SkipWithError("the menu source was not converted");
        return;
    }
    for (auto _ : state) {
        g_shippedQuits.push_back(QuitSeconds(g_homes->shipped.path()));
        g_convertedQuits.push_back(QuitSeconds(g_homes->mixed.home.path()));
        if (g_shippedQuits.back() < 0 || g_convertedQuits.back() < 0)
            state.SkipWithError("the program did not start or end");
    }
    if (FxMedian(g_convertedQuits) > kQuitGoalSeconds)
        state.SkipWithError("quitting with the converted menu file took longer than 1 s");
}

BENCHMARK(BM_StartShipped)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_StartConverted)->Unit(benchmark::kMillisecond)->Iterations(kStartRuns)->UseRealTime();
BENCHMARK(BM_StartConvertedWithIds)->Unit(benchmark::kMillisecond)->Iterations(kStartRuns)->UseRealTime();
BENCHMARK(BM_QuitConverted)->Unit(benchmark::kMillisecond)->Iterations(kQuitRuns)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Homes homes;
    g_homes = &homes;
    Prepare(homes);
    int status = FxRunBenchmarks(argc, argv, [&](const FxTimingReporter& reporter) {
        PrintConverted("entries with and without ids", homes.mixed, g_convertedStarts);
        PrintConverted("an id on every entry", homes.ids, g_idStarts);
        // The timed runs end when the program has quit, so these figures hold the quit as well.
        FxTimingReporter::Times converted;
        if (reporter.Find("BM_StartConverted/iterations:5/real_time", converted))
            std::printf("start and quit with the converted file: %.2f s\n", converted.real);
        reporter.PrintRatio("start and quit with the converted file / with the shipped customization",
                            "BM_StartConverted/iterations:5/real_time",
                            "BM_StartShipped/iterations:3/real_time");
        PrintQuits("with the shipped customization", g_shippedQuits);
        PrintQuits("with the converted file", g_convertedQuits);
        const double quit = FxMedian(g_convertedQuits);
        std::printf("median quit with the converted file: %.2f s (goal at most %.1f s)%s\n", quit,
                    kQuitGoalSeconds, quit < 0 || quit > kQuitGoalSeconds ? "  MISSED" : "");
        if (!g_shippedQuits.empty() && FxMedian(g_shippedQuits) > 0)
            std::printf("ratio: median quit with the converted file / with the shipped customization: %.2f\n",
                        quit / FxMedian(g_shippedQuits));
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);
        std::printf("largest memory of the program's runs (the importing one included): %.0f MB\n",
                    usage.ru_maxrss / 1024.0);
    });
    const double quit = FxMedian(g_convertedQuits);
    const bool quitMissed = !g_convertedQuits.empty() && (quit < 0 || quit > kQuitGoalSeconds);
    for (const ConvertedHome* home : {&homes.mixed, &homes.ids})
        if (home->Ratio() < 0 || home->Ratio() > kSizeGoal)
            status = 1;
    if (quitMissed || StartMissed(g_convertedStarts) || StartMissed(g_idStarts))
        status = 1;
    g_homes = nullptr;
    return status;
}
