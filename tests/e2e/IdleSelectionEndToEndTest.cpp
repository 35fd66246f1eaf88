// The idle state of the real program on the house drawing: clicks select and show grips, a grip
// dragged stretches its line, a window from empty space selects, the wheel zooms about the cursor,
// Escape clears the selection, and a drawing dropped on the window comes in as a block.
#include "FxProgramHome.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QString kData = QStringLiteral(FX_SOURCE_DIR "/tests/e2e/data/");

// The "selection" probe lines of the run, in order.
QStringList SelectionReports(const QString& output) {
    static const QRegularExpression pattern("probe selection: (selected -?\\d+ grips -?\\d+)");
    QStringList reports;
    for (auto it = pattern.globalMatch(output); it.hasNext();)
        reports << it.next().captured(1);
    return reports;
}

// The entities of a DXF drawing's ENTITIES section as "KIND code=value ...", in file order, for
// the given group codes.
QStringList EntitiesOf(const QString& path, const QStringList& codes) {
    QStringList found;
    for (const FxDxfEntity& entity : FxDxfEntities(path)) {
        QString text = entity.kind;
        for (const auto& group : entity.groups)
            if (codes.contains(group.first))
                text += " " + group.first + "=" +
                        (group.first == "2" ? group.second : QString::number(group.second.toDouble()));
        found << text;
    }
    return found;
}

// The active view at each "drawings" probe of the run: the world point of its top left corner
// and its pixel size.
struct ViewAt {
    double cornerX, cornerY, pixel;
};
std::vector<ViewAt> Views(const QString& output) {
    static const QRegularExpression pattern(
        "probe drawings: view .* corner ([-\\d.e]+),([-\\d.e]+) pixel ([\\d.e-]+) ");
    std::vector<ViewAt> views;
    for (auto it = pattern.globalMatch(output); it.hasNext();) {
        const auto match = it.next();
        views.push_back(
            {match.captured(1).toDouble(), match.captured(2).toDouble(), match.captured(3).toDouble()});
    }
    return views;
}

int CountPixels(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour ? 1 : 0;
    return count;
}

class IdleSelectionEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QFile::copy(kData + "house.dxf", home.Path("house.dxf"))); }
    FxProgramHome::Run Play(const QStringList& events) {
        return home.Start({"/nologo", "house.dxf"}, home.WithTestEvents(home.Environment(), events));
    }
    FxProgramHome home;
};

} // namespace

TEST_F(IdleSelectionEndToEnd, AClickSelectsTheLineAndDraggingItsEndGripStretchesIt) {
    const FxProgramHome::Run run = Play({
        "grab " + home.Path("before.png"),
        "click 0,-20",
        "probe selection",
        "grab " + home.Path("selected.png"),
        "click 40,-20",
        "click 40,10",
        "probe selection",
        "save " + home.Path("stretched.dxf"),
        "quit",
    });
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QStringList reports = SelectionReports(run.output);
    ASSERT_EQ(reports.size(), 2) << run.output.toStdString();
    EXPECT_EQ(reports[0].toStdString(), "selected 1 grips 3");
    EXPECT_EQ(reports[1].toStdString(), "selected 0 grips 0") << "a finished edit drops the selection";
    const QRgb grip = qRgb(0, 0, 255);
    EXPECT_EQ(CountPixels(QImage(home.Path("before.png")), grip), 0);
    EXPECT_GT(CountPixels(QImage(home.Path("selected.png")), grip), 0) << "grips are shown";
    // The end lands on the pixel under the cursor: within a pixel of the point clicked.
    const QStringList entities = EntitiesOf(home.Path("stretched.dxf"), {"10", "20", "11", "21"});
    const QStringList stretched = entities.filter(QRegularExpression("^LINE 10=-40 20=-20 11="));
    ASSERT_EQ(stretched.size(), 1) << entities.join(" | ").toStdString();
    const QRegularExpressionMatch end =
        QRegularExpression("11=([-\\d.e]+) 21=([-\\d.e]+)").match(stretched[0]);
    ASSERT_TRUE(end.hasMatch()) << stretched[0].toStdString();
    EXPECT_NEAR(end.captured(1).toDouble(), 40.0, 0.25);
    EXPECT_NEAR(end.captured(2).toDouble(), 10.0, 0.25);
}

TEST_F(IdleSelectionEndToEnd, AWindowFromEmptySpaceSelectsAndEscapeClearsIt) {
    // The window's corners lie just outside the house's widest line; zooming out a little after
    // the extents keeps them inside the view's edges whatever height the palettes leave it.
    const FxProgramHome::Run run = Play({
        "type ZOOM",
        "key Return",
        "type E",
        "key Return",
        "type ZOOM",
        "key Return",
        "type 0.9x",
        "key Return",
        "click -40.5,-25",
        "click 40.5,-15",
        "probe selection",
        "key Escape",
        "probe selection",
        "output " + home.Path("output.txt"),
        "quit",
    });
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(SelectionReports(run.output).join(", ").toStdString(),
              "selected 1 grips 3, selected 0 grips 0");
    QFile output(home.Path("output.txt"));
    ASSERT_TRUE(output.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(output.readAll()).contains("Cancel"));
}

TEST_F(IdleSelectionEndToEnd, AWheelNotchZoomsAboutTheCursor) {
    const FxProgramHome::Run run = Play({"probe drawings", "wheel 120 10,10", "probe drawings", "quit"});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const std::vector<ViewAt> views = Views(run.output);
    ASSERT_EQ(views.size(), 2u) << run.output.toStdString();
    EXPECT_NEAR(views[1].pixel / views[0].pixel, 0.8, 1e-6);
    // The pixel that showed (10,10) still shows it, within the pixel it was rounded to.
    const double px = std::round((10 - views[0].cornerX) / views[0].pixel);
    const double py = std::round((views[0].cornerY - 10) / views[0].pixel);
    EXPECT_NEAR(views[1].cornerX + px * views[1].pixel, 10, 1.5 * views[0].pixel);
    EXPECT_NEAR(views[1].cornerY - py * views[1].pixel, 10, 1.5 * views[0].pixel);
}

TEST_F(IdleSelectionEndToEnd, ADrawingDroppedOnTheWindowIsInsertedAsABlock) {
    ASSERT_TRUE(QFile::copy(kData + "shed.dxf", home.Path("shed.dxf")));
    const FxProgramHome::Run run = Play({
        "drop " + home.Path("shed.dxf") + " 0,0",
        "type 30,-30",
        "key Return",
        "save " + home.Path("dropped.dxf"),
        "quit",
    });
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_TRUE(
        EntitiesOf(home.Path("dropped.dxf"), {"2", "10", "20"}).contains("INSERT 2=shed 10=30 20=-30"))
        << EntitiesOf(home.Path("dropped.dxf"), {"2", "10", "20"}).join(" | ").toStdString()
        << run.output.toStdString();
}

TEST_F(IdleSelectionEndToEnd, AMiddleDragPansTheView) {
    const FxProgramHome::Run run = Play({
        "probe drawings",
        "press 100,100 px middle",
        "move 130,100 px",
        "move 160,80 px",
        "release 160,80 px middle",
        "probe drawings",
        "quit",
    });
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const std::vector<ViewAt> views = Views(run.output);
    ASSERT_EQ(views.size(), 2u) << run.output.toStdString();
    // The drawing followed the mouse 60 pixels right and 20 up: the view moved the other way.
    EXPECT_NEAR(views[1].pixel, views[0].pixel, 1e-12);
    EXPECT_NEAR(views[1].cornerX - views[0].cornerX, -60 * views[0].pixel, 1e-6);
    EXPECT_NEAR(views[1].cornerY - views[0].cornerY, -20 * views[0].pixel, 1e-6);
}

// A quote in the file's name cannot end the LISP string that loads it and run the rest.
TEST_F(IdleSelectionEndToEnd, ADroppedLispFileIsLoadedWhateverItsName) {
    const QString lisp = home.Path("tools\") (princ \"INJECTED\") (\".lsp");
    QFile file(lisp);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("(princ \"LOADED\")\n");
    file.close();
    const FxProgramHome::Run run = Play({
        "drop " + lisp + " 0,0",
        "output " + home.Path("output.txt"),
        "quit",
    });
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    QFile output(home.Path("output.txt"));
    ASSERT_TRUE(output.open(QIODevice::ReadOnly));
    const QString shown = QString::fromUtf8(output.readAll());
    // The file ran; the text in its name was only echoed with the expression, never evaluated.
    EXPECT_TRUE(shown.contains("\nLOADED")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("\nINJECTED")) << shown.toStdString();
}

// With SNAPMODE on, a click picks the object under the cursor, not at the grid point next to it:
// the circle's edge lies 0.3 units from the nearest point of the 2-unit grid.
TEST_F(IdleSelectionEndToEnd, AClickPicksUnderTheCursorWithGridSnapOn) {
    const FxProgramHome::Run run = home.Start(
        {"/nologo"},
        home.WithTestEvents(home.Environment(),
                            {"type CIRCLE",     "key Return", "type 5,4",   "key Return", "type 3.3",
                             "key Return",      "type ZOOM",  "key Return", "type E",     "key Return",
                             "type SNAPUNIT",   "key Return", "type 2,2",   "key Return", "type SNAPMODE",
                             "key Return",      "type 1",     "key Return", "move 8.3,4", "click 8.3,4",
                             "probe selection", "quit"}));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(SelectionReports(run.output).join(", ").toStdString(), "selected 1 grips 5")
        << run.output.toStdString();
}

// The drawing cursor follows the mouse: after a move, the grab differs from the one before in the
// crosshair's row and column, which cross where the pickbox is.
TEST_F(IdleSelectionEndToEnd, AMoveShowsTheCrosshairs) {
    const FxProgramHome::Run run =
        Play({"grab " + home.Path("before.png"), "move 32,24", "grab " + home.Path("after.png"), "quit"});
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QImage before(home.Path("before.png")), after(home.Path("after.png"));
    ASSERT_EQ(before.size(), after.size());
    ASSERT_FALSE(before.isNull());
    // Changed pixels per row and per column of the upper part (the view, not the status bar).
    std::vector<int> rows(after.height()), columns(after.width());
    for (int y = 0; y < after.height() * 3 / 4; ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y) && after.pixel(x, y) == qRgb(255, 255, 255)) {
                ++rows[y];
                ++columns[x];
            }
    const int row = int(std::max_element(rows.begin(), rows.end()) - rows.begin());
    const int column = int(std::max_element(columns.begin(), columns.end()) - columns.begin());
    EXPECT_GE(rows[row], 15) << "the crosshair's row";
    EXPECT_GE(columns[column], 15) << "the crosshair's column";
    EXPECT_EQ(after.pixel(column + 8, row), qRgb(255, 255, 255));
    EXPECT_EQ(after.pixel(column, row - 8), qRgb(255, 255, 255));
}
