// A 2D polyline of a million vertices (one VERTEX object a point) on a real X server, driven as a
// person does with xdotool: a typed ZOOM E then a click on the File menu 0.3 s in, twice, and a
// rest of the pointer on the curve at a LINE prompt then Escape 0.3 s in. The menu opens, and
// Escape ends the work: the idle prompt comes back. How long the window was held is the
// benchmark's to measure (bench_costly_drawings); here a window that never answers fails.
// Skipped, with a message, where no X server can be started.
#include "FxCostlyDrawingsDxf.h"
#include "FxXServerProgram.h"

#include <QFile>
#include <QImage>
#include <QThread>

namespace {

using FxXTools::ColourBox;

// How long a person takes from the last key of an action to the next click or key.
constexpr int kPersonMs = 300;

class CostlyPolylineXServer : public FxXServerProgramTest {
protected:
    void SetUp() override {
        FxXServerProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QFile drawing(m_home.Path("poly2d1M.dxf"));
        ASSERT_TRUE(drawing.open(QIODevice::WriteOnly));
        const std::string text = FxCostlyDrawingsDxf::File(FxCostlyDrawingsDxf::Polyline2d(1000000));
        ASSERT_EQ(drawing.write(text.data(), qint64(text.size())), qint64(text.size()));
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
        StartProgram({"/nologo", "poly2d1M.dxf"}, events, "probe idle: idle 1");
        if (HasFatalFailure())
            return;
        m_curve = ColourBox(Grab(), qRgb(255, 255, 255));
        ASSERT_GT(m_curve.width(), 100) << "the polyline is not shown";
    }

    QString StepFile(int step) const { return m_home.Path(QStringLiteral("step%1").arg(step)); }
    void Type(const QString& text) {
        ASSERT_TRUE(Tool({"type", "--delay", "20", text}));
        ASSERT_TRUE(Tool({"key", "Return"}));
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
