// The first click on a polyline of a million vertices on a real X server, driven as a person does
// with xdotool: a click on the curve, then a click on the File menu 0.3 s later, while the pick
// may still be making the curve's shape. The menu opens (painted, not only mapped), Escape closes
// it, and the click's pick is not lost: the polyline is selected with its grips shown. How long
// the window was held is the benchmark's to measure (bench_input_during_work); here a window
// that never answers, or a click that is lost, fails. Skipped, with a message, where no X server
// can be started.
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

// How long a wait for the program on the X server lasts at most: the open of the polyline, its
// first pick, a grab and the tools each take a while on a loaded machine.
constexpr int kXWaitMs = 120000;
// How long a person takes from one click to the next.
constexpr int kPersonMs = 300;
// The main window's File title once a drawing's window fills it, and a point of the open menu
// over the drawing's black view, below the title.
const QPoint kFileTitle(36, 10);
const QPoint kInTheMenu(150, 130);

class FirstPickXServer : public ::testing::Test {
protected:
    void SetUp() override {
        QString why;
        if (!m_server.Start(why))
            GTEST_SKIP() << "No X server could be started: " << why.toStdString();
        m_xdotool = QStandardPaths::findExecutable("xdotool");
        m_import = QStandardPaths::findExecutable("import");
        ASSERT_FALSE(m_xdotool.isEmpty()) << "xdotool is missing (make deps installs it)";
        ASSERT_FALSE(m_import.isEmpty()) << "import is missing (make deps installs imagemagick)";
        QFile drawing(m_home.Path("bulges1M.dxf"));
        ASSERT_TRUE(drawing.open(QIODevice::WriteOnly));
        const std::string text = FxCostlyDrawingsDxf::File(FxCostlyDrawingsDxf::BulgedPolyline(1000000));
        ASSERT_EQ(drawing.write(text.data(), qint64(text.size())), qint64(text.size()));
    }
    void TearDown() override {
        if (m_program && m_program->state() != QProcess::NotRunning) {
            m_program->kill();
            m_program->waitForFinished(10000);
        }
    }

    // Starts the program with the polyline named on the command line; the test aid says once it
    // is idle with the drawing shown, and what is selected once the test marks the click done.
    void Start() {
        QStringList events = {"wait idle idle 1", "wait paint picture whole", "probe idle"};
        for (int i = 0; i < 8; ++i)
            events << "waitfor " + m_home.Path("clicked");
        events << "wait idle idle 1"
               << "probe selection";
        QProcessEnvironment env = m_home.WithTestEvents(m_home.Environment(), events);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", m_server.Display());
        env.remove("XAUTHORITY");
        m_program = std::make_unique<QProcess>();
        m_program->setProcessEnvironment(env);
        m_program->setWorkingDirectory(m_home.Path());
        m_program->setProcessChannelMode(QProcess::MergedChannels);
        m_program->start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), {"/nologo", "bulges1M.dxf"});
        ASSERT_TRUE(m_program->waitForStarted(10000)) << m_program->errorString().toStdString();
        ASSERT_TRUE(WaitForOutput("probe idle: idle 1")) << "the drawing was not shown:\n"
                                                         << m_output.toStdString() << m_server.Diagnostics();
        QByteArray windows;
        ASSERT_TRUE(
            Tool({"search", "--onlyvisible", "--pid", QString::number(m_program->processId())}, &windows));
        // Without a window manager the window takes the keyboard focus only when given it.
        ASSERT_TRUE(
            Tool({"windowfocus", "--sync", QString::fromLatin1(windows.trimmed().split('\n').first())}));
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
    void Click(const QPoint& at) {
        ASSERT_TRUE(Tool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())}));
        ASSERT_TRUE(Tool({"click", "1"}));
    }
    // Whether the program's output holds the line, waiting for it.
    bool WaitForOutput(const QString& line) {
        return FxWaitFor(
                   [&] {
                       m_program->waitForReadyRead(20);
                       m_output += QString::fromLocal8Bit(m_program->readAll());
                       return m_output.contains(line) || m_program->state() == QProcess::NotRunning;
                   },
                   kXWaitMs) &&
               m_output.contains(line);
    }

    FxProgramHome m_home;
    FxPrivateXServer m_server;
    QString m_xdotool, m_import;
    std::unique_ptr<QProcess> m_program;
    QString m_output;
};

} // namespace

TEST_F(FirstPickXServer, TheFileMenuOpensAfterTheFirstClickOnAPolylineOfAMillionVertices) {
    Start();
    ASSERT_FALSE(HasFatalFailure());
    const QImage shown = Grab();
    const QRect curve = ColourBox(shown, qRgb(255, 255, 255));
    ASSERT_GT(curve.width(), 100) << "the polyline is not shown";
    ASSERT_EQ(shown.pixel(kInTheMenu), qRgb(0, 0, 0)) << "the view lies under the menu's place";
    // A pixel the curve's rows cover, in the lower part of its box, where the rows lie a pixel
    // apart (the upper part holds the bulges joining the rows).
    const QPoint onCurve(curve.center().x(), curve.top() + curve.height() * 3 / 4);
    ASSERT_EQ(shown.pixel(onCurve), qRgb(255, 255, 255));
    Click(onCurve);
    QThread::msleep(kPersonMs);
    Click(kFileTitle);
    EXPECT_TRUE(FxWaitFor([&] { return Grab().pixel(kInTheMenu) != qRgb(0, 0, 0); }, kXWaitMs))
        << "the File menu was not painted";
    ASSERT_TRUE(Tool({"key", "Escape"}));
    EXPECT_TRUE(FxWaitFor([&] { return Grab().pixel(kInTheMenu) == qRgb(0, 0, 0); }, kXWaitMs))
        << "the menu did not close";
    QFile mark(m_home.Path("clicked"));
    ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
    mark.close();
    EXPECT_TRUE(WaitForOutput("probe selection: selected 1 grips 1000000")) << "the click's pick was lost:\n"
                                                                            << m_output.toStdString();
    // The selected curve shows its grips, blue squares.
    EXPECT_TRUE(FxWaitFor([&] { return !ColourBox(Grab(), qRgb(0, 0, 255)).isEmpty(); }, kXWaitMs))
        << "no grips are shown";
}
