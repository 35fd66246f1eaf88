// A person's click or Escape given while the program works on a drawing of millions of pieces,
// played as the person gives it, each against the same input on an empty start:
// - the first click on a polyline of 10^6 bulged vertices, on the Model tab and after the drawing
//   was saved and opened again, and through a viewport on a sheet, entered with a double click:
//   the button is pressed and released (the release comes while the click's work goes on), then
//   the File menu's title is clicked. The cell's stall is the longer of the
//   time from that click to the menu's first paint and the longest time the event loop was held;
// - ERASE, ALL and then Enter, Enter and Escape typed faster than the window takes them, on 10^6
//   lines: the longest hold of the event loop until the command line is idle again. The cell
//   fails unless the Escape ended the erase ("*Cancel*") and every line is still there;
// - a click on the File menu's title as the OPEN of the polyline as the program saves it (about
//   30 MB) begins: the longer of the time to the menu's first paint and the longest hold of the
//   event loop. (How long the open of every other costly kind of content holds the window is the
//   open step of bench_costly_drawings' matrix.)
// The first click on the Model tab and the click on File during the open are also made with the
// program on a private X server ("_x"), where a menu is shown only once the server has exposed it,
// an answer that comes back after the poll that opened it; skipped with a line where no X server
// can be started. There too, the polyline as the program saves it is named on the command line
// ("open_start_x"): 0.3 s after the main window shows, xdotool clicks the File menu's title, as a
// person does while the open goes on; the stall is the time from the click until the menu is shown
// (mapped and painted, seen in grabs of the screen).
// Goal: each cell's stall at most 1 s longer than the empty start's, medians of 3 rounds.
//
// Arguments name the cells to measure by the start of their names ("pick", "erase").
#include "FxBenchProgram.h"

#include "../tests/common/FxCostlyDrawingsDxf.h"
#include "../tests/common/FxPrivateXServer.h"
#include "../tests/common/FxXServerTools.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace FxCostlyDrawingsDxf;

constexpr int kRounds = 3;
constexpr double kGoalMs = 1000.0;
// Where the clicks fall, in the model: a vertex of the polyline, on the empty drawing's line.
const char* const kModelPoint = "500,500";

struct Files : FxBenchFolder {
    const QString polyline = File("polyline.dxf");
    const QString saved = File("saved.dxf");
    const QString sheet = File("sheet.dxf");
    const QString lines = File("lines.dxf");
    const QString emptyModel = File("empty-model.dxf");
    const QString emptySheet = File("empty-sheet.dxf");
    const QString emptyLines = File("empty-lines.dxf");
};

// A line across the model through the point the clicks fall on.
Groups CrossingLine() {
    return {"0", "LINE", "8", "0", "10", "0", "20", "500", "30", "0", "11", "1000", "21", "500", "31", "0"};
}

// A sheet of 12 x 9 units, outlined by a diagonal line, with a viewport of 4 x 3 units in its
// middle that shows the model 200 units high about (500, 500), beside the model's entities.
Groups WithSheet(const Groups& model) {
    Groups s = model;
    s << Groups{"0", "LINE", "8", "0",  "67", "1",  "10", "0",  "20",
                "0", "30",   "0", "11", "12", "21", "9",  "31", "0"};
    s << Groups{"0",  "VIEWPORT", "8",  "0",   "67", "1",   "100", "AcDbEntity", "100", "AcDbViewport",
                "10", "6",        "20", "4.5", "30", "0",   "40",  "4",          "41",  "3",
                "68", "1",        "69", "2",   "12", "500", "22",  "500",        "45",  "200"};
    return s;
}

// 10^6 lines a unit long on rows of a thousand.
std::string ManyLines(int count) {
    std::string text = File({});
    const std::string end = Join({"0", "ENDSEC", "0", "EOF"});
    text.resize(text.size() - end.size());
    for (int i = 0; i < count; ++i) {
        const std::string x = Int(i % 1000), y = Int(i / 1000);
        text +=
            Join({"0", "LINE", "8", "0", "10", x, "20", y, "30", "0", "11", x + ".5", "21", y, "31", "0"});
    }
    return text + end;
}

void Write(const QString& name, const std::string& text) {
    FxBenchWriteFile(name, QByteArray::fromStdString(text));
}

// What one start showed: the stall of its action, and its output.
struct Start {
    bool ok = false;
    double stall = 0;
    QString output;
};

// The longest of the "shown after" figures of the File menu's clicks; negative when the menu
// never showed.
double MenuShownAfter(const QString& output) {
    static const QRegularExpression line(QStringLiteral("menu File: shown after (\\d+) ms"));
    double longest = -1;
    for (auto it = line.globalMatch(output); it.hasNext();)
        longest = std::max(longest, it.next().captured(1).toDouble());
    return longest;
}

// One start with the test aid playing the events file, on the X server of that display (offscreen
// for an empty one): false when it failed or did not end.
bool RunEvents(const Files& files, const QStringList& args, const QString& eventsFile, const QString& display,
               QString& output) {
    if (display.isEmpty())
        return FxBenchRunEvents(files.home, args, eventsFile, output);
    QProcessEnvironment env = FxBenchFreshHome(files.home, eventsFile);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", display);
    env.remove("XAUTHORITY");
    QProcess process;
    if (FxBenchStartAndWait(process, files.home, args, env) < 0)
        return false;
    output = QString::fromLocal8Bit(process.readAllStandardOutput());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Runs a start: the events are played with the drawing named on the command line (none for an
// empty name). The stall is the longest hold of the event loop between the two latency probes,
// and the menu's delay when `menu` is set.
Start Run(const Files& files, const QString& drawing, const QStringList& events, bool menu,
          const QString& display) {
    Start start;
    const QString eventsFile = files.folder.filePath("events.txt");
    FxBenchWriteFile(eventsFile, (events.join('\n') + "\n").toUtf8());
    QStringList args = {"-nologo"};
    if (!drawing.isEmpty())
        args << drawing;
    if (!RunEvents(files, args, eventsFile, display, start.output))
        return start;
    const std::vector<double> latencies = FxBenchLatencies(start.output);
    const double shown = menu ? MenuShownAfter(start.output) : 0;
    if (latencies.size() != 2 || shown < 0)
        return start;
    start.stall = std::max(latencies[1], shown);
    start.ok = true;
    return start;
}

// The events before an action: the drawing shown whole, the watch of the event loop started.
QStringList Settled(const QStringList& before = {}) {
    return QStringList(before) << "wait idle idle 1"
                               << "wait paint picture whole"
                               << "probe latency";
}

// A click at the point, its release coming while its work goes on, then a click on File, whose
// menu is closed again with Escape.
QStringList ClickThenMenu(const QString& point) {
    return {"press " + point, "release " + point, "menu File", "wait popup title &File", "key Escape"};
}

// The end of a start: the view shown whole again, the event loop's longest hold, what is selected.
QStringList Ended() {
    return {"wait idle idle 1", "wait paint picture whole", "probe latency", "probe selection", "quit"};
}

// The first click on the content of the model, then a click on File.
QStringList FirstPick(const QString& point) {
    return Settled() << ClickThenMenu(point) << Ended();
}

// On the sheet a double click inside the viewport enters it, and the first click then picks what
// the viewport shows there (its point in the model), followed by a click on File.
QStringList PickThroughViewport() {
    return Settled({"tab 1", "dblclick 7.5,5.5", "wait idle idle 1"})
           << ClickThenMenu(kModelPoint) << Ended();
}

// ERASE ALL, the last Enter and Escape given at once; the command window's text and the drawing
// written afterwards.
QStringList EraseThenEscape(const Files& files) {
    return Settled() << "type ERASE"
                     << "key Return"
                     << "type ALL"
                     << "keys Return Return Escape"
                     << "wait prompt prompt Command:"
                     << "wait idle idle 1"
                     << "wait paint picture whole"
                     << "probe latency"
                     << "output " + files.folder.filePath("erase-output.txt")
                     << "save " + files.folder.filePath("erase-saved.dxf") << "quit";
}

// A click on File as the drawing's OPEN begins.
QStringList MenuDuringOpen(const QString& drawing) {
    return Settled() << "answer file " + drawing << "type OPEN"
                     << "key Return"
                     << "menu File"
                     << "wait popup title &File"
                     << "key Escape"
                     << "wait drawings drawing " + QFileInfo(drawing).fileName() << "wait idle idle 1"
                     << "wait paint picture whole"
                     << "probe latency"
                     << "quit";
}

// How many LINE entities a DXF file holds: the lines "LINE" after a group code 0.
int LinesIn(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    int lines = 0;
    bool afterCodeZero = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        lines += afterCodeZero && line == "LINE";
        afterCodeZero = line == "0";
    }
    return lines;
}

// How long a person takes from seeing the window to clicking a menu title.
constexpr int kPersonMs = 300;
// Where the File menu's title lies on the X server's screen: the window is placed at the screen's
// corner, without a window manager.
const char* const kFileTitleX = "36";
const char* const kFileTitleY = "10";

// The windows the program shows on the X server.
QStringList VisibleWindows(const QString& xdotool, const QString& display, qint64 pid) {
    QByteArray shown;
    if (!FxXTools::RunTool(xdotool, {"search", "--onlyvisible", "--pid", QString::number(pid)}, display,
                           &shown))
        return {};
    return QString::fromLatin1(shown).split('\n', Qt::SkipEmptyParts);
}

// Whether the window is shown painted: a pixel a little inside its left edge, halfway down, is
// light (a menu's face), where a window not yet painted shows black.
bool PaintedLight(const QString& import, const QString& xdotool, const QString& display,
                  const QString& window) {
    QByteArray geometry;
    if (!FxXTools::RunTool(xdotool, {"getwindowgeometry", "--shell", window}, display, &geometry))
        return false;
    int x = 0, y = 0, height = 0;
    for (const QByteArray& line : geometry.split('\n')) {
        if (line.startsWith("X="))
            x = line.mid(2).toInt();
        else if (line.startsWith("Y="))
            y = line.mid(2).toInt();
        else if (line.startsWith("HEIGHT="))
            height = line.mid(7).toInt();
    }
    QByteArray pixel;
    if (!FxXTools::RunTool(import,
                           {"-window", "root", "-display", display, "-crop",
                            QStringLiteral("1x1+%1+%2").arg(x + 4).arg(y + height / 2), "txt:-"},
                           display, &pixel))
        return false;
    static const QRegularExpression colour(QStringLiteral("\\((\\d+),(\\d+),(\\d+)"));
    const QRegularExpressionMatch match = colour.match(QString::fromLatin1(pixel));
    return match.hasMatch() && match.captured(1).toInt() > 150 && match.captured(2).toInt() > 150 &&
           match.captured(3).toInt() > 150;
}

// A start on the X server with the drawing named on the command line: 0.3 s after the main window
// shows, a click on the File menu's title; the milliseconds from the click until the menu shows,
// negative when it did not within a minute or the start did not end well. The test aid keeps the
// program open until the menu was seen, then closes the menu and quits.
double MenuAfterClickDuringStart(const Files& files, const QString& drawing, const QString& display) {
    const QString xdotool = QStandardPaths::findExecutable("xdotool"),
                  import = QStandardPaths::findExecutable("import");
    if (xdotool.isEmpty() || import.isEmpty())
        return -1;
    const QString seen = files.folder.filePath("menu-seen");
    QFile::remove(seen);
    const QString eventsFile = files.folder.filePath("start-events.txt");
    FxBenchWriteFile(eventsFile, ("waitfor " + seen + "\nkey Escape\nwait idle idle 1\nquit\n").toUtf8());
    QProcess process;
    process.setProcessEnvironment(FxXTools::OnDisplay(FxBenchFreshHome(files.home, eventsFile), display));
    process.setWorkingDirectory(files.home);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(FxBenchProgramPath(), {"-nologo", drawing});
    if (!process.waitForStarted(10000))
        return -1;
    const qint64 pid = process.processId();
    double shownMs = -1;
    if (FxWaitFor([&] { return !VisibleWindows(xdotool, display, pid).isEmpty(); }, 60000)) {
        QThread::msleep(kPersonMs);
        const QStringList before = VisibleWindows(xdotool, display, pid);
        QElapsedTimer clock;
        if (FxXTools::RunTool(xdotool, {"mousemove", kFileTitleX, kFileTitleY, "click", "1"}, display)) {
            clock.start();
            FxWaitFor(
                [&] {
                    for (const QString& window : VisibleWindows(xdotool, display, pid))
                        if (!before.contains(window) && PaintedLight(import, xdotool, display, window)) {
                            shownMs = clock.nsecsElapsed() / 1e6;
                            return true;
                        }
                    return false;
                },
                60000);
        }
    }
    FxBenchWriteFile(seen, "seen");
    if (!process.waitForFinished(600000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? shownMs : -1;
}

// A cell: its drawing and events, and the empty start's, and a check of what the start left.
struct Cell {
    QString name;
    QString drawing, emptyDrawing;
    QStringList events, emptyEvents;
    bool menu;
    std::function<QString(const Start&)> problem; // empty when the start did what it should
    bool onXServer = false;
    // The drawing is named on the command line and the stall is MenuAfterClickDuringStart's.
    bool clickDuringStart = false;
};

std::vector<Cell> Cells(const Files& files) {
    const auto selected = [](const Start& s) {
        return s.output.contains("probe selection: selected 1") ? QString()
                                                                : QStringLiteral("nothing was picked");
    };
    const auto kept = [&files](const Start&) {
        QFile output(files.folder.filePath("erase-output.txt"));
        if (!output.open(QIODevice::ReadOnly) || !output.readAll().contains("*Cancel*"))
            return QStringLiteral("Escape did not cancel the erase");
        const int lines = LinesIn(files.folder.filePath("erase-saved.dxf"));
        return lines == 1000000 ? QString() : QStringLiteral("the drawing kept %1 of 10^6 lines").arg(lines);
    };
    const auto none = [](const Start&) { return QString(); };
    std::vector<Cell> cells = {
        {"pick_model", files.polyline, files.emptyModel, FirstPick(kModelPoint), FirstPick(kModelPoint), true,
         selected},
        {"pick_sheet", files.sheet, files.emptySheet, PickThroughViewport(), PickThroughViewport(), true,
         selected},
        {"pick_reopened", files.saved, files.emptyModel, FirstPick(kModelPoint), FirstPick(kModelPoint), true,
         selected},
        {"erase_escape", files.lines, files.emptyLines, EraseThenEscape(files), EraseThenEscape(files), false,
         kept},
        {"open_polyline", "", "", MenuDuringOpen(files.saved), MenuDuringOpen(files.emptyModel), true, none},
        {"pick_model_x", files.polyline, files.emptyModel, FirstPick(kModelPoint), FirstPick(kModelPoint),
         true, selected, true},
        {"open_polyline_x", "", "", MenuDuringOpen(files.saved), MenuDuringOpen(files.emptyModel), true, none,
         true},
        {"open_start_x", files.saved, files.emptyModel, {}, {}, true, none, true, true},
    };
    return cells;
}

bool Wanted(const QStringList& only, const QString& name) {
    return only.isEmpty() ||
           std::any_of(only.begin(), only.end(), [&](const QString& o) { return name.startsWith(o); });
}

// Writes the drawings the wanted cells use; the saved polyline is the program's own save of it.
bool WriteDrawings(const Files& files, const QStringList& only) {
    Write(files.polyline, File(BulgedPolyline(1000000)));
    Write(files.sheet, File(WithSheet(BulgedPolyline(1000000))));
    Write(files.emptyModel, File(CrossingLine()));
    Write(files.emptySheet, File(WithSheet(CrossingLine())));
    Write(files.emptyLines, File(CrossingLine()));
    if (Wanted(only, "erase"))
        Write(files.lines, ManyLines(1000000));
    if (!Wanted(only, "pick_reopened") && !Wanted(only, "open_polyline") &&
        !Wanted(only, "open_polyline_x") && !Wanted(only, "open_start_x"))
        return true;
    QString output;
    const QString events = files.folder.filePath("save-events.txt");
    FxBenchWriteFile(events, ("wait idle idle 1\nsave " + files.saved + "\nquit\n").toUtf8());
    return FxBenchRunEvents(files.home, {"-nologo", files.polyline}, events, output) &&
           QFile::exists(files.saved);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Files& files = FxBenchFiles<Files>();
    const QStringList only = app.arguments().mid(1);
    if (!WriteDrawings(files, only)) {
        std::fprintf(stderr, "benchmark failed: the drawings could not be made\n");
        return 1;
    }
    bool met = true;
    FxPrivateXServer server;
    QString noServer;
    bool serverTried = false;
    for (const Cell& cell : Cells(files)) {
        if (!Wanted(only, cell.name))
            continue;
        if (cell.onXServer && !serverTried) {
            serverTried = true;
            server.Start(noServer);
        }
        if (cell.onXServer && server.Display().isEmpty()) {
            std::printf("%s: skipped, no X server could be started: %s\n", qPrintable(cell.name),
                        qPrintable(noServer));
            continue;
        }
        const QString display = cell.onXServer ? server.Display() : QString();
        std::vector<double> shown, over;
        for (int round = 0; round < kRounds; ++round) {
            if (cell.clickDuringStart) {
                const double s = MenuAfterClickDuringStart(files, cell.drawing, display),
                             e = MenuAfterClickDuringStart(files, cell.emptyDrawing, display);
                if (s < 0 || e < 0) {
                    std::fprintf(stderr,
                                 "benchmark failed: %s: the menu did not show or a start did not end well\n",
                                 qPrintable(cell.name));
                    return 1;
                }
                shown.push_back(s);
                over.push_back(s - e);
                continue;
            }
            const Start s = Run(files, cell.drawing, cell.events, cell.menu, display);
            const QString problem = s.ok ? cell.problem(s) : QStringLiteral("the start did not end well");
            const Start e = Run(files, cell.emptyDrawing, cell.emptyEvents, cell.menu, display);
            if (!problem.isEmpty() || !e.ok) {
                std::fprintf(stderr, "benchmark failed: %s: %s\n%s\n", qPrintable(cell.name),
                             qPrintable(problem.isEmpty() ? QStringLiteral("the empty start did not end well")
                                                          : problem),
                             qPrintable(problem.isEmpty() ? e.output : s.output));
                return 1;
            }
            shown.push_back(s.stall);
            over.push_back(s.stall - e.stall);
        }
        const double worst = FxMedian(over);
        std::printf("%s: longest wait %.0f ms (+%.0f over an empty start); goal at most +%.0f ms%s\n",
                    qPrintable(cell.name), FxMedian(shown), worst, kGoalMs, worst > kGoalMs ? "  OVER" : "");
        std::fflush(stdout);
        met = met && worst <= kGoalMs;
    }
    if (!met)
        std::fprintf(stderr, "goal missed\n");
    return met ? 0 : 1;
}
