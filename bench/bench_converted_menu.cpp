// A legacy menu source of 9 MB, of the shape large ones have (pull-down menus with sub-menus,
// entries with and without ids, a few keys, toolbars with icons, help strings), chosen as the main
// customization file; and one of the usual form, where every entry has an id of its own (3,000
// pull-down menus of 60 entries, 9 MB). Measured in one run: the size of the customization file the
// program converts each to, against the source (goal at most 3 times); the later starts of the
// real program that read the converted file, from the start to the shown main window with that
// menu; and the quit typed on the command line with the converted file loaded, from the command
// to the end of the program. Each round runs a start with the shipped customization and one with
// each converted file, a quit with each, reads each converted file once with Qt's XML stream
// reader in this process, the floor of reading it, and once into Qt's document object model in a
// process of its own, the floor of holding what it says. A start builds the menus' model in memory
// new to its process, whose cost (a fault per page, the allocator's work) moves with the machine's
// memory and load far more than a bare read does; a fresh process building the file's whole
// document meets the same. Goals, the median of the rounds' own ratios: what a converted file adds
// to a start at most 0.8 of the time of that document read, and what it adds to the quit at most 2 times
// the bare read. The largest memory of the program's runs is printed too. A missed goal fails the
// benchmark.
//
//   bench_converted_menu                  runs the rounds and prints the figures
//   bench_converted_menu --document <f>   (internal) reads the file into a document, prints seconds
#include "FxBenchTimings.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <sys/resource.h>

#include <cstdio>
#include <vector>

namespace {

constexpr qint64 kSourceBytes = 9 * 1024 * 1024;
// Toolbars of 20 buttons each; the rest of the file is pull-down menus and help strings.
constexpr int kToolbars = 60;
constexpr double kSizeGoal = 3.0;
constexpr double kStartGoal = 0.8;
constexpr double kQuitGoal = 2.0;
constexpr int kRounds = 9;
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

// Seconds to read the whole file with Qt's XML stream reader, token by token: the floor of
// reading a customization file. Negative when it is no well-formed XML.
double BareReadSeconds(const QString& file) {
    QElapsedTimer clock;
    clock.start();
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return -1;
    QXmlStreamReader xml(&in);
    qint64 elements = 0;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement)
            ++elements;
    return xml.hasError() || elements == 0 ? -1 : clock.nsecsElapsed() / 1e9;
}

// Seconds to read the whole file into a QDomDocument, in this process; negative when it does not
// read.
double DocumentReadSeconds(const QString& file) {
    QElapsedTimer clock;
    clock.start();
    QFile in(file);
    QDomDocument document;
    if (!in.open(QIODevice::ReadOnly) || !document.setContent(&in))
        return -1;
    return document.documentElement().isNull() ? -1 : clock.nsecsElapsed() / 1e9;
}

// The same in a process of its own, started from this program: memory new to it, as a start's.
double DocumentReadInProcess(const QString& file) {
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), {"--document", file});
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return -1;
    bool ok = false;
    const double seconds = process.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? seconds : -1;
}

// Seconds of each measurement, round by round.
struct Rounds {
    std::vector<double> shippedStart, mixedStart, idsStart, shippedQuit, mixedQuit, mixedRead, idsRead,
        mixedDocument, idsDocument;
};

// One round; false when a start or quit did not end, or a converted file did not read.
bool RunRound(const Homes& homes, Rounds& r) {
    const double values[] = {StartSeconds(homes.shipped.path()),   StartSeconds(homes.mixed.home.path()),
                             StartSeconds(homes.ids.home.path()),  QuitSeconds(homes.shipped.path()),
                             QuitSeconds(homes.mixed.home.path()), BareReadSeconds(homes.mixed.xml),
                             BareReadSeconds(homes.ids.xml),       DocumentReadInProcess(homes.mixed.xml),
                             DocumentReadInProcess(homes.ids.xml)};
    std::vector<double>* lists[] = {&r.shippedStart, &r.mixedStart,    &r.idsStart,
                                    &r.shippedQuit,  &r.mixedQuit,     &r.mixedRead,
                                    &r.idsRead,      &r.mixedDocument, &r.idsDocument};
    for (size_t k = 0; k < sizeof values / sizeof values[0]; ++k) {
        if (values[k] < 0)
            return false;
        lists[k]->push_back(values[k]);
    }
    return true;
}

// What a converted file adds to a start (or quit), over a read of the file, per round.
FxRatio AddedOverRead(const std::vector<double>& with, const std::vector<double>& shipped,
                      const std::vector<double>& read) {
    std::vector<double> ratios;
    for (size_t i = 0; i < with.size() && i < shipped.size() && i < read.size(); ++i)
        ratios.push_back((with[i] - shipped[i]) / read[i]);
    return FxRatioOfRounds(ratios);
}

void PrintSeconds(const char* what, const std::vector<double>& seconds) {
    std::printf("%s:", what);
    for (double s : seconds)
        std::printf(" %.2f", s);
    std::printf(" s (median %.2f s)\n", FxMedian(seconds));
}

// The size of a converted file against its source; false over the goal.
bool PrintConverted(const char* what, const ConvertedHome& home) {
    const double ratio = home.Ratio();
    const bool met = ratio > 0 && ratio <= kSizeGoal;
    std::printf("%s: menu source %.1f MB, converted file %.1f MB: %.2f times the source (goal at most "
                "%.1f)%s\n",
                what, home.SourceBytes() / 1048576.0, home.XmlBytes() / 1048576.0, ratio, kSizeGoal,
                met ? "" : "  OVER");
    std::printf("%s: first start, importing the source and converting it at exit: %.2f s\n", what,
                home.firstStart);
    return met;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--document") {
        const double seconds = DocumentReadSeconds(QString::fromLocal8Bit(argv[2]));
        std::printf("%.6f\n", seconds);
        return seconds > 0 ? 0 : 1;
    }
    Homes homes;
    Prepare(homes);
    if (!homes.mixed.ready || !homes.ids.ready) {
        std::fprintf(stderr, "benchmark failed: a menu source was not converted\n");
        return 1;
    }
    Rounds r;
    for (int round = 0; round < kRounds; ++round)
        if (!RunRound(homes, r)) {
            std::fprintf(stderr,
                         "benchmark failed: a start or quit did not end, or a converted file did not read\n");
            return 1;
        }
    bool met = PrintConverted("entries with and without ids", homes.mixed);
    met = PrintConverted("an id on every entry", homes.ids) && met;
    PrintSeconds("starts with the shipped customization, to the shown main window", r.shippedStart);
    PrintSeconds("later starts reading the converted file (entries with and without ids)", r.mixedStart);
    PrintSeconds("later starts reading the converted file (an id on every entry)", r.idsStart);
    PrintSeconds("bare reads of the converted file (entries with and without ids)", r.mixedRead);
    PrintSeconds("bare reads of the converted file (an id on every entry)", r.idsRead);
    PrintSeconds(
        "document reads of the converted file in a process of their own (entries with and without ids)",
        r.mixedDocument);
    PrintSeconds("document reads of the converted file in a process of their own (an id on every entry)",
                 r.idsDocument);
    PrintSeconds("quits with the shipped customization", r.shippedQuit);
    PrintSeconds("quits with the converted file (entries with and without ids)", r.mixedQuit);
    met = FxPrintRatio("later start, entries with and without ids: added time / document read of the file",
                       AddedOverRead(r.mixedStart, r.shippedStart, r.mixedDocument), kStartGoal) &&
          met;
    met = FxPrintRatio("later start, an id on every entry: added time / document read of the file",
                       AddedOverRead(r.idsStart, r.shippedStart, r.idsDocument), kStartGoal) &&
          met;
    FxPrintRatio(
        "later start, entries with and without ids: added time / bare read of the file (for information)",
        AddedOverRead(r.mixedStart, r.shippedStart, r.mixedRead));
    met = FxPrintRatio("quit with the converted file: added time / bare read of the file",
                       AddedOverRead(r.mixedQuit, r.shippedQuit, r.mixedRead), kQuitGoal) &&
          met;
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    std::printf("largest memory of the program's runs (the importing one included): %.0f MB\n",
                usage.ru_maxrss / 1024.0);
    if (!met)
        std::fprintf(stderr, "goal missed: converted menu\n");
    return met ? 0 : 1;
}
