// Ellipses as other programs write them, in the real program: one of a ratio above 1 (whole, and an
// arc) is drawn as the curve its values describe and a click on its outline names it; one whose
// major axis has no length is not drawn, and the open says so once, naming it. All are saved with
// the values they came with.
#include "FxShownDrawing.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// An ellipse of that handle, centre, major axis, ratio and parameters, in DXF groups.
QByteArray Ellipse(const char* handle, double x, double majorX, double majorY, double ratio, double start,
                   double end) {
    return QStringLiteral("0\nELLIPSE\n5\n%1\n8\n0\n100\nAcDbEntity\n100\nAcDbEllipse\n10\n%2\n20\n0\n30\n0\n"
                          "11\n%3\n21\n%4\n31\n0\n40\n%5\n41\n%6\n42\n%7\n")
        .arg(handle)
        .arg(x)
        .arg(majorX)
        .arg(majorY)
        .arg(ratio)
        .arg(start, 0, 'g', 17)
        .arg(end, 0, 'g', 17)
        .toUtf8();
}

// The groups of the ellipse of that handle in a saved drawing, "code value" each.
QStringList SavedEllipse(const QString& path, const QString& handle) {
    for (const FxDxfEntity& entity : FxDxfEntities(path)) {
        QStringList groups;
        bool found = false;
        for (const auto& group : entity.groups) {
            found = found || (group.first == "5" && group.second == handle);
            groups << group.first + " " + group.second;
        }
        if (entity.kind == "ELLIPSE" && found)
            return groups;
    }
    return {};
}

} // namespace

TEST(EllipseValuesEndToEnd, ARatioAboveOneIsDrawnAndPickedAndNoShapeIsSaidOnce) {
    const FxProgramHome home;
    QFile drawing(home.Path("ellipses.dxf"));
    ASSERT_TRUE(drawing.open(QIODevice::WriteOnly));
    const double turn = 6.283185307179586;
    drawing.write("0\nSECTION\n2\nENTITIES\n" + Ellipse("A1", 0, 20, 0, 0.5, 0, turn) +
                  Ellipse("A2", 100, -20, -20, 2.0, 0, turn) + Ellipse("A3", 200, 12, 0, 3.5, 0.5, 2.0) +
                  Ellipse("A4", 300, 0, 0, 0.5, 0, turn) + "0\nENDSEC\n0\nEOF\n");
    drawing.close();

    // Points on the outlines the values describe: of the ratio-2 ellipse its minor vector's end
    // (centre + major axis), of the arc of ratio 3.5 the point at parameter 1.
    QStringList events = FxTypedEntries({"ZOOM", "W", "-60,-80", "360,80"});
    for (const char* at : {"80,-20", "140,-40", "206.4836,35.341"})
        events << QStringLiteral("click %1").arg(at) << "probe palette"
               << "key Escape";
    events << FxTypedEntries({"REGEN"}) << "output " + home.Path("lines.txt")
           << "save " + home.Path("saved.dxf") << "quit";
    const FxProgramHome::Run run =
        home.Start({"/nologo", "ellipses.dxf"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();

    QStringList named;
    for (const QString& line : FxReports(run.output, "palette"))
        if (line.startsWith("filter "))
            named << line.mid(int(strlen("filter ")));
    EXPECT_EQ(named, QStringList({"Ellipse (1)", "Ellipse (1)", "Ellipse (1)"})) << run.output.toStdString();

    QFile lines(home.Path("lines.txt"));
    ASSERT_TRUE(lines.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(lines.readAll());
    const QString said =
        "ellipses.dxf: an entity is not drawn, as its values make no shape (ELLIPSE A4: a major "
        "axis of zero length); it is kept and saved as it is.";
    EXPECT_EQ(text.count(said), 1) << text.toStdString();

    for (const auto& kept :
         {std::make_pair("A2", "40 2"), std::make_pair("A3", "40 3.5"), std::make_pair("A4", "11 0")}) {
        const QStringList groups = SavedEllipse(home.Path("saved.dxf"), kept.first);
        EXPECT_FALSE(
            groups.filter(QRegularExpression(QStringLiteral("^%1(\\.0*)?$").arg(kept.second))).isEmpty())
            << kept.first << ": " << groups.join(" | ").toStdString();
    }
}
