// The main road on a real X server: TARVEKQT runs on a private Xvfb display and is driven only
// with xdotool, with real clicks at pixels found in grabs of the screen and real keys; the checks
// read the drawing it saved. Skipped, with a message, where no X server can be started.
#include "FxMenuFileRuns.h"
#include "FxPrivateBus.h"
#include "FxPrivateXServer.h"
#include "FxProgramHome.h"
#include "FxWaitFor.h"
#include "FxXServerTools.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLockFile>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QRect>
#include <QStandardPaths>
#include <QTextStream>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sys/stat.h>
#include <memory>
#include <utility>

namespace {

// A square (0,0)-(100,100) drawn in red and a circle in green inside it, shown small and off
// centre, so that only ZOOM E makes the square fill the view.
const char* const kSquareDrawing = R"(0
SECTION
2
HEADER
9
$ACADVER
1
AC1015
0
ENDSEC
0
SECTION
2
TABLES
0
TABLE
2
VPORT
70
1
0
VPORT
2
*ACTIVE
70
0
12
400.0
22
300.0
40
1500.0
41
1.5
0
ENDTAB
0
ENDSEC
0
SECTION
2
ENTITIES
0
LINE
8
0
62
1
10
0.0
20
0.0
11
100.0
21
0.0
0
LINE
8
0
62
1
10
100.0
20
0.0
11
100.0
21
100.0
0
LINE
8
0
62
1
10
100.0
20
100.0
11
0.0
21
100.0
0
LINE
8
0
62
1
10
0.0
20
100.0
11
0.0
21
0.0
0
CIRCLE
8
0
62
3
10
65.0
20
35.0
40
15.0
0
ENDSEC
0
EOF
)";

// The square drawing with every coordinate, radius and view size multiplied by the scale.
QByteArray ScaledSquareDrawing(double scale) {
    const QList<QByteArray> lines = QByteArray(kSquareDrawing).split('\n');
    QByteArray out;
    static const QList<int> kScaled = {10, 20, 11, 21, 12, 22, 40};
    for (int i = 0; i < lines.size(); ++i) {
        out += lines[i] + '\n';
        if (i % 2 == 0 && i + 1 < lines.size() && kScaled.contains(lines[i].trimmed().toInt())) {
            out += QByteArray::number(lines[i + 1].trimmed().toDouble() * scale, 'g', 17) + '\n';
            ++i;
        }
    }
    return out;
}

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kMagenta = qRgb(255, 0, 255);

using FxXTools::ColourBox;
using FxXTools::RunTool;

// How long a wait for the program on the X server lasts at most: a start, a grab and the tools
// each take a while on a loaded machine.
constexpr int kXWaitMs = 60000;

// The entities of a DXF drawing as a kind followed by its coordinate groups (10, 20, 11, 21, 40).
QStringList EntitiesOf(const QString& path) {
    const QStringList codes = {"10", "20", "11", "21", "40"};
    QStringList found;
    for (const FxDxfEntity& entity : FxDxfEntities(path)) {
        QString text = entity.kind;
        for (const auto& group : entity.groups)
            if (codes.contains(group.first))
                text += " " + group.second;
        found << text;
    }
    return found;
}

class XServerEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        QString why;
        if (!m_server.Start(why))
            GTEST_SKIP() << "No X server could be started: " << why.toStdString();
        m_xdotool = QStandardPaths::findExecutable("xdotool");
        m_import = QStandardPaths::findExecutable("import");
        ASSERT_FALSE(m_xdotool.isEmpty()) << "xdotool is missing (make deps installs it)";
        ASSERT_FALSE(m_import.isEmpty()) << "import is missing (make deps installs imagemagick)";
        QFile drawing(m_home.Path("square.dxf"));
        ASSERT_TRUE(drawing.open(QIODevice::WriteOnly));
        drawing.write(kSquareDrawing);
    }
    void TearDown() override {
        if (m_program && m_program->state() != QProcess::NotRunning) {
            m_program->kill();
            m_program->waitForFinished(10000);
        }
    }

    // Starts the program on the server with the square drawing and waits for its window; then
    // zooms to the drawing's extents and waits until the square fills the view. Another drawing
    // names the colour that marks it and how much larger ZOOM E shows that colour's box.
    void StartAndZoomExtents(double scale = 1.0, const QString& drawingName = "square.dxf",
                             QRgb marker = kRed, double growth = 4.0) {
        if (scale != 1.0) {
            QFile drawing(m_home.Path("square.dxf"));
            ASSERT_TRUE(drawing.open(QIODevice::WriteOnly | QIODevice::Truncate));
            drawing.write(ScaledSquareDrawing(scale));
        }
        QProcessEnvironment env = m_home.Environment();
        env = FxXTools::OnDisplay(env, m_server.Display());
        m_program = FxXTools::NewProgram(env, m_home.Path());
        m_program->start(m_programPath, {"/nologo", drawingName});
        ASSERT_TRUE(m_program->waitForStarted(10000));
        QByteArray windows;
        // A program that ended shows no window: the wait ends there, with what it said.
        ASSERT_TRUE(FxWaitFor(
            [&] {
                return m_program->waitForFinished(0) || m_program->state() == QProcess::NotRunning ||
                       (Tool({"search", "--onlyvisible", "--pid", QString::number(m_program->processId())},
                             &windows) &&
                        !windows.trimmed().isEmpty());
            },
            kXWaitMs))
            << "no window appeared";
        ASSERT_EQ(m_program->state(), QProcess::Running)
            << "the program ended before its window appeared, exit code " << m_program->exitCode() << ":\n"
            << m_program->readAll().toStdString() << "\n"
            << m_server.Diagnostics();
        // Without a window manager the window takes the keyboard focus only when given it.
        const QString window = QString::fromLatin1(windows.trimmed().split('\n').first());
        ASSERT_TRUE(Tool({"windowfocus", "--sync", window}));
        ASSERT_TRUE(FxWaitFor([&] { return !ColourBox(Grab(), marker).isEmpty(); }, kXWaitMs))
            << "the drawing is not shown";
        const QRect before = ColourBox(Grab(), marker);
        // The pointer over the view, so that the keys' target is beyond doubt, but off the square.
        ASSERT_TRUE(Tool({"mousemove", "--sync", QString::number(before.right() + 5),
                          QString::number(before.bottom() + 5)}));
        Type("ZOOM");
        Type("E");
        QRect last;
        ASSERT_TRUE(FxWaitFor(
            [&] {
                const QRect box = ColourBox(Grab(), marker);
                const bool settled = box.width() > growth * before.width() && box == last;
                last = box;
                return settled;
            },
            kXWaitMs))
            << "ZOOM E did not show the square large";
        m_square = last;
    }

    bool Tool(const QStringList& arguments, QByteArray* output = nullptr) {
        return RunTool(m_xdotool, arguments, m_server.Display(), output);
    }
    QImage Grab() { return FxXTools::GrabScreen(m_import, m_server.Display(), m_home.Path("screen.png")); }
    // Types a line and Enter.
    void Type(const QString& text) {
        ASSERT_TRUE(Tool({"type", "--delay", "20", text}));
        ASSERT_TRUE(Tool({"key", "Return"}));
    }
    // Whether a frame other than the one before shows: the window repainted rather than froze
    // on what it was given. How soon it answers is the unit tests' and benchmarks' matter; here a
    // window that never answers fails.
    bool Repaints(const QImage& before) {
        return FxWaitFor([&] { return Grab() != before; }, kXWaitMs);
    }
    // Sets the user integer by LISP, saves, and waits until the saved drawing holds it: the
    // program still takes and runs commands.
    void ExpectCommandsRun(int value) {
        Type(QStringLiteral("(setvar \"USERI1\" %1)").arg(value));
        Type("QSAVE");
        const QString drawing = m_home.Path("square.dxf");
        const QString expected = QString::number(value);
        FxWaitFor([&] { return FxDxfHeaderValue(drawing, "$USERI1") == expected; }, kXWaitMs);
        EXPECT_EQ(FxDxfHeaderValue(drawing, "$USERI1"), expected) << m_program->readAll().toStdString();
    }
    // The views paint trackers and the crosshairs in white: whether a white pixel lies along the
    // segment between two screen points (ends included), in any of a few frames.
    bool WhiteAlong(const QPoint& from, const QPoint& to) {
        const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
        for (int frame = 0; frame < 5; ++frame) {
            const QImage image = Grab();
            for (int i = 0; i <= steps; ++i) {
                const QPoint at = from + (to - from) * (steps ? double(i) / steps : 0.0);
                if (image.valid(at) && image.pixel(at) == qRgb(255, 255, 255))
                    return true;
            }
        }
        return false;
    }
    // The screen pixel of a drawing point, from the square's box on the screen.
    QPoint Pixel(double x, double y) const {
        return QPoint(qRound(m_square.left() + x / 100.0 * (m_square.right() - m_square.left())),
                      qRound(m_square.bottom() - y / 100.0 * (m_square.bottom() - m_square.top())));
    }
    // A left click at a screen pixel.
    void Click(const QPoint& at) {
        ASSERT_TRUE(Tool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())}));
        ASSERT_TRUE(Tool({"click", "1"}));
    }
    // Waits until the saved drawing passes the check; the entities it holds at the end.
    QStringList WaitForSaved(const std::function<bool(const QStringList&)>& check) {
        QStringList entities;
        FxWaitFor(
            [&] {
                entities = EntitiesOf(m_home.Path("square.dxf"));
                return check(entities);
            },
            kXWaitMs);
        return entities;
    }

    // Starts the program on the server with the square drawing and on a private session bus for
    // automation clients, the test aid playing the lines; waits until a client reaches it. The
    // number of windows it shows then.
    int StartForClients(const FxPrivateBus& bus, const QStringList& events) {
        QProcessEnvironment env = m_home.WithTestEvents(m_home.Environment(), events);
        env = FxXTools::OnDisplay(env, m_server.Display());
        env.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
        m_program = std::make_unique<QProcess>();
        m_program->setProcessEnvironment(env);
        m_program->setWorkingDirectory(m_home.Path());
        m_program->start(m_programPath, {"/nologo", "square.dxf"});
        if (!m_program->waitForStarted(10000))
            return 0;
        m_clientEnv = m_home.Environment();
        m_clientEnv.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
        if (!FxWaitFor([&] { return Client({"Version"}).exitCode == 0; }, kXWaitMs))
            return 0;
        return ShownWindows();
    }
    int ShownWindows() {
        QByteArray windows;
        Tool({"search", "--onlyvisible", "--pid", QString::number(m_program->processId())}, &windows);
        return windows.trimmed().isEmpty() ? 0 : int(windows.trimmed().split('\n').size());
    }
    // fxauto's run of the statements: its lines and exit status. A call held by the program (a box
    // waiting for a person) never ends: the run is then reported unfinished.
    struct ClientRun {
        QStringList lines;
        int exitCode = -1;
    };
    ClientRun Client(const QStringList& statements) {
        QProcess client;
        client.setProcessEnvironment(m_clientEnv);
        client.setWorkingDirectory(m_home.Path());
        client.start(QStringLiteral(FX_BIN_DIR "/fxauto"), statements);
        ClientRun run;
        if (!client.waitForStarted(10000) || !client.waitForFinished(30000)) {
            client.kill();
            client.waitForFinished(5000);
            run.lines << "(unfinished)";
            return run;
        }
        run.exitCode = client.exitCode();
        run.lines = QString::fromLocal8Bit(client.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        return run;
    }

    FxProgramHome m_home;
    FxPrivateXServer m_server;
    QProcessEnvironment m_clientEnv;
    QString m_xdotool;
    QString m_import;
    std::unique_ptr<QProcess> m_program;
    QRect m_square;
    // The program started: the build's, or one installed from it.
    QString m_programPath = QStringLiteral(FX_BIN_DIR "/TARVEKQT");
};

// The line's ends as drawing points, or nothing.
bool LineEnds(const QString& entity, double ends[4]) {
    const QStringList parts = entity.split(' ');
    if (parts.size() != 5 || parts[0] != "LINE")
        return false;
    for (int i = 0; i < 4; ++i)
        ends[i] = parts[i + 1].toDouble();
    return true;
}

} // namespace

TEST_F(XServerEndToEnd, LineByTwoClicksUndoRedoAndQuickSave) {
    StartAndZoomExtents();
    ASSERT_FALSE(HasFatalFailure());
    Type("LINE");
    Click(Pixel(20, 30));
    Click(Pixel(70, 80));
    ASSERT_TRUE(Tool({"key", "Return"}));
    ASSERT_TRUE(Tool({"key", "ctrl+z"}));
    Type("REDO");
    Type("QSAVE");
    auto drawnLine = [](const QStringList& entities, double ends[4]) {
        for (const QString& entity : entities)
            if (LineEnds(entity, ends) && std::hypot(ends[0] - 20, ends[1] - 30) < 10)
                return true;
        return false;
    };
    double ends[4] = {0, 0, 0, 0};
    const QStringList entities =
        WaitForSaved([&](const QStringList& saved) { return drawnLine(saved, ends); });
    ASSERT_TRUE(drawnLine(entities, ends)) << entities.join(" | ").toStdString() << "\n"
                                           << m_program->readAll().toStdString();
    EXPECT_NEAR(ends[0], 20, 1.0);
    EXPECT_NEAR(ends[1], 30, 1.0);
    EXPECT_NEAR(ends[2], 70, 1.0);
    EXPECT_NEAR(ends[3], 80, 1.0);
    EXPECT_EQ(entities.size(), 6) << "four sides, the circle and the new line: "
                                  << entities.join(" | ").toStdString();
}

// A click on the circle's edge at "Select objects:" erases it, in a drawing of 100 units as in
// one spanning 2*10^7 units or a thousandth of a unit: the pickbox is pixels of the view.
class XServerEraseAtScale : public XServerEndToEnd, public ::testing::WithParamInterface<double> {};

TEST_P(XServerEraseAtScale, EraseByAClickOnTheCirclesEdge) {
    StartAndZoomExtents(GetParam());
    ASSERT_FALSE(HasFatalFailure());
    const QRect circle = ColourBox(Grab(), kGreen);
    ASSERT_FALSE(circle.isEmpty());
    Type("ERASE");
    // The rightmost pixel of the circle's middle row lies on its edge.
    Click(QPoint(circle.right(), circle.center().y()));
    ASSERT_TRUE(Tool({"key", "Return"}));
    Type("QSAVE");
    const QStringList entities = WaitForSaved(
        [](const QStringList& saved) { return saved.size() == 4 && !saved.join(' ').contains("CIRCLE"); });
    EXPECT_EQ(entities.size(), 4) << entities.join(" | ").toStdString() << "\n"
                                  << m_program->readAll().toStdString();
    EXPECT_FALSE(entities.join(' ').contains("CIRCLE"));
}

INSTANTIATE_TEST_SUITE_P(Scales, XServerEraseAtScale, ::testing::Values(1.0, 2e5, 1e-5));

// Right after LINE's first click the rubber line starts at that point: no line from the origin
// (the square's lower left corner) to the cursor shows in the first picture.
TEST_F(XServerEndToEnd, RubberLineStartsAtTheBasePoint) {
    StartAndZoomExtents();
    ASSERT_FALSE(HasFatalFailure());
    Type("LINE");
    const QPoint first = Pixel(60, 80);
    Click(first);
    // The view paints the rubber line in white: a white pixel along the way from the origin to
    // the cursor, away from both, is a stray line.
    const QPoint origin = Pixel(0, 0);
    const QPoint probe((origin.x() + first.x()) / 2, (origin.y() + first.y()) / 2);
    bool stray = false;
    for (int frame = 0; frame < 5 && !stray; ++frame) {
        const QImage image = Grab();
        for (int dx = -3; dx <= 3 && !stray; ++dx)
            for (int dy = -3; dy <= 3 && !stray; ++dy)
                stray = image.pixel(probe + QPoint(dx, dy)) == qRgb(255, 255, 255);
    }
    EXPECT_FALSE(stray) << "a rubber line from the origin to the first point";
    ASSERT_TRUE(Tool({"key", "Escape"}));
}

// While PLINE asks for its next point, the segment placed so far and a rubber line from its end to
// the pointer show.
TEST_F(XServerEndToEnd, PlineShowsItsSegmentsAndTheRubberLine) {
    StartAndZoomExtents();
    ASSERT_FALSE(HasFatalFailure());
    Type("PLINE");
    Click(Pixel(10, 80));
    Click(Pixel(40, 80));
    const QPoint pointer = Pixel(20, 60);
    ASSERT_TRUE(Tool({"mousemove", "--sync", QString::number(pointer.x()), QString::number(pointer.y())}));
    EXPECT_TRUE(FxWaitFor([&] { return WhiteAlong(Pixel(25, 78), Pixel(25, 82)); }, kXWaitMs))
        << "no placed segment";
    EXPECT_TRUE(FxWaitFor([&] { return WhiteAlong(Pixel(28, 72), Pixel(32, 68)); }, kXWaitMs))
        << "no rubber line to the pointer";
    ASSERT_TRUE(Tool({"key", "Escape"}));
}

// In ERASE, after one object is picked, a click on empty space starts the selection window at
// that corner: no window edge from the origin (the square's lower left corner) shows in the first
// pictures, before the mouse moves.
TEST_F(XServerEndToEnd, RubberWindowStartsAtItsFirstCorner) {
    StartAndZoomExtents();
    ASSERT_FALSE(HasFatalFailure());
    const QRect circle = ColourBox(Grab(), kGreen);
    ASSERT_FALSE(circle.isEmpty());
    Type("ERASE");
    Click(QPoint(circle.right(), circle.center().y()));
    const QPoint corner = Pixel(30, 70);
    Click(corner);
    // A window from the origin would have its right edge straight below the corner; the
    // crosshairs reach a few dozen pixels from it.
    const QPoint origin = Pixel(0, 0);
    EXPECT_FALSE(WhiteAlong(QPoint(corner.x(), corner.y() + 60), QPoint(corner.x(), origin.y() - 5)))
        << "a selection window from the origin to the first corner";
    ASSERT_TRUE(Tool({"key", "Escape"}));
    ASSERT_TRUE(Tool({"key", "Escape"}));
}

// After a pan by a middle-button drag the crosshairs stand at the pointer, not where the drag
// began.
TEST_F(XServerEndToEnd, TheCrosshairsFollowAPanDrag) {
    StartAndZoomExtents();
    ASSERT_FALSE(HasFatalFailure());
    // Both places show the square's empty inside before and after the pan.
    const QPoint start = Pixel(30, 70);
    const QPoint end = start + QPoint(100, 50);
    ASSERT_TRUE(Tool({"mousemove", "--sync", QString::number(start.x()), QString::number(start.y())}));
    ASSERT_TRUE(Tool({"mousedown", "2"}));
    for (int step = 1; step <= 5; ++step) {
        const QPoint at = start + (end - start) * (step / 5.0);
        ASSERT_TRUE(Tool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())}));
    }
    ASSERT_TRUE(Tool({"mouseup", "2"}));
    const QPoint arm(15, 0);
    EXPECT_TRUE(FxWaitFor([&] { return WhiteAlong(end + arm, end + arm); }, kXWaitMs))
        << "no crosshairs at the pointer";
    EXPECT_FALSE(WhiteAlong(start + arm, start + arm)) << "crosshairs left where the drag began";
}

// With the last drawing closed the command window stays: "Command:" shows, and NEW typed there
// echoes and makes a drawing.
TEST_F(XServerEndToEnd, CommandLineStaysWithoutADrawing) {
    StartAndZoomExtents();
    ASSERT_FALSE(HasFatalFailure());
    // The view's black at the square's middle gives way to the empty workspace when the
    // drawing's window closes, and comes back with a new drawing.
    const QPoint middle = m_square.center();
    auto viewShown = [&] { return (Grab().pixel(middle) & 0xffffff) == 0; };
    // ZOOM changed only the view, which is no change of the drawing: it closes without a question.
    Type("CLOSE");
    ASSERT_TRUE(FxWaitFor([&] { return !viewShown(); }, kXWaitMs)) << "the drawing did not close";
    // Without a window manager the closed window leaves the keyboard focus nowhere: give it back.
    QByteArray windows;
    ASSERT_TRUE(
        Tool({"search", "--onlyvisible", "--pid", QString::number(m_program->processId())}, &windows));
    const QString window = QString::fromLatin1(windows.trimmed().split('\n').first());
    ASSERT_TRUE(Tool({"windowfocus", "--sync", window}));
    Type("NEW");
    // The new drawing names itself in the main window's title.
    QByteArray title;
    EXPECT_TRUE(FxWaitFor(
        [&] {
            return Tool({"getwindowname", window}, &title) && title.contains("Drawing");
        },
        kXWaitMs))
        << "NEW typed without a drawing made none";
}

// LOADEXT typed with FILEDIA 0 loads the test extension; its function's value, handed to a
// command from LISP, reaches the saved drawing.
TEST_F(XServerEndToEnd, LoadextThenTheExtensionsFunctionFeedsACommand) {
    StartAndZoomExtents();
    ASSERT_FALSE(HasFatalFailure());
    for (const QString& entry :
         {QStringLiteral("SETVAR"), QStringLiteral("FILEDIA"), QStringLiteral("0"), QStringLiteral("LOADEXT"),
          QStringLiteral(FX_KVTPROBE), QStringLiteral("(command \"USERI1\" (kvtadd 2 3))"),
          QStringLiteral("QSAVE")})
        Type(entry);
    const QString drawing = m_home.Path("square.dxf");
    FxWaitFor([&] { return FxDxfHeaderValue(drawing, "$USERI1") == "5"; }, kXWaitMs);
    EXPECT_EQ(FxDxfHeaderValue(drawing, "$USERI1"), "5") << m_program->readAll().toStdString();
}

// A FIFO given as a file name to the plug-in's file functions: each answers at once, the window
// repaints meanwhile, and the program goes on taking commands.
TEST_F(XServerEndToEnd, AFifoAsAFileNameAnswersAtOnce) {
    StartAndZoomExtents();
    ASSERT_FALSE(HasFatalFailure());
    const QString fifo = m_home.Path("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    Type(QStringLiteral("(loadext \"%1\")").arg(FX_BIN_DIR "/Tolvane.so"));
    for (const QString& call : {QStringLiteral("(Fx_FileCopy \"%1\" \"%2\")").arg(fifo, m_home.Path("copy")),
                                QStringLiteral("(Fx_GetProfileString \"S\" \"K\" \"%1\")").arg(fifo),
                                QStringLiteral("(Fx_GetProfileString \"S\" \"K\" \"/dev/zero\")")}) {
        ASSERT_TRUE(Tool({"type", "--delay", "20", call}));
        const QImage before = Grab();
        ASSERT_TRUE(Tool({"key", "Return"}));
        EXPECT_TRUE(Repaints(before)) << call.toStdString();
    }
    EXPECT_FALSE(QFile::exists(m_home.Path("copy")));
    ExpectCommandsRun(4);
}

// The plug-in's copy of a large file goes on in pieces: Escape stops it within a second, with nil and no part
// of the copy left, and the File menu then opens at once.
TEST_F(XServerEndToEnd, EscapeStopsTheCopyOfALargeFile) {
    StartAndZoomExtents();
    ASSERT_FALSE(HasFatalFailure());
    const QString source = m_home.Path("big.bin");
    {
        QFile big(source);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(qint64(6) << 30)); // sparse: no disk space is used
    }
    Type(QStringLiteral("(loadext \"%1\")").arg(FX_BIN_DIR "/Tolvane.so"));
    // The copy goes to a file without a name until it is whole: what the program has written
    // tells that it runs.
    const QString io = QStringLiteral("/proc/%1/io").arg(m_program->processId());
    const auto written = [&] {
        QFile file(io);
        const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        const int at = text.indexOf("wchar: ");
        return at < 0 ? qint64(-1) : text.mid(at + 7, text.indexOf('\n', at) - at - 7).toLongLong();
    };
    ASSERT_TRUE(Tool(
        {"type", "--delay", "20",
         QStringLiteral("(setq copied (Fx_FileCopy \"%1\" \"%2\"))").arg(source, m_home.Path("copy.bin"))}));
    const qint64 before = written();
    ASSERT_GE(before, 0) << "no record of the program's writes";
    ASSERT_TRUE(Tool({"key", "Return"}));
    ASSERT_TRUE(FxWaitFor([&] { return written() - before > (qint64(64) << 20); }, kXWaitMs))
        << "the copy did not start";
    ASSERT_TRUE(Tool({"key", "Escape"}));
    qint64 last = written();
    EXPECT_TRUE(FxWaitFor(
        [&] {
            QThread::msleep(50);
            const qint64 now = written();
            return std::exchange(last, now) == now;
        },
        kFxWaitMs))
        << "the copy went on after Escape";
    // The File menu's popup is a window of the program's own.
    const QString pid = QString::number(m_program->processId());
    const auto windowCount = [&] {
        QByteArray shown;
        return Tool({"search", "--onlyvisible", "--pid", pid}, &shown) ? shown.trimmed().split('\n').size()
                                                                       : 0;
    };
    const int windows = windowCount();
    Click(QPoint(36, 10));
    EXPECT_TRUE(FxWaitFor([&] { return windowCount() > windows; }, kFxWaitMs))
        << "the File menu did not open";
    ASSERT_TRUE(Tool({"key", "Escape"}));
    EXPECT_FALSE(QFile::exists(m_home.Path("copy.bin"))) << "no part of the copy";
    Type("(setvar \"USERS2\" (if copied \"copied\" \"nil\"))");
    ExpectCommandsRun(7);
    EXPECT_EQ(FxDxfHeaderValue(m_home.Path("square.dxf"), "$USERS2"), "nil");
}

// A megabyte pasted into the command line is refused before the line takes it: at once, and the
// Return meant for it does not repeat the last command (ZOOM), so the next command runs on its own.
TEST_F(XServerEndToEnd, APastedMegabyteIsRefusedAtOnce) {
    const QString xclip = QStandardPaths::findExecutable("xclip");
    ASSERT_FALSE(xclip.isEmpty()) << "xclip is missing (make deps installs it)";
    StartAndZoomExtents();
    ASSERT_FALSE(HasFatalFailure());
    const QString text = m_home.Path("megabyte.txt");
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1 << 20, 'x'));
    }
    ASSERT_TRUE(RunTool(xclip, {"-selection", "clipboard", "-i", text}, m_server.Display()));
    const QImage before = Grab();
    ASSERT_TRUE(Tool({"key", "ctrl+v"}));
    ASSERT_TRUE(Tool({"key", "Return"}));
    EXPECT_TRUE(Repaints(before));
    ExpectCommandsRun(6);
}

// The example extension, built from the README's line against the kit installed from this build,
// loaded into the installed program: its LISP function answers, its command asks for two points
// clicked in the view and makes the line, which another program (ezdxf) reads from the saved file.
TEST_F(XServerEndToEnd, TheExampleExtensionBuiltAgainstTheInstalledKitMakesALine) {
    const QString prefix = m_home.Path("kit");
    QProcess kit;
    kit.setProcessChannelMode(QProcess::MergedChannels);
    kit.start("sh", {FX_SOURCE_DIR "/tests/kit/kit-check.sh", FX_BIN_DIR "/..", prefix, "--example-only"});
    ASSERT_TRUE(kit.waitForFinished(120000));
    ASSERT_EQ(kit.exitCode(), 0) << kit.readAll().toStdString();
    const QString extension = prefix + "/kit-check/twopointline.so";
    ASSERT_TRUE(QFile::exists(extension));
    m_programPath = prefix + "/bin/TARVEKQT";
    StartAndZoomExtents();
    ASSERT_FALSE(HasFatalFailure());
    for (const QString& entry :
         {QStringLiteral("SETVAR"), QStringLiteral("FILEDIA"), QStringLiteral("0"), QStringLiteral("LOADEXT"),
          extension, QStringLiteral("(setvar \"USERS1\" (greet \"you\"))"), QStringLiteral("TWOPOINTLINE")})
        Type(entry);
    Click(Pixel(20, 70));
    Click(Pixel(60, 10));
    Type("QSAVE");
    const QString drawing = m_home.Path("square.dxf");
    FxWaitFor(
        [&] {
            return FxDxfHeaderValue(drawing, "$USERS1") == "Hello, you!" && EntitiesOf(drawing).size() == 6;
        },
        kXWaitMs);
    EXPECT_EQ(FxDxfHeaderValue(drawing, "$USERS1"), "Hello, you!") << m_program->readAll().toStdString();

    QProcess reader;
    reader.setProcessChannelMode(QProcess::MergedChannels);
    reader.start(
        "/usr/bin/python3",
        {"-c",
         "import sys, ezdxf\n"
         "for e in ezdxf.readfile(sys.argv[1]).modelspace().query('LINE'):\n"
         "    print('%.1f %.1f %.1f %.1f' % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y))\n",
         drawing});
    ASSERT_TRUE(reader.waitForFinished(60000));
    const QStringList lines = QString::fromUtf8(reader.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(reader.exitCode(), 0) << lines.join('\n').toStdString();
    bool found = false;
    for (const QString& line : lines) {
        const QStringList v = line.split(' ');
        if (v.size() == 4 && std::hypot(v[0].toDouble() - 20, v[1].toDouble() - 70) < 2 &&
            std::hypot(v[2].toDouble() - 60, v[3].toDouble() - 10) < 2)
            found = true;
    }
    EXPECT_TRUE(found) << "ezdxf read: " << lines.join(" | ").toStdString();
}

// The drawing another program wrote with one entity of each common kind, each in a cell of its
// own (100 units square, six to a row going right and down from (0, 0); see
// EveryKindEndToEndTest), inside a magenta frame round its four rows. After ZOOM E every cell
// shows what it holds, the filled kinds filled; a real click on each entity picks it (each pick
// adds to the selection), and a window round the frame finds every entity.
TEST_F(XServerEndToEnd, EveryKindShowsInItsCellAndIsPicked) {
    ASSERT_TRUE(QFile::copy(FX_SOURCE_DIR "/tests/e2e/data/every-kind.dxf", m_home.Path("every.dxf")));
    StartAndZoomExtents(1.0, "every.dxf", kMagenta, 1.3);
    ASSERT_FALSE(HasFatalFailure());
    // Zoomed out a little, so that a window round the frame starts and ends inside the view.
    Type("ZOOM");
    Type("0.9x");
    // A picture is painted in parts on a loaded machine: it is read once two grabs agree.
    QRect frame;
    QImage last;
    ASSERT_TRUE(FxWaitFor(
        [&] {
            const QImage now = Grab();
            const QRect box = ColourBox(now, kMagenta);
            const bool settled = box.width() < m_square.width() && box == frame && now == last;
            frame = box;
            last = now;
            return settled;
        },
        kXWaitMs))
        << "ZOOM 0.9x did not show the frame smaller";
    // The frame spans (0, -300) to (600, 100): the cells' pixels follow from its box.
    const auto pixel = [&](double x, double y) {
        return QPoint(qRound(frame.left() + x / 600.0 * frame.width()),
                      qRound(frame.bottom() - (y + 300.0) / 400.0 * frame.height()));
    };
    const QImage picture = Grab();
    for (int cell = 0; cell < 23; ++cell) {
        const double left = (cell % 6) * 100.0, bottom = -(cell / 6) * 100.0;
        const QRect inside =
            QRect(pixel(left, bottom + 100), pixel(left + 100, bottom)).adjusted(3, 3, -3, -3);
        int drawn = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                drawn += (picture.pixel(x, y) & 0xffffff) != 0;
        EXPECT_GT(drawn, 0) << "cell " << cell << " shows nothing";
        // The solid hatches and the solid cover much of their cells.
        if (cell == 13 || cell == 15 || cell == 16) {
            EXPECT_GT(drawn, inside.width() * inside.height() / 5) << "cell " << cell << " is not filled";
        }
    }
    // Picked by clicks on each entity, one after the other: they add up in the selection.
    const QPointF picks[23] = {{50, 50}, {85, 50}, {50, 85}, {90, 50}, {90, 50}, {30, 50}, {20, 47}, {20, 75},
                               {50, 50}, {70, 50}, {50, 50}, {35, 85}, {50, 50}, {50, 40}, {20, 20}, {50, 30},
                               {50, 50}, {50, 15}, {50, 50}, {30, 70}, {30, 70}, {70, 80}, {30, 50}};
    for (int cell = 0; cell < 23; ++cell)
        Click(pixel((cell % 6) * 100.0 + picks[cell].x(), -(cell / 6) * 100.0 + picks[cell].y()));
    Type("(setvar \"USERI1\" (sslength (ssget \"I\")))");
    ASSERT_TRUE(Tool({"key", "Escape"}));
    // A window from beyond the frame's top left corner to beyond its bottom right one.
    Click(pixel(-15, 115));
    Click(pixel(615, -315));
    Type("(setvar \"USERI2\" (sslength (ssget \"I\")))");
    Type("QSAVE");
    const QString drawing = m_home.Path("every.dxf");
    FxWaitFor([&] { return FxDxfHeaderValue(drawing, "$USERI2") == "24"; }, kXWaitMs);
    EXPECT_EQ(FxDxfHeaderValue(drawing, "$USERI1"), "23") << m_program->readAll().toStdString();
    EXPECT_EQ(FxDxfHeaderValue(drawing, "$USERI2"), "24") << m_program->readAll().toStdString();
}

namespace {
// Starts the program on the X server with the arguments and waits for its end; its exit status, or
// -1 when it did not end by itself within the time (then it is killed).
int RunOnServer(const FxProgramHome& home, const QString& display, const QStringList& arguments,
                const QStringList& events, QString* output = nullptr,
                const QString& workingFolder = QString()) {
    QProcessEnvironment env = home.Environment();
    env = FxXTools::OnDisplay(env, display);
    if (!events.isEmpty())
        env = home.WithTestEvents(env, events);
    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(workingFolder.isEmpty() ? home.Path() : workingFolder);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), QStringList{"/nologo"} + arguments);
    const bool ended = program.waitForStarted(10000) && program.waitForFinished(90000);
    if (!ended) {
        program.kill();
        program.waitForFinished(10000);
    }
    if (output)
        *output = QString::fromLocal8Bit(program.readAll());
    return ended && program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}
} // namespace

// A batch script over three drawings, one of which needs recovery, runs to its end and quits
// where a person could answer boxes: nobody sits behind a running script, so the "requires
// recovery" question takes its default (Yes) at once, and the command line says so.
TEST_F(XServerEndToEnd, ABatchScriptDoesNotWaitAtTheRecoveryQuestion) {
    // A drawing saved by the program, then damaged near its end.
    WriteFile(m_home.Path("make.scr"),
              QStringLiteral("_SAVEAS\n%1\n_QUIT\n").arg(m_home.Path("B.dwg")).toUtf8());
    ASSERT_TRUE(m_home.Start({"/nologo", "/b", "make.scr"}, m_home.Environment()).finished);
    QFile saved(m_home.Path("B.dwg"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QByteArray damaged = saved.readAll();
    saved.close();
    ASSERT_GT(damaged.size(), 40);
    damaged[damaged.size() - 20] = char(damaged[damaged.size() - 20] ^ 0x5A);
    WriteFile(m_home.Path("B.dwg"), damaged);
    QString script;
    for (const char* name : {"A.dxf", "B.dwg", "C.dxf"}) {
        if (QString::fromLatin1(name).endsWith(".dxf"))
            WriteFile(m_home.Path(name), kSquareDrawing);
        script += QStringLiteral("_OPEN\n%1\n_SETVAR\nUSERS3\ndone%2\n_QSAVE\n_CLOSE\n")
                      .arg(m_home.Path(name), QString::fromLatin1(name).left(1));
    }
    WriteFile(m_home.Path("batch.scr"), (script + "_QUIT\n").toUtf8());
    QString output;
    EXPECT_EQ(RunOnServer(m_home, m_server.Display(), {"/b", "batch.scr"}, {}, &output), 0)
        << "the batch script did not run to its end: " << output.toStdString();
    EXPECT_EQ(FxDxfHeaderValue(m_home.Path("A.dxf"), "$USERS3"), "doneA");
    EXPECT_EQ(FxDxfHeaderValue(m_home.Path("C.dxf"), "$USERS3"), "doneC");

    // Started again over the damaged drawing, the command line of the drawing the script runs in
    // shows the question and the answer (read once the recovered drawing is closed again).
    WriteFile(m_home.Path("B.dwg"), damaged);
    WriteFile(m_home.Path("open.scr"),
              QStringLiteral("_OPEN\n%1\n_SAVEAS\n%2\n_CLOSE\n_SAVEAS\n%3\n")
                  .arg(m_home.Path("B.dwg"), m_home.Path("end.dxf"), m_home.Path("first.dxf"))
                  .toUtf8());
    EXPECT_EQ(
        RunOnServer(m_home, m_server.Display(), {"/b", "open.scr"},
                    {"waitfor " + m_home.Path("first.dxf"), "output " + m_home.Path("shown.txt"), "quit"},
                    &output),
        0)
        << output.toStdString();
    QFile shown(m_home.Path("shown.txt"));
    ASSERT_TRUE(shown.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(shown.readAll());
    EXPECT_TRUE(
        text.contains("Drawing file requires recovery. Do you want to proceed? Yes (the default answer: "
                      "a running script cannot answer this question)"))
        << text.toStdString();
}

// A person watching a start-up script that runs itself again and again stops it with Escape: the
// script says so, and the window stays open for the person, whose typed SETVAR and QSAVE then
// run and whose QUIT ends the program well.
TEST_F(XServerEndToEnd, EscapeInALoopingStartupScriptLeavesTheWindowToThePerson) {
    const QString loop = m_home.Path("loop.scr");
    WriteFile(loop, QStringLiteral("_SETVAR\nUSERI2\n1\n_SCRIPT\n%1\n").arg(loop).toUtf8());
    // ZOOM E shows the square large before the loop starts: then the loop runs.
    WriteFile(m_home.Path("start.scr"), QStringLiteral("_ZOOM\n_E\n_SCRIPT\n%1\n").arg(loop).toUtf8());
    QProcessEnvironment env = m_home.Environment();
    env = FxXTools::OnDisplay(env, m_server.Display());
    m_program = FxXTools::NewProgram(env, m_home.Path());
    m_program->start(m_programPath, {"/nologo", "/b", "start.scr", "square.dxf"});
    ASSERT_TRUE(m_program->waitForStarted(10000));
    QByteArray windows;
    ASSERT_TRUE(FxWaitFor(
        [&] {
            return m_program->waitForFinished(0) || m_program->state() == QProcess::NotRunning ||
                   (Tool({"search", "--onlyvisible", "--pid", QString::number(m_program->processId())},
                         &windows) &&
                    !windows.trimmed().isEmpty());
        },
        kXWaitMs))
        << "no window appeared";
    ASSERT_EQ(m_program->state(), QProcess::Running) << m_program->readAll().toStdString();
    ASSERT_TRUE(Tool({"windowfocus", "--sync", QString::fromLatin1(windows.trimmed().split('\n').first())}));
    ASSERT_TRUE(FxWaitFor([&] { return ColourBox(Grab(), kRed).width() > 200; }, kXWaitMs))
        << "the script did not show the square large";

    ASSERT_TRUE(Tool({"key", "Escape"}));
    Type("SETVAR");
    Type("USERS1");
    Type("person");
    Type("QSAVE");
    Type("QUIT");
    const bool ended =
        FxWaitFor([&] { return m_program->waitForFinished(0) || m_program->state() == QProcess::NotRunning; },
                  kXWaitMs);
    const QString output = QString::fromLocal8Bit(m_program->readAll());
    ASSERT_TRUE(ended) << "the program did not end: " << output.toStdString();
    EXPECT_EQ(m_program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_program->exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("The script " + loop + " stopped")) << output.toStdString();
    EXPECT_TRUE(output.contains("cancelled with Escape.")) << output.toStdString();
    EXPECT_EQ(FxDxfHeaderValue(m_home.Path("square.dxf"), "$USERS1"), "person") << output.toStdString();
}

// Under a window manager, whose frame and title bar lie around the window, the main window comes
// back where it was closed at every start: it does not creep by the title bar's height.
TEST_F(XServerEndToEnd, TheMainWindowKeepsItsPlaceOverRestartsUnderAWindowManager) {
    QProcess manager;
    if (!FxXTools::HasWindowManager())
        GTEST_SKIP() << "openbox is not installed (make deps installs it)";
    const QString managerProblem =
        FxXTools::StartWindowManager(manager, m_server.Display(), m_home.Path(), m_xdotool, kXWaitMs);
    ASSERT_TRUE(managerProblem.isEmpty()) << managerProblem.toStdString();
    QStringList places;
    for (int run = 0; run < 4; ++run) {
        QProcessEnvironment env = m_home.Environment();
        env = FxXTools::OnDisplay(env, m_server.Display());
        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(m_home.Path());
        program.start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), {"/nologo"});
        ASSERT_TRUE(program.waitForStarted(10000));
        QByteArray windows;
        ASSERT_TRUE(FxWaitFor(
            [&] {
                return Tool({"search", "--onlyvisible", "--pid", QString::number(program.processId()),
                             "--name", "TARVEKQT"},
                            &windows) &&
                       !windows.trimmed().isEmpty();
            },
            kXWaitMs))
            << "no window appeared";
        const QString window = QString::fromLatin1(windows.trimmed().split('\n').first());
        if (run == 0) {
            ASSERT_TRUE(Tool({"windowmove", window, "150", "120"}));
        }
        // The place once the window manager has framed the window and it has stopped moving: the
        // same place for 300 ms on end.
        QByteArray geometry, last;
        QElapsedTimer unchanged;
        FxWaitFor(
            [&] {
                if (!Tool({"getwindowgeometry", window}, &geometry))
                    return false;
                if (!unchanged.isValid() || geometry != last) {
                    last = geometry;
                    unchanged.start();
                }
                return unchanged.hasExpired(300);
            },
            kXWaitMs);
        places << QString::fromLatin1(geometry).section('\n', 1, 1).trimmed();
        ASSERT_TRUE(Tool({"windowactivate", "--sync", window}));
        ASSERT_TRUE(Tool({"type", "--delay", "20", "_QUIT"}));
        ASSERT_TRUE(Tool({"key", "Return"}));
        if (!program.waitForFinished(30000)) {
            program.kill();
            program.waitForFinished(5000);
            FAIL() << "QUIT did not end the program";
        }
    }
    manager.terminate();
    manager.waitForFinished(5000);
    ASSERT_EQ(places.size(), 4);
    for (int run = 1; run < places.size(); ++run)
        EXPECT_EQ(places[run], places[0]) << places.join(" | ").toStdString();
}

// A batch script ends by itself where a person could answer boxes, also when the customization
// gives one: a main customization file that is gone (the box at start), and a customization that
// can be written nowhere (the box at exit). The boxes' texts go to the command line and standard
// error instead.
TEST_F(XServerEndToEnd, ABatchScriptDoesNotWaitAtCustomizationBoxes) {
    ASSERT_TRUE(m_home.Start({"/nologo"}, m_home.WithTestEvents(m_home.Environment(), {"quit"})).finished);
    const QString gone = m_home.Path("gone/my.cui");
    ASSERT_TRUE(FxUseMenuFile(m_home, gone));
    WriteFile(m_home.Path("line.scr"),
              QStringLiteral("_LINE 0,0 10,10\n\n_SAVEAS\n%1\n_QUIT\n").arg(m_home.Path("one.dxf")).toUtf8());
    QString output;
    EXPECT_EQ(RunOnServer(m_home, m_server.Display(), {"/b", "line.scr"}, {}, &output), 0)
        << output.toStdString();
    EXPECT_TRUE(output.contains("The customization file " + gone + " was left out")) << output.toStdString();
    EXPECT_TRUE(QFile::exists(m_home.Path("one.dxf")));
    // Written nowhere: neither the source's folder nor the user's customization folder takes a file.
    const QString folder = m_home.Path("menus/");
    ASSERT_TRUE(FxWriteText(folder + "x.cui", "<CustSection><MenuGroup Name=\"X\"/></CustSection>\n"));
    ASSERT_TRUE(FxUseMenuFile(m_home, folder + "x.cui"));
    ReadOnlyFolder readOnly(folder);
    ReadOnlyFolder readOnlyUi(m_home.Path("config/TARVEKQT/1.0.0/UI"));
    if (!readOnly.Held() || !readOnlyUi.Held())
        GTEST_SKIP() << "no way to make a folder read-only for root here (chattr failed)";
    QFile::remove(m_home.Path("one.dxf"));
    // The changes to the customization are lost to the next start: the batch sees a failure.
    EXPECT_EQ(RunOnServer(m_home, m_server.Display(), {"/b", "line.scr"}, {}, &output), 1)
        << output.toStdString();
    EXPECT_TRUE(output.contains("The customization could not be written: " + folder + "x.xml"))
        << output.toStdString();
    EXPECT_TRUE(output.contains(folder + "x.xml")) << output.toStdString();
    EXPECT_TRUE(QFile::exists(m_home.Path("one.dxf")));
}

// QUIT at the end of a script, on a new drawing it changed and never saved: nobody can answer
// whether the changes are saved, so they are, in the working folder under the drawing's name,
// and the program ends.
TEST_F(XServerEndToEnd, AScriptsQuitSavesAChangedNewDrawingAndEnds) {
    WriteFile(m_home.Path("quit.scr"), "_LINE 0,0 10,10\n\n_QUIT\n");
    QString output;
    EXPECT_EQ(RunOnServer(m_home, m_server.Display(), {"/b", "quit.scr"}, {}, &output), 0)
        << output.toStdString();
    const QStringList saved = QDir(m_home.Path()).entryList({"Drawing*.dwg"}, QDir::Files);
    ASSERT_EQ(saved.size(), 1) << output.toStdString();
    EXPECT_TRUE(output.contains("the drawing was saved as " + m_home.Path(saved[0]))) << output.toStdString();
    // Read back: the saved drawing holds the line.
    WriteFile(m_home.Path("look.scr"), QStringLiteral("_OPEN\n%1\n_SAVEAS\n%2\n_QUIT\n")
                                           .arg(m_home.Path(saved[0]), m_home.Path("look.dxf"))
                                           .toUtf8());
    ASSERT_TRUE(m_home.Start({"/nologo", "/b", "look.scr"}, m_home.Environment()).finished);
    EXPECT_TRUE(EntitiesOf(m_home.Path("look.dxf"))
                    .filter(QRegularExpression("^LINE 0(\\.0*)? 0(\\.0*)? 10"))
                    .size() == 1)
        << EntitiesOf(m_home.Path("look.dxf")).join(" | ").toStdString();

    // A second run does not replace the first drawing: it takes a name no file has.
    EXPECT_EQ(RunOnServer(m_home, m_server.Display(), {"/b", m_home.Path("quit.scr")}, {}, &output), 0)
        << output.toStdString();
    EXPECT_EQ(QDir(m_home.Path()).entryList({"Drawing*.dwg"}, QDir::Files).size(), 2) << output.toStdString();
}

// A call of an automation client never waits for a person at a box: an open of a missing file and
// a save over a drawing held by another session answer at once with words that name the file and
// the reason, no box shows, and no half-opened drawing is counted. A request the person answers
// with Enter alone gives no value, and fxauto says so.
TEST_F(XServerEndToEnd, AClientsCallsAnswerWithoutABox) {
    FxPrivateBus bus;
    if (!bus.IsRunning())
        GTEST_SKIP() << "dbus-daemon cannot be started here";
    WriteFile(m_home.Path("held.dxf"), kSquareDrawing);
    // Held as another session holds a drawing it has open.
    QLockFile held(m_home.Path("held.dxf.lock"));
    ASSERT_TRUE(held.tryLock(0));
    const int windows = StartForClients(
        bus, {"waitfor " + m_home.Path("ask"), "wait prompt prompt Real:", "output " + m_home.Path("asked")});
    ASSERT_GT(windows, 0) << "the program did not come up on the bus";

    const QString missing = m_home.Path("nope.dxf");
    ClientRun run = Client({"Documents.Open(\"" + missing + "\").Name"});
    EXPECT_EQ(run.lines, QStringList{"error 0x80004005: Unable to open file " + missing + ": no such file."});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(ShownWindows(), windows) << "a box showed";
    EXPECT_EQ(Client({"Documents.Count"}).lines, QStringList{"1"});

    run = Client({"Documents.Open(\"" + m_home.Path("held.dxf") + "\").Name",
                  "ActiveDocument.ModelSpace.AddLine([0,0,0],[5,5,0]).Layer", "ActiveDocument.Save()"});
    EXPECT_EQ(run.lines, (QStringList{"held.dxf", "0",
                                      "error 0x80004005: " + m_home.Path("held.dxf") +
                                          " is open for editing in another session."}));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(ShownWindows(), windows) << "a box showed";
    EXPECT_EQ(Client({"ActiveDocument.Saved", "Documents.Count"}).lines, (QStringList{"false", "2"}));

    // Enter alone at a request without a default.
    QProcess asking;
    asking.setProcessEnvironment(m_clientEnv);
    asking.start(QStringLiteral(FX_BIN_DIR "/fxauto"), {"ActiveDocument.Utility.GetReal(\"Real: \")"});
    ASSERT_TRUE(asking.waitForStarted(10000));
    WriteFile(m_home.Path("ask"), "");
    ASSERT_TRUE(FxWaitFor([&] { return QFile::exists(m_home.Path("asked")); }, kXWaitMs));
    ASSERT_TRUE(Tool({"key", "Return"}));
    ASSERT_TRUE(asking.waitForFinished(30000));
    EXPECT_EQ(asking.exitCode(), 1);
    EXPECT_TRUE(QString::fromLocal8Bit(asking.readAllStandardOutput()).startsWith("no value: "));
}
