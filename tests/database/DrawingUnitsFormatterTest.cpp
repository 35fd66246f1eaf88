// A drawing's units formatter follows the drawing's unit settings, its angle base and direction,
// its last point and its current UCS.

#include "CFxUnitsFormatter.h"
#include "DatabaseVariablesFixture.h"

#include <cmath>

namespace {
const int kRTNORM = 5100;
const int kRTERROR = -5001;
const double kPi = 3.14159265358979323846;

class DrawingUnitsFormatterTest : public DatabaseVariablesTest {
protected:
    CFxUnitsFormatter& formatter() { return *db->GetUnitsFormatter(); }

    std::string Real(double value) {
        CFxString text;
        EXPECT_EQ(formatter().RealToString(text, value), kRTNORM);
        return text.toQString().toStdString();
    }
    std::string Angle(double angle) {
        CFxString text;
        EXPECT_EQ(formatter().AngleToString(text, angle), kRTNORM);
        return text.toQString().toStdString();
    }
};
} // namespace

// Each LUNITS and AUNITS with its precision, as a call that leaves them open writes and reads them.
TEST_F(DrawingUnitsFormatterTest, FollowsTheDrawingsUnits) {
    const std::tuple<int, int, const char*> linear[] = {
        {1, 2, "1.55E+01"}, {2, 3, "15.500"}, {3, 1, "1'-3.5\""}, {4, 2, "1'-3 1/2\""}, {5, 1, "15 1/2"}};
    for (const auto& [units, precision, text] : linear) {
        SCOPED_TRACE(text);
        db->setLUNITS(units);
        db->setLUPREC(precision);
        EXPECT_EQ(Real(15.5), text);
        double value = 0.0;
        EXPECT_EQ(formatter().StringToReal(value, CFxString(QString(text)), false, units == 3 || units == 4),
                  kRTNORM);
        EXPECT_DOUBLE_EQ(value, 15.5);
    }

    const std::tuple<int, int, const char*> angular[] = {
        {0, 1, "30.0"}, {1, 2, "30d0'"}, {2, 0, "33g"}, {3, 3, "0.524r"}, {4, 0, "N 60d E"}};
    for (const auto& [units, precision, text] : angular) {
        SCOPED_TRACE(text);
        db->setAUNITS(units);
        db->setAUPREC(precision);
        EXPECT_EQ(Angle(kPi / 6), text);
        double angle = 0.0;
        EXPECT_EQ(formatter().StringToOrient(angle, CFxString(QString(text)), units), kRTNORM);
        EXPECT_NEAR(angle, kPi / 6, units == 2 || units == 3 ? 1e-2 : 1e-9);
    }
}

// Directions are shown and typed from ANGBASE in the sense of ANGDIR; bearings stay absolute and
// measures are taken as they are.
TEST_F(DrawingUnitsFormatterTest, DirectionsFollowAngleBaseAndDirection) {
    db->setANGBASE(kPi / 2);
    EXPECT_EQ(Angle(kPi), "90");
    double angle = 0.0;
    EXPECT_EQ(formatter().StringToOrient(angle, CFxString(u"45")), kRTNORM);
    EXPECT_NEAR(angle, 3 * kPi / 4, 1e-12);
    EXPECT_EQ(formatter().StringToAngle(angle, CFxString(u"45"), -1, nullptr, true), kRTNORM);
    EXPECT_NEAR(angle, kPi / 4, 1e-12);
    EXPECT_EQ(formatter().StringToOrient(angle, CFxString(u"N 45d E")), kRTNORM);
    EXPECT_NEAR(angle, kPi / 4, 1e-12);

    db->setANGDIR(true);
    EXPECT_EQ(Angle(kPi / 4), "45");
    EXPECT_EQ(formatter().StringToOrient(angle, CFxString(u"45")), kRTNORM);
    EXPECT_NEAR(angle, kPi / 4, 1e-12);
    EXPECT_EQ(formatter().StringToOrient(angle, CFxString(u"135")), kRTNORM);
    EXPECT_NEAR(angle, 7 * kPi / 4, 1e-12);
}

// A relative point without a base starts from LASTPOINT; its angle is read in AUNITS first.
TEST_F(DrawingUnitsFormatterTest, RelativePointsStartFromTheLastPoint) {
    db->setLASTPOINT(OdGePoint3d(1, 2, 4));
    OdGePoint3d point;
    EXPECT_EQ(formatter().StringToPoint(point, CFxString(u"@3<90")), kRTNORM);
    EXPECT_TRUE(point.isEqualTo(OdGePoint3d(1, 5, 4)));
    EXPECT_EQ(formatter().StringToPoint(point, CFxString(u"@1,1,1")), kRTNORM);
    EXPECT_EQ(point, OdGePoint3d(2, 3, 5));

    db->setAUNITS(2);
    EXPECT_EQ(formatter().StringToPoint(point, CFxString(u"@3<100")), kRTNORM); // grads
    EXPECT_TRUE(point.isEqualTo(OdGePoint3d(1, 5, 4)));
    EXPECT_EQ(formatter().StringToPoint(point, CFxString(u"@3<180d")), kRTNORM); // any other form
    EXPECT_TRUE(point.isEqualTo(OdGePoint3d(-2, 2, 4)));
}

// A UCS moved to (10, 0, 0) and turned by a quarter: points convert both ways, typed UCS points
// land in world, and relative offsets turn with the axes but ignore the origin.
TEST_F(DrawingUnitsFormatterTest, ConvertsThroughTheCurrentUcs) {
    db->setUCSORG(OdGePoint3d(10, 0, 0));
    db->setUCSXDIR(OdGeVector3d(0, 1, 0));
    db->setUCSYDIR(OdGeVector3d(-1, 0, 0));
    OdGePoint3d point;
    EXPECT_EQ(formatter().PointFromUCS(point, OdGePoint3d(1, 2, 3)), kRTNORM);
    EXPECT_TRUE(point.isEqualTo(OdGePoint3d(8, 1, 3)));
    EXPECT_EQ(formatter().PointToUCS(point, point), kRTNORM);
    EXPECT_TRUE(point.isEqualTo(OdGePoint3d(1, 2, 3)));

    const int fromUcs = CFxUnitsFormatter::kPointFromUCS;
    EXPECT_EQ(formatter().StringToPoint(point, CFxString(u"1,2,3"), fromUcs), kRTNORM);
    EXPECT_TRUE(point.isEqualTo(OdGePoint3d(8, 1, 3)));
    const OdGePoint3d base(1, 1, 1);
    EXPECT_EQ(formatter().StringToPoint(point, CFxString(u"@2,0"), fromUcs, &base), kRTNORM);
    EXPECT_TRUE(point.isEqualTo(OdGePoint3d(1, 3, 1)));

    // Axes that span no plane convert nothing.
    db->setUCSYDIR(OdGeVector3d(0, 2, 0));
    point = base;
    EXPECT_EQ(formatter().PointToUCS(point, OdGePoint3d(1, 2, 3)), kRTERROR);
    EXPECT_EQ(formatter().StringToPoint(point, CFxString(u"1,2"), fromUcs), kRTERROR);
    EXPECT_EQ(point, base);
}
