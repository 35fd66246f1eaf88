// A 2D polyline of a million vertices (one VERTEX object a point) on a real X server, driven as a
// person does with xdotool: a typed ZOOM E then a click on the File menu 0.3 s in, twice, and a
// rest of the pointer on the curve at a LINE prompt then Escape 0.3 s in. The menu opens, and
// Escape ends the work: the idle prompt comes back. How long the window was held is the
// benchmark's to measure (bench_costly_drawings); here a window that never answers fails.
// Skipped, with a message, where no X server can be started.
#include "FxCostlyDrawingsDxf.h"
#include "FxPrivateXServer.h"
#include "FxProgramHome.h"
#include "FxWaitFor.h"
#include "FxXServerTools.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

namespace {

using FxXTools::ColourBox;
using FxXTools::RunTool;

// How long a wait for the program on the X server lasts at most: the open of the polyline, a
// grab and the tools each take a while on a loaded machine.
constexpr int kXWaitMs = 120000;
// How long a person takes from the last key of an action to the next click or key.
constexpr int kPersonMs = 300;

class CostlyPolylineXServer : public ::testing::Test {
protected:
    void SetUp() override {
        QString why;
        if (!m_server.Start(why))
            GTEST_SKIP() << "No X server could be started: " << why.toStdString();
        m_xdotool = QStandardPaths::findExecutable("xdotool");
        m_import = QStandardPaths::findExecutable("import");
        ASSERT_FALSE(m_xdotool.isEmpty()) << "xdotool is missing (make deps installs it)";
        ASSERT_FALSE(m_import.isEmpty()) << "import is missing (make deps installs imagemagick)";
        QFile drawing(m_home.Path("poly2d1M.dxf"));
        ASSERT_TRUE(drawing.open(QIODevice::WriteOnly));
        const std::string text = FxCostlyDrawingsDxf::File(FxCostlyDrawingsDxf::Polyline2d(1000000));
        ASSERT_EQ(drawing.write(text.data(), qint64(text.size())), qint64(text.size()));
    }
    void TearDown() override {
        if (m_program && m_program->state() != QProcess::NotRunning) {
            m_program->kill();
            m_program->waitForFinished(10000);
        }
    }

    // Starts the program on the server with the polyline named on the command line; the test aid
    // says once it is idle with the drawing shown, and after each step the test marks (a file it
    // writes) the prompt it shows once idle. A "waitfor" line gives up after half a minute: a
    // step waits on several.
    void Start(int steps) {
        QStringList events = {"wait idle idle 1", "wait paint picture whole", "probe idle"};
        for (int step = 1; step <= steps; ++step) {
            for (int i = 0; i < 8; ++i)
                events << "waitfor " + StepFile(step);
            events << "wait idle idle 1"
                   << "probe prompt";
        }
        QProcessEnvironment env = m_home.WithTestEvents(m_home.Environment(), events);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", m_server.Display());
        env.remove("XAUTHORITY");
        m_program = std::make_unique<QProcess>();
        m_program->setProcessEnvironment(env);
        m_program->setWorkingDirectory(m_home.Path());
        m_program->setProcessChannelMode(QProcess::MergedChannels);
        m_program->start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), {"/nologo", "poly2d1M.dxf"});
        ASSERT_TRUE(m_program->waitForStarted(10000)) << m_program->errorString().toStdString();
        ASSERT_TRUE(WaitForOutput("probe idle: idle 1", 1))
            << "the drawing was not shown:\n"
            << m_output.toStdString() << m_server.Diagnostics();
        QByteArray windows;
        ASSERT_TRUE(Tool({"search", "--onlyvisible", "--pid", Pid()}, &windows));
        m_window = QString::fromLatin1(windows.trimmed().split('\n').first());
        // Without a window manager the window takes the keyboard focus only when given it.
        ASSERT_TRUE(Tool({"windowfocus", "--sync", m_window}));
        const QImage screen = Grab();
        m_curve = ColourBox(screen, qRgb(255, 255, 255));
        ASSERT_GT(m_curve.width(), 100) << "the polyline is not shown";
    }

    QString Pid() const { return QString::number(m_program->processId()); }
    QString StepFile(int step) const { return m_home.Path(QStringLiteral("step%1").arg(step)); }
    bool Tool(const QStringList& arguments, QByteArray* output = nullptr) {
        return RunTool(m_xdotool, arguments, m_server.Display(), output);
    }
    QImage Grab() { return FxXTools::GrabScreen(m_import, m_server.Display(), m_home.Path("screen.png")); }
    void Type(const QString& text) {
        ASSERT_TRUE(Tool({"type", "--delay", "20", text}));
        ASSERT_TRUE(Tool({"key", "Return"}));
    }
    // What the program wrote since the last read, read from its pipe (the tests run no event loop).
    void ReadOutput() {
        m_program->waitForReadyRead(20);
        m_output += QString::fromLocal8Bit(m_program->readAll());
    }
    // Whether the program's output holds the line that many times, waiting for it.
    bool WaitForOutput(const QString& line, int times) {
        return FxWaitFor(
                   [&] {
                       ReadOutput();
                       return m_output.count(line) >= times || m_program->state() == QProcess::NotRunning;
                   },
                   kXWaitMs) &&
               m_output.count(line) >= times;
    }
    int WindowCount() {
        QByteArray shown;
        return Tool({"search", "--onlyvisible", "--pid", Pid()}, &shown)
                   ? int(shown.trimmed().split('\n').size())
                   : 0;
    }
    // Marks the end of a step and waits until the program, idle again, shows the idle prompt.
    void ExpectIdlePrompt(int step) {
        ReadOutput();
        ASSERT_LT(m_output.count("probe prompt:"), step) << "the prompt was reported before the step ended";
        QFile mark(StepFile(step));
        ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
        mark.close();
        EXPECT_TRUE(WaitForOutput("probe prompt: prompt Command:", step))
            << "step " << step << " did not end at the idle prompt:\n"
            << m_output.toStdString();
    }

    FxProgramHome m_home;
    FxPrivateXServer m_server;
    QString m_xdotool, m_import;
    std::unique_ptr<QProcess> m_program;
    QString m_output;
    QString m_window;
    QRect m_curve; // the screen box of the polyline
};

} // namespace

// A typed ZOOM E, the first and the second, then a click on the File menu 0.3 s in: the menu
// opens; Escape closes it and ends what work is left. Then LINE with the pointer resting on the
// curve and Escape 0.3 s in ends the command.
TEST_F(CostlyPolylineXServer, ZoomExtentsAndAPointerRestLetTheMenuOpenAndEscapeEndThem) {
    Start(3);
    ASSERT_FALSE(HasFatalFailure());
    const QPoint onCurve = m_curve.center();
    for (int step = 1; step <= 2; ++step) {
        SCOPED_TRACE(step == 1 ? "the first ZOOM E" : "the second ZOOM E");
        ASSERT_TRUE(
            Tool({"mousemove", "--sync", QString::number(onCurve.x()), QString::number(onCurve.y())}));
        const int windows = WindowCount();
        Type("ZOOM");
        Type("E");
        QThread::msleep(kPersonMs);
        ASSERT_TRUE(Tool({"mousemove", "--sync", "36", "10"}));
        ASSERT_TRUE(Tool({"click", "1"}));
        EXPECT_TRUE(FxWaitFor([&] { return WindowCount() > windows; }, kXWaitMs))
            << "the File menu did not open";
        ASSERT_TRUE(Tool({"key", "Escape"}));
        EXPECT_TRUE(FxWaitFor([&] { return WindowCount() == windows; }, kXWaitMs))
            << "the menu did not close";
        ASSERT_TRUE(Tool({"key", "Escape"}));
        ExpectIdlePrompt(step);
    }
    Type("LINE");
    ASSERT_TRUE(Tool({"mousemove", "--sync", QString::number(onCurve.x()), QString::number(onCurve.y())}));
    QThread::msleep(kPersonMs);
    ASSERT_TRUE(Tool({"key", "Escape"}));
    ExpectIdlePrompt(3);
}
