// The main road on a real X server: TARVEKQT runs on a private Xvfb display and is driven only
// with xdotool, with real clicks at pixels found in grabs of the screen and real keys; the checks
// read the drawing it saved. Skipped, with a message, where no X server can be started.
#include "FxProgramHome.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTextStream>
#include <QThread>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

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

// Runs a helper program to its end; false when it cannot be run or fails.
bool RunTool(const QString& program, const QStringList& arguments, const QString& display,
             QByteArray* output = nullptr) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForStarted(10000) || !process.waitForFinished(30000))
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Polls the condition until it holds or the time is up. The time bounds a program that never
// gets there; a working one gets there in a fraction of it.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 60000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(100);
    }
    return true;
}

// The box of the pixels of a colour; empty when there are none.
QRect ColourBox(const QImage& image, QRgb colour) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((row[x] & 0xffffff) == (colour & 0xffffff))
                box |= QRect(x, y, 1, 1);
    }
    return box;
}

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

// A private Xvfb server: it picks a free display itself and reports it (-displayfd).
class PrivateXServer {
public:
    ~PrivateXServer() {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000))
                m_server.kill();
            m_server.waitForFinished(5000);
        }
    }
    // False, with the reason, when no server could be started.
    bool Start(QString& why) {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty()) {
            why = "Xvfb is not installed";
            return false;
        }
        m_server.setProcessChannelMode(QProcess::SeparateChannels);
        m_server.start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x900x24", "-nolisten", "tcp"});
        if (!m_server.waitForStarted(10000)) {
            why = "Xvfb could not be started";
            return false;
        }
        QByteArray number;
        WaitFor(
            [&] {
                m_server.waitForReadyRead(100);
                number += m_server.readAllStandardOutput();
                return number.contains('\n') || m_server.state() == QProcess::NotRunning;
            },
            20000);
        bool ok = false;
        const int display = number.trimmed().toInt(&ok);
        if (!ok) {
            why = "Xvfb did not report a display: " + QString::fromLocal8Bit(m_server.readAllStandardError());
            return false;
        }
        m_display = QStringLiteral(":%1").arg(display);
        return true;
    }
    QString Display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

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
    // zooms to the drawing's extents and waits until the square fills the view.
    void StartAndZoomExtents(double scale = 1.0) {
        if (scale != 1.0) {
            QFile drawing(m_home.Path("square.dxf"));
            ASSERT_TRUE(drawing.open(QIODevice::WriteOnly | QIODevice::Truncate));
            drawing.write(ScaledSquareDrawing(scale));
        }
        QProcessEnvironment env = m_home.Environment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", m_server.Display());
        env.remove("XAUTHORITY");
        m_program = std::make_unique<QProcess>();
        m_program->setProcessEnvironment(env);
        m_program->setWorkingDirectory(m_home.Path());
        m_program->setProcessChannelMode(QProcess::MergedChannels);
        m_program->start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), {"/nologo", "square.dxf"});
        ASSERT_TRUE(m_program->waitForStarted(10000));
        QByteArray windows;
        ASSERT_TRUE(WaitFor([&] {
            return Tool({"search", "--onlyvisible", "--pid", QString::number(m_program->processId())},
                        &windows) &&
                   !windows.trimmed().isEmpty();
        })) << "no window appeared";
        // Without a window manager the window takes the keyboard focus only when given it.
        const QString window = QString::fromLatin1(windows.trimmed().split('\n').first());
        ASSERT_TRUE(Tool({"windowfocus", "--sync", window}));
        ASSERT_TRUE(WaitFor([&] { return !ColourBox(Grab(), kRed).isEmpty(); }))
            << "the drawing is not shown";
        const QRect before = ColourBox(Grab(), kRed);
        // The pointer over the view, so that the keys' target is beyond doubt, but off the square.
        ASSERT_TRUE(Tool({"mousemove", "--sync", QString::number(before.right() + 5),
                          QString::number(before.bottom() + 5)}));
        Type("ZOOM");
        Type("E");
        QRect last;
        ASSERT_TRUE(WaitFor([&] {
            const QRect box = ColourBox(Grab(), kRed);
            const bool settled = box.width() > 4 * before.width() && box == last;
            last = box;
            return settled;
        })) << "ZOOM E did not show the square large";
        m_square = last;
    }

    bool Tool(const QStringList& arguments, QByteArray* output = nullptr) {
        return RunTool(m_xdotool, arguments, m_server.Display(), output);
    }
    QImage Grab() {
        const QString path = m_home.Path("screen.png");
        QFile::remove(path);
        if (!RunTool(m_import, {"-window", "root", "-display", m_server.Display(), path}, m_server.Display()))
            return QImage();
        return QImage(path).convertToFormat(QImage::Format_RGB32);
    }
    // Types a line and Enter.
    void Type(const QString& text) {
        ASSERT_TRUE(Tool({"type", "--delay", "20", text}));
        ASSERT_TRUE(Tool({"key", "Return"}));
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
        WaitFor([&] {
            entities = EntitiesOf(m_home.Path("square.dxf"));
            return check(entities);
        });
        return entities;
    }

    FxProgramHome m_home;
    PrivateXServer m_server;
    QString m_xdotool;
    QString m_import;
    std::unique_ptr<QProcess> m_program;
    QRect m_square;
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

// With the last drawing closed the command window stays: "Command:" shows, and NEW typed there
// echoes and makes a drawing.
TEST_F(XServerEndToEnd, CommandLineStaysWithoutADrawing) {
    StartAndZoomExtents();
    ASSERT_FALSE(HasFatalFailure());
    // The view's black at the square's middle gives way to the empty workspace when the
    // drawing's window closes, and comes back with a new drawing.
    const QPoint middle = m_square.center();
    auto viewShown = [&] { return (Grab().pixel(middle) & 0xffffff) == 0; };
    Type("CLOSE");
    // ZOOM changed the view: the drawing asks whether to save; No.
    const QString pid = QString::number(m_program->processId());
    QByteArray shown;
    ASSERT_TRUE(WaitFor([&] {
        return Tool({"search", "--onlyvisible", "--pid", pid}, &shown) &&
               shown.trimmed().split('\n').size() > 1;
    })) << "no question whether to save";
    ASSERT_TRUE(Tool({"key", "alt+n"}));
    ASSERT_TRUE(WaitFor([&] { return !viewShown(); })) << "the drawing did not close";
    // Without a window manager the closed box leaves the keyboard focus nowhere: give it back.
    QByteArray windows;
    ASSERT_TRUE(
        Tool({"search", "--onlyvisible", "--pid", QString::number(m_program->processId())}, &windows));
    const QString window = QString::fromLatin1(windows.trimmed().split('\n').first());
    ASSERT_TRUE(Tool({"windowfocus", "--sync", window}));
    Type("NEW");
    // The new drawing names itself in the main window's title.
    QByteArray title;
    EXPECT_TRUE(WaitFor([&] {
        return Tool({"getwindowname", window}, &title) && title.contains("Drawing");
    })) << "NEW typed without a drawing made none";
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
    WaitFor([&] { return FxDxfHeaderValue(drawing, "$USERI1") == "5"; });
    EXPECT_EQ(FxDxfHeaderValue(drawing, "$USERI1"), "5") << m_program->readAll().toStdString();
}
