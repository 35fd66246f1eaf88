// The real program opens a hand-written drawing with one entity of each kind and shows it in a
// drawing window; the test aid then draws on it with the mouse, switches to its sheet and opens a
// second drawing.
#include "FxProgramHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// FX_SOURCE_DIR has to be defined by the build as a string literal, because it is joined to the
// path by literal concatenation at compile time.
const QString kData = QStringLiteral(FX_SOURCE_DIR "/tests/e2e/data/");

struct Line {
    double x1, y1, x2, y2;
};

// The LINE entities of a DXF drawing, in file order.
std::vector<Line> LinesOf(const QString& path) {
    QFile file(path);
    // An unreadable file gives an empty list, so a drawing that was not saved shows up as a wrong
    // line count in the caller.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    QTextStream in(&file);
    // Trimming matters because DXF writers may pad group codes with spaces, and the codes are
    // compared as exact strings below.
    while (!in.atEnd())
        lines << in.readLine().trimmed();
    std::vector<Line> found;
    // DXF text is pairs of lines, a group code and then its value. Stepping by two keeps i on the
    // codes, so a value that happens to read "0" is not taken for the start of an entity.
    for (int i = 0; i + 1 < lines.size(); i += 2) {
        if (lines[i] != "0" || lines[i + 1] != "LINE")
            continue;
        Line line{};
        // Code 0 opens the next entity and so ends this one. Codes 10 and 20 are the start point
        // and 11 and 21 the end point; the rest, such as layer and Z, are skipped, and a missing
        // coordinate stays 0.
        for (int j = i + 2; j + 1 < lines.size() && lines[j] != "0"; j += 2) {
            const double value = lines[j + 1].toDouble();
            if (lines[j] == "10")
                line.x1 = value;
            else if (lines[j] == "20")
                line.y1 = value;
            else if (lines[j] == "11")
                line.x2 = value;
            else if (lines[j] == "21")
                line.y2 = value;
        }
        found.push_back(line);
    }
    return found;
}

QString ReadText(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as an empty string, which fails the callers' text counts.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Where the "drawings" probe says the active view is, and how world points map into the grab.
struct ViewPlace {
    bool found = false;
    int x = 0, y = 0, width = 0, height = 0;
    // The corner is the world point at the view's top left pixel, and pixel is the world length of
    // one pixel. It is 0 until a report is parsed, so found must be checked before Project divides
    // by it.
    double cornerX = 0, cornerY = 0, pixel = 0;
    int barsShown = -1;

    // World Y grows upwards and image Y downwards, hence cornerY - wy. With the view at 200,100,
    // corner (-40, 30) and pixel 0.5, the point (0, 15) lands on 200 + 80, 100 + 30 = (280, 130).
    // Floor rather than a plain cast keeps points left of or above the corner from being rounded
    // towards it.
    QPoint Project(double wx, double wy) const {
        return QPoint(x + int(std::floor((wx - cornerX) / pixel)),
                      y + int(std::floor((cornerY - wy) / pixel)));
    }
};

// The n-th "view" line of the probe in the run's output.
ViewPlace ViewOf(const QString& output, int n = 0) {
    // The text must match the probe's report exactly, including the order of its fields, as the
    // captures are read by position.
    static const QRegularExpression pattern("probe drawings: view (\\d+),(\\d+) (\\d+)x(\\d+) corner "
                                            "([-\\d.e]+),([-\\d.e]+) pixel ([\\d.e-]+) bars (\\d)");
    ViewPlace place;
    place.found = false;
    QRegularExpressionMatchIterator it = pattern.globalMatch(output);
    // n counts from 0 in the order the probes ran. When there are fewer reports than that, found
    // stays false and the caller's assertion stops the test.
    for (int i = 0; it.hasNext(); ++i) {
        const QRegularExpressionMatch match = it.next();
        if (i != n)
            continue;
        place.found = true;
        place.x = match.captured(1).toInt();
        place.y = match.captured(2).toInt();
        place.width = match.captured(3).toInt();
        place.height = match.captured(4).toInt();
        place.cornerX = match.captured(5).toDouble();
        place.cornerY = match.captured(6).toDouble();
        place.pixel = match.captured(7).toDouble();
        place.barsShown = match.captured(8).toInt();
    }
    return place;
}

// Whether any pixel within two of the point differs from the background.
bool DrawnNear(const QImage& image, const QPoint& point, QRgb background) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint p = point + QPoint(dx, dy);
            // Pixels outside the image are passed over, so a point well off the grab counts as not
            // drawn. The comparison is exact: the slightest difference from the background counts
            // as drawn.
            if (image.rect().contains(p) && image.pixel(p) != background)
                return true;
        }
    return false;
}

class DocumentWindowEndToEnd : public ::testing::Test {
protected:
    // The drawings are copied into the program's home, so the relative names in the start
    // arguments find them there. A failed copy is a fatal failure, and googletest then skips the
    // test body.
    void SetUp() override {
        for (const char* name : {"house.dxf", "shed.dxf"})
            ASSERT_TRUE(QFile::copy(kData + name, home.Path(name))) << name;
    }
    // Plays the events on house.dxf, then quits.
    FxProgramHome::Run Play(QStringList events) {
        // The scripts passed in leave out the closing event, since it is added here after their
        // last one.
        events << "quit";
        return home.Start({"/nologo", "house.dxf"}, home.WithTestEvents(home.Environment(), events));
    }

    // googletest builds a new fixture object for each test, so no test sees the profile, drawings
    // or grabs of another.
    FxProgramHome home;
};

} // namespace

TEST_F(DocumentWindowEndToEnd, OpensTheDrawingAndShowsEveryKindOfEntity) {
    const FxProgramHome::Run run =
        Play({"probe drawings", "probe windows", "grab " + home.Path("house.png")});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const std::string output = run.output.toStdString();
    // The line break at the end makes the title match in full, not just as the beginning of a
    // longer one.
    EXPECT_NE(output.find("probe drawings: drawing 0 active 1 title house.dxf\n"), std::string::npos)
        << output;
    EXPECT_NE(output.find("probe windows: main title Tarvek QT - [house.dxf]\n"), std::string::npos)
        << output;
    const ViewPlace view = ViewOf(run.output);
    ASSERT_TRUE(view.found) << output;
    const QImage image(home.Path("house.png"));
    ASSERT_FALSE(image.isNull());
    // The background is sampled at a spot the drawing leaves empty. If the fixture gained an
    // entity there, its colour would be taken for the background and the checks below would lose
    // their meaning.
    const QRgb background = image.pixel(view.Project(0.0, 15.0));
    // A point on each entity: line, arc, circle, polyline, text, multiline text, the block
    // reference's own line.
    const struct {
        const char* entity;
        double x, y;
    } kOnEntities[] = {
        {"LINE", 0.0, -20.0},  {"ARC", -20.0, 18.0},  {"CIRCLE", 26.0, 10.0},   {"LWPOLYLINE", 10.0, -5.0},
        {"TEXT", -37.0, 23.0}, {"MTEXT", 13.0, -6.0}, {"INSERT", -30.0, -12.0},
    };
    for (const auto& point : kOnEntities)
        EXPECT_TRUE(DrawnNear(image, view.Project(point.x, point.y), background)) << point.entity;
    // These points show that the check above can also fail: if the whole view were covered, every
    // entity would seem to be drawn.
    for (const QPointF& empty : {QPointF(0.0, 15.0), QPointF(30.0, -15.0), QPointF(-5.0, -15.0)})
        EXPECT_FALSE(DrawnNear(image, view.Project(empty.x(), empty.y()), background))
            << empty.x() << "," << empty.y();
}

TEST_F(DocumentWindowEndToEnd, ClicksAnswerLinePointsAndOrthoHoldsTheEnd) {
    const QString saved = home.Path("drawn.dxf");
    // Three LINE commands run, but only the first and the last leave a line. The second gets one
    // point before Escape.
    const FxProgramHome::Run run = Play({
        "probe drawings",
        "# Running snaps off, so that the clicks are taken where they fall.",
        "key F3",
        "type LINE",
        "key Return",
        "click 0,0",
        "click 10,5",
        "key Return",
        "# Escape at a prompt ends the command without a line.",
        "type LINE",
        "key Return",
        "click 30,20",
        "key Escape",
        "# Ortho on: the end goes straight across.",
        "key F8",
        "type LINE",
        "key Return",
        "click 0,0",
        "click 10,1",
        "key Return",
        "save " + saved,
        "output " + home.Path("output.txt"),
    });
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const ViewPlace view = ViewOf(run.output);
    ASSERT_TRUE(view.found) << run.output.toStdString();
    const std::vector<Line> lines = LinesOf(saved);
    // The fixture holds three lines: two in the block, one in model space.
    ASSERT_EQ(lines.size(), 5u) << run.output.toStdString();
    // New entities follow the fixture's three in the saved file, so index 3 is the line drawn with
    // ortho off and index 4 the one drawn with it on.
    const Line& free = lines[3];
    // A click falls on a whole pixel, so a picked point can be off by up to one pixel's world
    // length.
    EXPECT_NEAR(free.x1, 0.0, view.pixel);
    EXPECT_NEAR(free.y1, 0.0, view.pixel);
    EXPECT_NEAR(free.x2, 10.0, view.pixel);
    EXPECT_NEAR(free.y2, 5.0, view.pixel);
    const Line& ortho = lines[4];
    EXPECT_NEAR(ortho.x2, 10.0, view.pixel);
    // The click at 10,1 is much further across than up, so ortho keeps the X and drops the Y. The
    // end takes the start's Y itself, which is why this comparison has no tolerance.
    EXPECT_EQ(ortho.y2, ortho.y1);
    const QString text = ReadText(home.Path("output.txt"));
    // One prompt of each kind is due from each of the three commands, the cancelled one included.
    // More are allowed, as a prompt may be repeated.
    EXPECT_GE(text.count("Specify first point"), 3) << text.toStdString();
    EXPECT_GE(text.count("Specify next point"), 3) << text.toStdString();
}

TEST_F(DocumentWindowEndToEnd, SheetTabShowsPaperSpaceAndOpenAddsASecondWindow) {
    // The tab is switched before the first probe, so report 0 describes the sheet. The file answer
    // is given before OPEN, the command that will ask for it.
    const FxProgramHome::Run run = Play({
        "tab 1",
        "probe drawings",
        "grab " + home.Path("sheet.png"),
        "answer file " + home.Path("shed.dxf"),
        "type OPEN",
        "key Return",
        "probe drawings",
        "key Ctrl+Tab",
        "probe drawings",
    });
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const std::string output = run.output.toStdString();
    const ViewPlace sheet = ViewOf(run.output);
    ASSERT_TRUE(sheet.found) << output;
    // The sheet's paper space is shown at its own scale, with the viewport's border.
    EXPECT_LT(sheet.pixel, 0.05) << output;
    const QImage image(home.Path("sheet.png"));
    ASSERT_FALSE(image.isNull());
    const QRgb outside = image.pixel(sheet.x + 2, sheet.y + 2);
    EXPECT_TRUE(DrawnNear(image, sheet.Project(1.0, 4.0), outside)) << "viewport border";
    // Keeps only the text after the first report of house.dxf as inactive, and is empty if there
    // is none. Without the cut, the probe made before OPEN, when house.dxf was still active, would
    // satisfy the last check even if Ctrl+Tab did nothing.
    const QString drawings = run.output.section("probe drawings: drawing 0 active 0 title house.dxf", 1);
    EXPECT_FALSE(drawings.isEmpty()) << output;
    EXPECT_TRUE(drawings.contains("probe drawings: drawing 1 active 1 title shed.dxf\n")) << output;
    EXPECT_TRUE(drawings.contains("probe drawings: drawing 0 active 1 title house.dxf\n")) << output;
}

TEST_F(DocumentWindowEndToEnd, AnEmptySheetShowsItsWholePaperOutlined) {
    // shed.dxf has no layouts of its own: its sheet is the default one, empty, whose paper is
    // its limits (0,0)-(12,9).
    const FxProgramHome::Run run =
        home.Start({"/nologo", "shed.dxf"},
                   home.WithTestEvents(home.Environment(), {"tab 1", "probe drawings",
                                                            "grab " + home.Path("paper.png"), "quit"}));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const std::string output = run.output.toStdString();
    const ViewPlace sheet = ViewOf(run.output);
    ASSERT_TRUE(sheet.found) << output;
    const QImage image(home.Path("paper.png"));
    ASSERT_FALSE(image.isNull());
    const QRect view(sheet.x, sheet.y, sheet.width, sheet.height);
    // World (0, 9) is the paper's top left and (12, 0) its bottom right, because Y is flipped on
    // the way to pixels.
    const QRect paper = QRect(sheet.Project(0.0, 9.0), sheet.Project(12.0, 0.0)).normalized();
    // The whole paper is in the view and fills it one way but for a small margin.
    EXPECT_TRUE(view.contains(paper)) << output;
    // Only the tighter direction can be filled. In a view of 1000 x 600, a 12 x 9 paper at full
    // height is 800 wide, just 80 percent of the width, so either direction may pass.
    EXPECT_TRUE(paper.width() > 0.85 * view.width() || paper.height() > 0.85 * view.height()) << output;
    const QRgb white = qRgb(255, 255, 255);
    // Looks at a cross reaching one pixel each way, enough to absorb rounding in Project. The
    // points passed must lie at least a pixel inside the image, as there is no bounds test here.
    auto whiteNear = [&image, white](const QPoint& point) {
        for (int d = -1; d <= 1; ++d)
            if (image.pixel(point + QPoint(d, 0)) == white || image.pixel(point + QPoint(0, d)) == white)
                return true;
        return false;
    };
    for (const QPointF& edge : {QPointF(0.0, 4.5), QPointF(12.0, 4.5), QPointF(6.0, 0.0), QPointF(6.0, 9.0)})
        EXPECT_TRUE(whiteNear(sheet.Project(edge.x(), edge.y()))) << edge.x() << "," << edge.y();
    // The middle must not be white, which tells an outlined paper from a filled one.
    EXPECT_NE(image.pixel(sheet.Project(6.0, 4.5)), white);
}

TEST_F(DocumentWindowEndToEnd, ScrollBarsPanTheViewInEqualSteps) {
    const QString profile = home.Path(kFxDefaultProfileFile);
    // QFile does not create folders, so the profile's folder has to exist before the file is
    // opened for writing.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(profile).path()));
    QFile file(profile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<settings>
    <group name="preferences_display">
        <setting name="DisplayScrollBars" type="int" value="1"/>
    </group>
</settings>
)");
    // Closing flushes the settings to disk, which must happen before the program starts and reads
    // them.
    file.close();
    // Zoomed in, so that the drawing is wider than the view at any width the palettes leave it.
    const FxProgramHome::Run run = Play({
        "wheel 120 0,0",
        "wheel 120 0,0",
        "probe drawings",
        "scroll h 1000",
        "probe drawings",
        "scroll h 750",
        "probe drawings",
        "scroll h 500",
        "probe drawings",
        "scroll v 0",
        "probe drawings",
    });
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    // The indexes follow the order of the probes in the script, so a probe added in between shifts
    // them all.
    const ViewPlace start = ViewOf(run.output, 0), right = ViewOf(run.output, 1),
                    between = ViewOf(run.output, 2), middle = ViewOf(run.output, 3),
                    top = ViewOf(run.output, 4);
    // Reports are counted in order, so finding the fifth proves that the four before it were found
    // too.
    ASSERT_TRUE(top.found) << run.output.toStdString();
    EXPECT_EQ(start.barsShown, 1);
    // The bar's far end must lie clearly to the right of its middle; otherwise the equal steps
    // below would also hold for a view that never moved.
    EXPECT_GT(right.cornerX, middle.cornerX + 10 * start.pixel);
    // The pan follows the bar's value linearly; the vertical bar's start is the top.
    EXPECT_NEAR(right.cornerX - between.cornerX, between.cornerX - middle.cornerX, 1e-6);
    // Moving the vertical bar must leave the horizontal position alone.
    EXPECT_NEAR(top.cornerX, middle.cornerX, 1e-9);
    EXPECT_GT(top.cornerY, middle.cornerY);
}
