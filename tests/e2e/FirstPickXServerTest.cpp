// The first click on a polyline of a million vertices on a real X server, driven as a person does
// with xdotool: a click on the curve, then a click on the File menu 0.3 s later, while the pick
// may still be making the curve's shape. The menu opens (painted, not only mapped), Escape closes
// it, and the click's pick is not lost: the polyline is selected with its grips shown. How long
// the window was held is the benchmark's to measure (bench_input_during_work); here a window
// that never answers, or a click that is lost, fails. Skipped, with a message, where no X server
// can be started.
#include "FxCostlyDrawingsDxf.h"
#include "FxXServerProgram.h"

#include <QFile>
#include <QImage>
#include <QThread>

namespace {

using FxXTools::ColourBox;

// How long a person takes from one click to the next.
constexpr int kPersonMs = 300;
// The main window's File title once a drawing's window fills it, and a point of the open menu
// over the drawing's black view, below the title.
const QPoint kFileTitle(36, 10);
const QPoint kInTheMenu(150, 130);

class FirstPickXServer : public FxXServerProgramTest {
protected:
    void SetUp() override {
        FxXServerProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QFile drawing(m_home.Path("bulges1M.dxf"));
        ASSERT_TRUE(drawing.open(QIODevice::WriteOnly));
        const std::string text = FxCostlyDrawingsDxf::File(FxCostlyDrawingsDxf::BulgedPolyline(1000000));
        ASSERT_EQ(drawing.write(text.data(), qint64(text.size())), qint64(text.size()));
    }

    // Starts the program with the polyline named on the command line; the test aid says once it
    // is idle with the drawing shown, and what is selected once the test marks the click done.
    void Start() {
        QStringList events = {"wait idle idle 1", "wait paint picture whole", "probe idle"};
        for (int i = 0; i < 8; ++i)
            events << "waitfor " + m_home.Path("clicked");
        events << "wait idle idle 1"
               << "probe selection";
        StartProgram({"/nologo", "bulges1M.dxf"}, events, "probe idle: idle 1");
    }
    void Click(const QPoint& at) {
        ASSERT_TRUE(Tool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())}));
        ASSERT_TRUE(Tool({"click", "1"}));
    }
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
