// Starts the real program offscreen and draws a line from a point typed to a point picked with a
// running object snap on, the pointer resting somewhere on the object snapped to: a perpendicular
// or tangent snap gives the point that the typed modifier of the same kind gives, wherever on the
// object the pointer rests within the aperture, and no snap where the pointer is off the object.
// Then the same on the curves of a drawing another program wrote: ellipses, an elliptical arc, an
// ellipse in a block, a circle in a block stretched into an ellipse, a spline, a polyline's half
// circle and hatches, running and typed.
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

namespace {

// A drawing another program wrote, as its groups (code, value, code, value ...): an ellipse about
// (44, 3) twice as wide as high, an arc of another about (44, 30) from the parameters 0.3 to 4, a
// block of an ellipse inserted at (70, 3) turned a quarter, a cubic spline level at its top
// (45, -25.5), a polyline of a line, a half circle about (50, 55) and a line back, and a filled
// square hatch from (70, 30) to (78, 36); a block of a circle of radius 2 inserted at (100, 3)
// twice as wide as high, which makes it an ellipse, and a hatch of lines 45 degrees steep a unit
// apart from (100, 30) to (108, 36).
const QStringList kCurvesDxf = {
    "0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "8", "0", "2", "E", "70", "0", "10", "0", "20", "0", "30",
    "0", "0", "ELLIPSE", "8", "0", "100", "AcDbEntity", "100", "AcDbEllipse", "10", "0", "20", "0", "30", "0",
    "11", "4", "21", "0", "31", "0", "40", "0.5", "41", "0", "42", "6.283185307179586", "0", "ENDBLK", "8",
    "0", "0", "BLOCK", "8", "0", "2", "C", "70", "0", "10", "0", "20", "0", "30", "0", "0", "CIRCLE", "8",
    "0", "10", "0", "20", "0", "30", "0", "40", "2", "0", "ENDBLK", "8", "0", "0", "ENDSEC", "0", "SECTION",
    "2", "ENTITIES",
    // The stretched circle and the hatch of lines.
    "0", "INSERT", "8", "0", "2", "C", "10", "100", "20", "3", "30", "0", "41", "2", "42", "1", "43", "1",
    "0", "HATCH", "8", "0", "100", "AcDbEntity", "100", "AcDbHatch", "10", "0", "20", "0", "30", "0", "210",
    "0", "220", "0", "230", "1", "2", "ANSI31", "70", "0", "71", "0", "91", "1", "92", "2", "72", "0", "73",
    "1", "93", "4", "10", "100", "20", "30", "10", "108", "20", "30", "10", "108", "20", "36", "10", "100",
    "20", "36", "97", "0", "75", "0", "76", "1", "52", "0", "41", "1", "77", "0", "78", "1", "53", "45", "43",
    "0", "44", "0", "45", "-0.7071067811865476", "46", "0.7071067811865476", "79", "0", "98", "0",
    // The ellipse, and the arc of one.
    "0", "ELLIPSE", "8", "0", "100", "AcDbEntity", "100", "AcDbEllipse", "10", "44", "20", "3", "30", "0",
    "11", "4", "21", "0", "31", "0", "40", "0.5", "41", "0", "42", "6.283185307179586", "0", "ELLIPSE", "8",
    "0", "100", "AcDbEntity", "100", "AcDbEllipse", "10", "44", "20", "30", "30", "0", "11", "4", "21", "0",
    "31", "0", "40", "0.5", "41", "0.3", "42", "4.0",
    // The block inserted turned.
    "0", "INSERT", "8", "0", "2", "E", "10", "70", "20", "3", "30", "0", "50", "90",
    // The spline.
    "0", "SPLINE", "8", "0", "100", "AcDbEntity", "100", "AcDbSpline", "70", "8", "71", "3", "72", "8", "73",
    "4", "40", "0", "40", "0", "40", "0", "40", "0", "40", "1", "40", "1", "40", "1", "40", "1", "10", "40",
    "20", "-30", "30", "0", "10", "43", "20", "-24", "30", "0", "10", "47", "20", "-24", "30", "0", "10",
    "50", "20", "-30", "30", "0",
    // The polyline with a half circle.
    "0", "LWPOLYLINE", "8", "0", "100", "AcDbEntity", "100", "AcDbPolyline", "90", "4", "70", "0", "10", "40",
    "20", "50", "10", "50", "20", "50", "42", "1", "10", "50", "20", "60", "10", "40", "20", "60",
    // The hatch.
    "0", "HATCH", "8", "0", "100", "AcDbEntity", "100", "AcDbHatch", "10", "0", "20", "0", "30", "0", "210",
    "0", "220", "0", "230", "1", "2", "SOLID", "70", "1", "71", "0", "91", "1", "92", "2", "72", "0", "73",
    "1", "93", "4", "10", "70", "20", "30", "10", "78", "20", "30", "10", "78", "20", "36", "10", "70", "20",
    "36", "97", "0", "75", "0", "76", "1", "98", "0", "0", "ENDSEC", "0", "EOF"};

struct CurveSnapCase {
    const char* name;
    const char* osmode; // the running snaps
    const char* osoptions;
    const char* modifier; // typed before the pick, or empty
    QPointF from;         // where the line starts
    QPointF pointer;      // where the pointer rests and clicks
    QPointF want;         // where the line must end
    double tolerance;     // a snap point is exact; the raw pointer is as near as a pixel
};

// Points of the ellipse about (44, 3) and of the one in the block at (70, 3), turned a quarter.
QPointF OnEllipse(double t) {
    return QPointF(44 + 4 * std::cos(t), 3 + 2 * std::sin(t));
}
QPointF OnInsertedEllipse(double t) {
    return QPointF(70 - 2 * std::sin(t), 3 + 4 * std::cos(t));
}
// The stretched circle is the ellipse about (44, 3) moved to (100, 3).
QPointF OnStretchedCircle(double t) {
    return OnEllipse(t) + QPointF(56, 0);
}
// A tangent point from (38, 9): in the frame where the ellipse is the unit circle that point is
// (-1.5, 3).
const double kTangentParam = std::atan2(3.0, -1.5) + std::acos(1 / std::hypot(1.5, 3.0));
const double kPi = 3.14159265358979323846;

const CurveSnapCase kCurveCases[] = {
    {"EllipseCentreRunning", "4", "3", "", {38, 9}, OnEllipse(2.0), {44, 3}, 1e-6},
    {"EllipseCentreTyped", "0", "3", "cen", {38, 9}, OnEllipse(2.0), {44, 3}, 1e-6},
    {"EllipseQuadrantTyped", "0", "3", "qua", {38, 9}, OnEllipse(1.5), {44, 5}, 1e-6},
    {"EllipseTangentRunning", "256", "3", "", {38, 9}, OnEllipse(2.9), OnEllipse(kTangentParam), 1e-6},
    {"EllipseTangentTyped", "0", "3", "tan", {38, 9}, OnEllipse(2.9), OnEllipse(kTangentParam), 1e-6},
    {"EllipsePerpendicularRunning", "128", "3", "", {30, 3}, OnEllipse(2.8), {40, 3}, 1e-6},
    {"EllipticalArcEndTyped",
     "0",
     "3",
     "end",
     {38, 9},
     {44 + 4 * std::cos(0.5), 30 + 2 * std::sin(0.5)},
     {44 + 4 * std::cos(0.3), 30 + 2 * std::sin(0.3)},
     1e-6},
    {"InsertedEllipseCentreRunning", "4", "3", "", {60, 12}, OnInsertedEllipse(1.0), {70, 3}, 1e-6},
    {"InsertedEllipseQuadrantTyped", "0", "3", "qua", {60, 12}, OnInsertedEllipse(0.1), {70, 7}, 1e-6},
    {"SplinePerpendicularRunning", "128", "3", "", {45, -20}, {43.5, -25.7}, {45, -25.5}, 1e-6},
    {"SplineTangentTyped", "0", "3", "tan", {30, -25.5}, {44.2, -25.55}, {45, -25.5}, 1e-6},
    // The pointer on the half circle near its top: the foot on the half circle, not the nearer
    // one on the top line, on which the pointer does not rest.
    {"PolylineTypedPerpendicularTakesTheArcUnderThePointer",
     "0",
     "3",
     "per",
     {46, 58},
     {50 + 5 * std::cos(70 * kPi / 180), 55 + 5 * std::sin(70 * kPi / 180)},
     {54, 52},
     1e-6},
    {"StretchedCircleCentreRunning", "4", "3", "", {94, 9}, OnStretchedCircle(2.0), {100, 3}, 1e-6},
    {"StretchedCircleQuadrantRunning", "16", "3", "", {94, 9}, OnStretchedCircle(1.5), {100, 5}, 1e-6},
    {"StretchedCircleCentreTyped", "0", "3", "cen", {94, 9}, OnStretchedCircle(2.0), {100, 3}, 1e-6},
    {"StretchedCircleQuadrantTyped", "0", "3", "qua", {94, 9}, OnStretchedCircle(3.0), {96, 3}, 1e-6},
    {"StretchedCirclePerpendicularTyped", "0", "3", "per", {90, 3}, OnStretchedCircle(2.8), {96, 3}, 1e-6},
    {"StretchedCircleTangentTyped",
     "0",
     "3",
     "tan",
     {94, 9},
     OnStretchedCircle(2.9),
     OnStretchedCircle(kTangentParam),
     1e-6},
    {"HatchCornerWhenAskedFor", "1", "0", "", {60, 40}, {77.9, 35.9}, {78, 36}, 1e-6},
    // The pointer on a pattern line a fiftieth of a unit above the bottom edge: the foot on the
    // edge, where the pattern line's lies far up the hatch.
    {"PatternHatchPerpendicularOnItsBoundary", "128", "0", "", {103, 40}, {103.56, 30.02}, {103, 30}, 1e-6},
    {"PatternHatchCornerWhenAskedFor", "1", "0", "", {96, 40}, {107.97, 35.97}, {108, 36}, 1e-6},
    {"HatchPassedByAsByDefault", "1", "3", "", {60, 40}, {77.9, 35.9}, {77.9, 35.9}, 0.05},
};

class CurveSnapEndToEnd : public ::testing::TestWithParam<CurveSnapCase> {};

TEST_P(CurveSnapEndToEnd, TheLineEndsAtTheSnapPoint) {
    const CurveSnapCase& row = GetParam();
    FxProgramHome home;
    QFile drawing(home.Path("curves.dxf"));
    ASSERT_TRUE(drawing.open(QIODevice::WriteOnly));
    drawing.write((kCurvesDxf.join('\n') + '\n').toUtf8());
    drawing.close();
    // A window a few units round the pointer: the aperture then reaches about a tenth of a unit.
    auto point = [](const QPointF& p) {
        return QStringLiteral("%1,%2").arg(p.x(), 0, 'g', 17).arg(p.y(), 0, 'g', 17);
    };
    QStringList events =
        FxTypedEntries({"ZOOM", "W", point(row.pointer - QPointF(6, 6)), point(row.pointer + QPointF(6, 6)),
                        "OSOPTIONS", row.osoptions, "OSMODE", row.osmode, "LINE", point(row.from)});
    if (*row.modifier)
        events << QString("type ") + row.modifier << "key Return";
    events << "move " + point(row.pointer) << "click " + point(row.pointer) << "key Escape"
           << "save " + home.Path("drawn.dxf") << "quit";
    const FxProgramHome::Run run =
        home.Start({"-nologo", home.Path("curves.dxf")}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QPointF end = LastLineEnd(home.Path("drawn.dxf"));
    EXPECT_NEAR(end.x(), row.want.x(), row.tolerance) << run.output.toStdString();
    EXPECT_NEAR(end.y(), row.want.y(), row.tolerance) << run.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Snaps, CurveSnapEndToEnd, ::testing::ValuesIn(kCurveCases),
                         [](const ::testing::TestParamInfo<CurveSnapCase>& info) { return info.param.name; });

} // namespace
