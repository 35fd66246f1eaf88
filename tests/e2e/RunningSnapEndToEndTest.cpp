// Starts the real program offscreen and draws a line from a point typed to a point picked with a
// running object snap on, the pointer resting somewhere on the object snapped to: a perpendicular
// or tangent snap gives the point that the typed modifier of the same kind gives, wherever on the
// object the pointer rests within the aperture, and no snap where the pointer is off the object.
#include "FxProgramHome.h"

#include <QFile>
#include <QPointF>
#include <cmath>
#include <gtest/gtest.h>

namespace {

struct SnapCase {
    const char* name;
    const char* object;   // the command line that draws what is snapped to
    const char* osmode;   // the running snaps
    const char* modifier; // typed before the pick, or empty
    const char* pointer;  // where the pointer rests and clicks
    double x, y;          // where the line drawn from 8,6 must end
    double tolerance;     // a snap point is exact; the raw pointer is as near as a pixel
};

// A circle about 3,4 of radius 1.5 seen from 8,6: the tangent point on the side of the pointer.
const double kTangentX = 3 + 1.5 * std::cos(std::atan2(2.0, 5.0) + std::acos(1.5 / std::sqrt(29.0)));
const double kTangentY = 4 + 1.5 * std::sin(std::atan2(2.0, 5.0) + std::acos(1.5 / std::sqrt(29.0)));

const SnapCase kCases[] = {
    {"PerpendicularToALineFarFromTheFoot", "LINE 2,1 2,8\n\n", "128", "", "2,2.5", 2, 6, 1e-6},
    {"TypedPerpendicularGivesTheSame", "LINE 2,1 2,8\n\n", "0", "per", "2,2.5", 2, 6, 1e-6},
    {"PerpendicularToAPolylineSegment", "PLINE 1,1 11,1 11,8\n\n", "128", "", "2,1", 8, 1, 1e-6},
    {"TangentToACircleOnItsFarSide", "CIRCLE 3,4 1.5\n", "256", "", "1.7,4.75", kTangentX, kTangentY, 1e-6},
    {"TypedTangentGivesTheSame", "CIRCLE 3,4 1.5\n", "0", "tan", "1.7,4.75", kTangentX, kTangentY, 1e-6},
    {"NoSnapWithThePointerOffTheObject", "LINE 2,1 2,8\n\n", "128", "", "4,2.5", 4, 2.5, 0.05},
};

class RunningSnapEndToEnd : public ::testing::TestWithParam<SnapCase> {};

// The end of the last LINE of a DXF drawing; (NaN, NaN) when there is none.
QPointF LastLineEnd(const QString& path) {
    QPointF end(NAN, NAN);
    for (const FxDxfEntity& entity : FxDxfEntities(path)) {
        if (entity.kind != "LINE")
            continue;
        for (const auto& group : entity.groups) {
            if (group.first == "11")
                end.setX(group.second.toDouble());
            else if (group.first == "21")
                end.setY(group.second.toDouble());
        }
    }
    return end;
}

TEST_P(RunningSnapEndToEnd, TheLineEndsAtTheSnapPoint) {
    const SnapCase& row = GetParam();
    FxProgramHome home;
    QFile script(home.Path("make.scr"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("%1_SAVEAS\n%2\n_QUIT\n").arg(row.object, home.Path("plan.dxf")).toUtf8());
    script.close();
    ASSERT_TRUE(home.Start({"-nologo", "/b", "make.scr"}, home.Environment()).finished);

    QStringList events = {"type OSMODE", "key Return", QString("type ") + row.osmode,
                          "key Return",  "type LINE",  "key Return",
                          "type 8,6",    "key Return"};
    if (*row.modifier)
        events << QString("type ") + row.modifier << "key Return";
    // The pointer comes to rest on the object, then clicks where it rests.
    events << QString("move ") + row.pointer << QString("click ") + row.pointer << "key Escape"
           << "save " + home.Path("drawn.dxf") << "quit";
    const FxProgramHome::Run run =
        home.Start({"-nologo", home.Path("plan.dxf")}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QPointF end = LastLineEnd(home.Path("drawn.dxf"));
    EXPECT_NEAR(end.x(), row.x, row.tolerance) << run.output.toStdString();
    EXPECT_NEAR(end.y(), row.y, row.tolerance) << run.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Snaps, RunningSnapEndToEnd, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SnapCase>& info) { return info.param.name; });

} // namespace
