// The real program on a drawing another program wrote with one entity of each common kind, each
// in a cell of its own (every-kind.dxf, made with ezdxf): a click on each entity picks it and the
// Properties palette shows its kind and general properties, a window round the drawing finds every
// entity, and a point changed through its group list is saved with its groups where they were.
#include "FxProgramHome.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QString kDrawing = QStringLiteral(FX_SOURCE_DIR "/tests/e2e/data/every-kind.dxf");

// A point on the entity of each cell, in the cell (100 units square, six to a row going right
// and down from (0, 0)), and the kind the palette names it by.
struct CellPick {
    double x, y;
    const char* kind;
};
const CellPick kPicks[] = {
    {50, 50, "Line"},
    {85, 50, "Circle"},
    {50, 85, "Arc"},
    {90, 50, "Ellipse"},
    {90, 50, "Polyline"},
    {30, 50, "2D Polyline"},
    {20, 47, "Text"},
    {20, 75, "MText"},
    {50, 50, "Block Reference"},
    {70, 50, "Block Reference"},
    {50, 50, "Spline"},
    {35, 85, "Spline"},
    {50, 50, "Point"},
    {50, 40, "Hatch"},
    {20, 20, "Hatch"},
    {50, 30, "Hatch"},
    {50, 50, "Solid"},
    {50, 15, "3D Face"},
    {50, 50, "Trace"},
    {30, 70, "Dimension"},
    {30, 70, "Dimension"},
    {70, 80, "Leader"},
    {30, 50, "Multiline"},
};

QString WorldPoint(int cell, double x, double y) {
    return QStringLiteral("%1,%2").arg((cell % 6) * 100.0 + x).arg(-(cell / 6) * 100.0 + y);
}

// What each "probe" of that name reported, one list of lines per probe, in order.
QList<QStringList> ProbeReports(const QString& output, const QString& probe) {
    QList<QStringList> reports;
    const QString prefix = "probe " + probe + ": ";
    bool inside = false;
    for (const QString& line : output.split('\n')) {
        const int at = line.indexOf(prefix);
        if (at < 0) {
            inside = false;
            continue;
        }
        const QString text = line.mid(at + prefix.size());
        if (text.startsWith("filter ") || !inside)
            reports.append(QStringList());
        inside = true;
        reports.last() << text;
    }
    return reports;
}

} // namespace

TEST(EveryKindEndToEnd, EachEntityIsPickedAndShownAndAWindowFindsThemAll) {
    FxProgramHome home;
    ASSERT_TRUE(QFile::copy(kDrawing, home.Path("every.dxf")));
    QStringList events = FxTypedEntries({"ZOOM", "E", "ZOOM", "0.9x"});
    for (int cell = 0; cell < int(std::size(kPicks)); ++cell)
        events << "click " + WorldPoint(cell, kPicks[cell].x, kPicks[cell].y) << "probe palette"
               << "key Escape";
    // A window from beyond the frame's top left corner to beyond its bottom right one.
    events << "click -20,120"
           << "click 620,-320"
           << "probe selection"
           << "quit";
    const FxProgramHome::Run run =
        home.Start({"/nologo", "every.dxf"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();

    const QList<QStringList> palettes = ProbeReports(run.output, "palette");
    ASSERT_EQ(palettes.size(), int(std::size(kPicks))) << run.output.toStdString();
    for (int cell = 0; cell < palettes.size(); ++cell) {
        const QStringList& shown = palettes[cell];
        EXPECT_EQ(shown.value(0), QStringLiteral("filter %1 (1)").arg(kPicks[cell].kind))
            << "cell " << cell << ": " << shown.join(" | ").toStdString();
        for (const char* row : {"/Layer: 0", "/Color: ", "/Linetype: ", "/Lineweight: "})
            EXPECT_FALSE(shown.filter(row).isEmpty())
                << "cell " << cell << " " << row << ": " << shown.join(" | ").toStdString();
    }
    EXPECT_TRUE(run.output.contains("probe selection: selected 24 ")) << run.output.toStdString();
}

// A point read from the file, given a line weight through its group list, is saved with its
// groups in the order they came, the line weight among the entity's own, and still lists both of
// its subclass markers.
TEST(EveryKindEndToEnd, APointChangedThroughItsGroupListKeepsItsGroupOrder) {
    FxProgramHome home;
    ASSERT_TRUE(QFile::copy(kDrawing, home.Path("every.dxf")));
    const QString pick = "(setq p (ssname (ssget \"X\" '((0 . \"POINT\"))) 0))";
    const QString change = "(entmod (list (assoc -1 (entget p)) '(370 . 50)))";
    const QString read = "(entget p)";
    QStringList events = FxTypedEntries({pick, change, read});
    events << "click 50,-150"
           << "probe palette"
           << "output " + home.Path("output.txt") << "save " + home.Path("saved.dxf") << "quit";
    const FxProgramHome::Run run =
        home.Start({"/nologo", "every.dxf"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();

    QStringList point;
    for (const FxDxfEntity& entity : FxDxfEntities(home.Path("saved.dxf")))
        if (entity.kind == "POINT")
            for (const auto& group : entity.groups)
                if (group.first != "5" && group.first != "330")
                    point << group.first + " " +
                                 (group.first.toInt() >= 10 && group.first.toInt() <= 39
                                      ? QString::number(group.second.toDouble())
                                      : group.second);
    EXPECT_EQ(point.join(" | ").toStdString(),
              "100 AcDbEntity | 8 0 | 370 50 | 100 AcDbPoint | 10 50 | 20 -150 | 30 0");

    QFile output(home.Path("output.txt"));
    ASSERT_TRUE(output.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(output.readAll());
    const int at = text.lastIndexOf(read);
    ASSERT_GE(at, 0) << text.toStdString();
    const QString listed = text.mid(at + read.size());
    for (const char* group : {"(100 . \"AcDbEntity\")", "(100 . \"AcDbPoint\")", "(370 . 50)"})
        EXPECT_TRUE(listed.contains(group)) << group << " in " << listed.toStdString();

    const QList<QStringList> palettes = ProbeReports(run.output, "palette");
    ASSERT_EQ(palettes.size(), 1) << run.output.toStdString();
    EXPECT_EQ(palettes[0].value(0), "filter Point (1)");
    EXPECT_FALSE(palettes[0].filter(QRegularExpression("Lineweight: .*0\\.50")).isEmpty())
        << palettes[0].join(" | ").toStdString();
}
