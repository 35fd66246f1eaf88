// The real program drawing polylines with PLINE: three clicks and Close make a closed polyline
// in the saved drawing; Escape during a second PLINE leaves no polyline of it.
#include "FxProgramHome.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

struct Polyline {
    int flags = 0;
    QStringList vertices;
};

// The LWPOLYLINE entities of a DXF drawing with their flags (70) and vertices ("x,y").
QList<Polyline> PolylinesOf(const QString& path) {
    QFile file(path);
    QList<Polyline> found;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return found;
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd())
        lines << in.readLine().trimmed();
    for (int i = 0; i + 1 < lines.size(); i += 2) {
        if (lines[i] != "0" || lines[i + 1] != "LWPOLYLINE")
            continue;
        Polyline polyline;
        QString x;
        for (int j = i + 2; j + 1 < lines.size() && lines[j] != "0"; j += 2) {
            if (lines[j] == "70")
                polyline.flags = lines[j + 1].toInt();
            else if (lines[j] == "10")
                x = QString::number(qRound(lines[j + 1].toDouble()));
            else if (lines[j] == "20")
                polyline.vertices << x + "," + QString::number(qRound(lines[j + 1].toDouble()));
        }
        found << polyline;
    }
    return found;
}

} // namespace

TEST(PlineEndToEnd, ThreeClicksAndCloseMakeAClosedPolylineEscapeLeavesNone) {
    const FxProgramHome home;
    const QStringList events = {
        "type PLINE",
        "key Return",
        "click 1,1",
        "click 8,1",
        "click 8,6",
        "type C",
        "key Return",
        "type PLINE",
        "key Return",
        "click 2,2",
        "click 5,5",
        "key Escape",
        "output " + home.Path("output.txt"),
        "save " + home.Path("pline.dxf"),
        "close",
    };
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QList<Polyline> polylines = PolylinesOf(home.Path("pline.dxf"));
    ASSERT_EQ(polylines.size(), 1) << run.output.toStdString();
    EXPECT_EQ(polylines[0].flags & 1, 1) << "closed";
    EXPECT_EQ(polylines[0].vertices.join(' ').toStdString(), "1,1 8,1 8,6");

    // Each prompt starts a line of its own in the command window.
    QFile output(home.Path("output.txt"));
    ASSERT_TRUE(output.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(output.readAll()).split('\n');
    const int starts = lines.filter(QRegularExpression("^Specify start point:")).size();
    const int nexts = lines.filter(QRegularExpression("^Specify next point or \\[(Close/)?Undo\\]:")).size();
    EXPECT_EQ(starts, 2) << lines.join('\n').toStdString();
    EXPECT_EQ(nexts, 5) << lines.join('\n').toStdString();
}
