// The real program opening drawings of deeply nested blocks (10^7 and 10^8 lines). The drawing opens
// and shows, zooms and picks while the program keeps answering; what is too deep to draw is left
// undrawn with one line naming the drawing, and memory stays within a fixed bound.
#include "FxNestedBlocksDxf.h"
#include "FxProgramHome.h"

#include <QFile>
#include <QImage>
#include <QPoint>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The peaks the "memory" probe reported, in kB, in order.
std::vector<long> MemoryPeaks(const QString& output) {
    std::vector<long> peaks;
    const QRegularExpression pattern(QStringLiteral("probe memory: memory (\\d+)"));
    for (auto it = pattern.globalMatch(output); it.hasNext();)
        peaks.push_back(it.next().captured(1).toLong());
    return peaks;
}

// How many pixels differ between two grabs of the same size.
int DifferingPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

// The drawing view of a grab taken before the drawing opened: the black pixels reached from the
// middle of the window, which the view fills.
std::vector<bool> ViewMask(const QImage& empty) {
    const int w = empty.width(), h = empty.height();
    std::vector<bool> inView(size_t(w) * h, false);
    std::vector<QPoint> todo = {QPoint(w / 2, h / 2)};
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        if (p.x() < 0 || p.y() < 0 || p.x() >= w || p.y() >= h || inView[size_t(p.y()) * w + p.x()] ||
            empty.pixel(p) != qRgb(0, 0, 0))
            continue;
        inView[size_t(p.y()) * w + p.x()] = true;
        for (const QPoint& step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
            todo.push_back(p + step);
    }
    return inView;
}

// The pixels of the view that show the drawing's lines (white on black).
int DrawnPixels(const QImage& image, const std::vector<bool>& inView) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += inView[size_t(y) * image.width() + x] && image.pixel(x, y) == qRgb(255, 255, 255);
    return count;
}

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Writes the drawing of that many nested levels into the home; its name, empty when it could not
// be written.
QString WriteNested(const FxProgramHome& home, int levels) {
    const QString name = QStringLiteral("nested%1.dxf").arg(levels);
    QFile file(home.Path(name));
    return file.open(QIODevice::WriteOnly) && file.write(FxNestedBlocksDxf(levels)) > 0 ? name : QString();
}

} // namespace

// Seven and eight levels (ten and a hundred million lines) open from an empty start and show;
// Escape and ZOOM answer, and the run ends well within the time a drawing expanded in full would
// take.
TEST(NestedBlocksEndToEnd, DeepNestingOpensShowsZoomsAndPicks) {
    for (int levels : {7, 8}) {
        SCOPED_TRACE(levels);
        const FxProgramHome home;
        const QString name = WriteNested(home, levels);
        ASSERT_FALSE(name.isEmpty());
        const QStringList events = QStringList{
            "probe memory",
            "grab " + home.Path("empty.png"),
            "answer file " + home.Path(name),
            "type OPEN",
            "key Return",
            // Escape as the drawing opens and shows is answered, and leaves it shown.
            "key Escape",
            "wait idle idle 1",
            "grab " + home.Path("shown.png"),
            "type ZOOM",
            "key Return",
            "type 4x",
            "key Return",
            "grab " + home.Path("zoomed.png"),
            "probe memory",
            "output " + home.Path("output.txt"),
            "quit",
        };
        const FxProgramHome::Run run =
            home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events), 30000);
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        const std::string output = run.output.toStdString();

        const QImage empty(home.Path("empty.png")), shown(home.Path("shown.png")),
            zoomed(home.Path("zoomed.png"));
        ASSERT_FALSE(shown.isNull()) << output;
        ASSERT_EQ(empty.size(), shown.size());
        const std::vector<bool> inView = ViewMask(empty);
        EXPECT_GT(DrawnPixels(shown, inView), 1000) << "the drawing shows";
        EXPECT_GT(DrawnPixels(zoomed, inView), 1000) << "the zoomed drawing shows";
        EXPECT_GT(DifferingPixels(shown, zoomed), 2000) << "the zoom shows";

        // Eight levels seen whole are past the budget: one line names the drawing and says what
        // was left undrawn, however often it was painted since.
        const QString text = ReadText(home.Path("output.txt"));
        EXPECT_EQ(text.count(name + ": too many nested block references to draw"), levels == 8 ? 1 : 0)
            << text.toStdString();

        const std::vector<long> peaks = MemoryPeaks(run.output);
        ASSERT_EQ(peaks.size(), 2u) << output;
        EXPECT_LT(peaks[1] - peaks[0], 300 * 1024) << "kB more at the peak than at the empty start";
    }
}

// With the pointer over the drawing, ZOOM answers while it asks for a point with running object
// snaps, and a click on one of the nested lines at the idle prompt selects the insert.
TEST(NestedBlocksEndToEnd, ThePointerOverDeepNestingSnapsAndAClickSelectsTheInsert) {
    for (int levels : {7, 8}) {
        SCOPED_TRACE(levels);
        const FxProgramHome home;
        const QString name = WriteNested(home, levels);
        ASSERT_FALSE(name.isEmpty());
        // The middle of the line of the fifth insert at every level, well inside the drawing.
        double size[2] = {1.0, 1.0}, at[2] = {0.5, 0.5};
        for (int level = 1; level <= levels; ++level) {
            const int axis = level % 2;
            const double step = size[axis] * 1.25;
            at[axis] += 5 * step;
            size[axis] += 9 * step;
        }
        const QString line = QStringLiteral("%1,%2").arg(at[0], 0, 'f', 4).arg(at[1], 0, 'f', 4);
        const QString aside = QStringLiteral("%1,%2").arg(at[0] + 20, 0, 'f', 4).arg(at[1], 0, 'f', 4);
        const QStringList events = {
            "answer file " + home.Path(name),
            "type OPEN",
            "key Return",
            "wait idle idle 1",
            "move " + line,
            "type ZOOM",
            "key Return",
            "move " + aside,
            "type E",
            "key Return",
            "click " + line,
            "wait idle idle 1",
            "probe selection",
            "grab " + home.Path("selected.png"),
            "quit",
        };
        const FxProgramHome::Run run =
            home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events), 60000);
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains("probe selection: selected 1 grips 1")) << run.output.toStdString();
        const QImage selected(home.Path("selected.png"));
        int grip = 0;
        for (int y = 0; y < selected.height(); ++y)
            for (int x = 0; x < selected.width(); ++x)
                grip += selected.pixel(x, y) == qRgb(0, 0, 255);
        EXPECT_GT(grip, 0) << "the insert's grip shows";
    }
}
