// Starts the real program offscreen on a drawing of three lines and two circles, selects
// everything through the test aid, reads the Properties palette's class filter and rows, and types
// a new radius for the two circles.
#include "FxProgramHome.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Puts the entities before the end of the ENTITIES section of a DXF file.
bool AddEntities(const QString& path, const QString& entities) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    const QRegularExpression sectionEnd(QStringLiteral("(ENTITIES\\n(?:.*\\n)*?)( *0\\nENDSEC\\n)"));
    const QRegularExpressionMatch match = sectionEnd.match(text);
    if (!match.hasMatch())
        return false;
    text.insert(match.capturedStart(2), entities);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    return file.write(text.toUtf8()) > 0;
}

} // namespace

TEST(PropertiesPaletteEndToEnd, TheClassFilterListsTheSelectedClasses) {
    FxProgramHome home;
    QFile script(home.Path("make.scr"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("LINE 0,0 10,0\n\nLINE 0,5 10,5\n\nLINE 0,9 10,9\n\n_SAVEAS\n%1\n_QUIT\n")
                     .arg(home.Path("plan.dxf"))
                     .toUtf8());
    script.close();
    ASSERT_TRUE(home.Start({"-nologo", "/b", "make.scr"}, home.Environment()).finished);
    ASSERT_TRUE(
        AddEntities(home.Path("plan.dxf"), QStringLiteral("0\nCIRCLE\n8\n0\n10\n20\n20\n0\n30\n0\n40\n2\n"
                                                          "0\nCIRCLE\n8\n0\n10\n30\n20\n0\n30\n0\n40\n3\n")));

    const QStringList events = {"probe properties", "quit"};
    const FxProgramHome::Run run =
        home.Start({"-nologo", home.Path("plan.dxf")}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const std::string output = run.output.toStdString();
    for (const char* line :
         {"probe properties: All (5)\n", "probe properties: Line (3)\n", "probe properties: Circle (2)\n"})
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;

    // The rows of all five, then 7.5 typed into the circles' radius: both circles take it, the
    // lines keep their geometry.
    const size_t picked = output.find("probe properties: picked Circle (2)\n");
    ASSERT_NE(picked, std::string::npos) << output;
    const std::string before = output.substr(0, picked), after = output.substr(picked);
    EXPECT_NE(before.find("probe properties: row General/Layer: 0\n"), std::string::npos) << output;
    EXPECT_NE(after.find("probe properties: row Geometry/Radius: 7.5000\n"), std::string::npos) << output;
    const size_t lines = after.find("probe properties: picked Line (3)\n");
    ASSERT_NE(lines, std::string::npos) << output;
    for (const char* row : {"row Geometry/Start X: 0.0000\n", "row Geometry/End X: 10.0000\n",
                            "row Geometry/Length: 10.0000\n"})
        EXPECT_NE(after.find(row, lines), std::string::npos) << row << "\n" << output;
}

namespace {

// The radius of the first circle of a DXF drawing's ENTITIES section; empty when there is none.
QString RadiusOf(const QString& path) {
    for (const FxDxfEntity& entity : FxDxfEntities(path))
        if (entity.kind == "CIRCLE")
            for (const auto& group : entity.groups)
                if (group.first == "40")
                    return QString::number(group.second.toDouble());
    return QString();
}

} // namespace

// Escape in the Radius field abandons what was typed: the field shows the radius again, the circle
// keeps it, the selection stays and no undo step is added. Return applies a typed radius.
TEST(PropertiesPaletteEndToEnd, EscapeInAFieldAbandonsTheEditAndReturnAppliesIt) {
    FxProgramHome home;
    QFile script(home.Path("make.scr"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(
        QStringLiteral("CIRCLE 0,0 25\nZOOM E\n_SAVEAS\n%1\n_QUIT\n").arg(home.Path("plan.dxf")).toUtf8());
    script.close();
    ASSERT_TRUE(home.Start({"-nologo", "/b", "make.scr"}, home.Environment()).finished);

    const QStringList events = {"click 25,0",
                                "wait palette row 25.0000",
                                "field Radius",
                                "type 99",
                                "key Escape",
                                "probe palette",
                                "save " + home.Path("escaped.dxf"),
                                "field Radius",
                                "key Ctrl+A",
                                "type 40",
                                "key Return",
                                "probe palette",
                                "save " + home.Path("applied.dxf"),
                                "key Escape",
                                "type U",
                                "key Return",
                                "save " + home.Path("undone.dxf"),
                                "output " + home.Path("output.txt"),
                                "quit"};
    const FxProgramHome::Run run =
        home.Start({"-nologo", home.Path("plan.dxf")}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const std::string output = run.output.toStdString();
    const size_t escaped = output.find("TARVEKQT: probe palette: filter Circle (1)\n");
    ASSERT_NE(escaped, std::string::npos) << "the selection stays after Escape\n" << output;
    const size_t radius = output.find("probe palette: row Geometry/Radius: ", escaped);
    ASSERT_NE(radius, std::string::npos) << output;
    EXPECT_EQ(output.substr(radius, output.find('\n', radius) - radius),
              "probe palette: row Geometry/Radius: 25.0000");
    EXPECT_NE(output.find("probe palette: row Geometry/Radius: 40.0000\n", radius), std::string::npos)
        << output;
    EXPECT_EQ(RadiusOf(home.Path("escaped.dxf")), "25") << output;
    EXPECT_EQ(RadiusOf(home.Path("applied.dxf")), "40") << output;
    // The one undo step is the applied edit, named by what it changed: undoing it gives back the
    // radius the circle had.
    EXPECT_EQ(RadiusOf(home.Path("undone.dxf")), "25") << output;
    QFile shown(home.Path("output.txt"));
    ASSERT_TRUE(shown.open(QIODevice::ReadOnly));
    const QString history = QString::fromUtf8(shown.readAll());
    EXPECT_TRUE(history.contains("Command: U\nUndo Radius\n")) << history.toStdString();
}

namespace {

// The points of a DXF entity's groups of those codes, as "x,y", in file order.
QStringList PointsOf(const FxDxfEntity& entity, const QString& xCode, const QString& yCode) {
    QStringList points;
    QString x;
    for (const auto& group : entity.groups) {
        if (group.first == xCode)
            x = QString::number(group.second.toDouble());
        else if (group.first == yCode && !x.isEmpty())
            points << x + "," + QString::number(group.second.toDouble());
    }
    return points;
}

} // namespace

// A person chooses an item in a chooser of the palette, then types its X and its Y, each with
// Enter: each edit rebuilds the panel, and every chooser stays on its item, so that both values go
// to the item chosen (a polyline's vertex, a spline's control point), and a chooser of read-only
// items (the spline's fit points) keeps its item through an edit of another value. The rows fit
// the palette: no value reaches past its right edge.
TEST(PropertiesPaletteEndToEnd, ChoosersStayOnTheirItemThroughEdits) {
    FxProgramHome home;
    QFile script(home.Path("make.scr"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("PLINE 0,0 10,0 10,15 0,15\n\n_SAVEAS\n%1\n_QUIT\n")
                     .arg(home.Path("plan.dxf"))
                     .toUtf8());
    script.close();
    ASSERT_TRUE(home.Start({"-nologo", "/b", "make.scr"}, home.Environment()).finished);
    ASSERT_TRUE(AddEntities(home.Path("plan.dxf"),
                            QStringLiteral("0\nSPLINE\n8\n0\n70\n8\n71\n3\n72\n8\n73\n4\n74\n3\n"
                                           "40\n0\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n40\n1\n"
                                           "10\n2\n20\n2\n30\n0\n10\n4\n20\n7\n30\n0\n"
                                           "10\n6\n20\n2\n30\n0\n10\n8\n20\n7\n30\n0\n"
                                           "11\n2\n21\n2\n31\n0\n11\n5\n21\n4.5\n31\n0\n"
                                           "11\n8\n21\n7\n31\n0\n")));

    // Each Enter rebuilds the panel; the wait is for the rebuilt field, which shows the value in
    // the drawing's units.
    const QStringList events = {"click 10,7.5",
                                "wait palette row Geometry/Vertex: 1",
                                "field Vertex=3",
                                "field Vertex X",
                                "key Ctrl+A",
                                "type 12",
                                "key Return",
                                "wait palette row Geometry/Vertex X: 12.0000",
                                "probe palette",
                                "field Vertex Y",
                                "key Ctrl+A",
                                "type 16",
                                "key Return",
                                "wait palette row Geometry/Vertex Y: 16.0000",
                                "probe palette",
                                "key Escape",
                                "click 2,2",
                                "wait palette row Control points/Control point: 1",
                                "field Fit point=2",
                                "field Linetype scale",
                                "key Ctrl+A",
                                "type 2",
                                "key Return",
                                "wait palette row General/Linetype scale: 2.0000",
                                "probe palette",
                                "field Control point=3",
                                "field Control point X",
                                "key Ctrl+A",
                                "type 7",
                                "key Return",
                                "wait palette row Control points/Control point X: 7.0000",
                                "probe palette",
                                "field Control point Y",
                                "key Ctrl+A",
                                "type 1",
                                "key Return",
                                "wait palette row Control points/Control point Y: 1.0000",
                                "save " + home.Path("edited.dxf"),
                                "quit"};
    const FxProgramHome::Run run =
        home.Start({"-nologo", home.Path("plan.dxf")}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QString output = run.output;
    EXPECT_FALSE(output.contains("no properties")) << output.toStdString();
    EXPECT_FALSE(output.contains("past edge")) << output.toStdString();
    const QStringList probes = output.split("TARVEKQT: probe palette: filter ");
    ASSERT_EQ(probes.size(), 5) << output.toStdString();
    for (int i : {1, 2})
        EXPECT_TRUE(probes[i].contains("row Geometry/Vertex: 3\n")) << i << "\n" << output.toStdString();
    EXPECT_TRUE(probes[1].contains("row Geometry/Vertex Y: 15.0000\n")) << output.toStdString();
    // The fit points are shown only; an edit of another value keeps their chooser on its point.
    EXPECT_TRUE(probes[3].contains("row Fit points/Fit point: 2\n")) << output.toStdString();
    EXPECT_TRUE(probes[3].contains("row Fit points/Fit point X: 5.0000\n")) << output.toStdString();
    EXPECT_TRUE(probes[4].contains("row Control points/Control point: 3\n")) << output.toStdString();
    EXPECT_TRUE(probes[4].contains("row Control points/Control point Y: 2.0000\n")) << output.toStdString();

    QStringList polyline, control;
    for (const FxDxfEntity& entity : FxDxfEntities(home.Path("edited.dxf"))) {
        if (entity.kind == "LWPOLYLINE")
            polyline = PointsOf(entity, "10", "20");
        else if (entity.kind == "SPLINE")
            control = PointsOf(entity, "10", "20");
    }
    EXPECT_EQ(polyline, (QStringList{"0,0", "10,0", "12,16", "0,15"})) << output.toStdString();
    EXPECT_EQ(control, (QStringList{"2,2", "4,7", "7,1", "8,7"})) << output.toStdString();
}
