// The units formatter's linear and angle forms, both ways, its parsing of numbers and points, the
// refusal of bad texts, and the angle and snap helpers of the kernel utilities. The drawing's own
// settings are tested with a drawing in the database tests.

#include "CFxString.h"
#include "CFxUnitsFormatter.h"
#include "CFxUtils.h"

#include <QString>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {
// The status codes are spelled out as numbers, so a change of either value in the kernel makes
// these tests fail.
const int kRTNORM = 5100;
const int kRTERROR = -5001;
const double kPi = 3.14159265358979323846;

std::string Utf8(const CFxString& text) {
    return text.toQString().toStdString();
}
} // namespace

TEST(CFxUnitsFormatterTest, RealToString) {
    // Mode 1 is scientific, 2 decimal, 3 feet with decimal inches, 4 feet with fractional inches
    // and 5 plain fractions. A suppress value of 8 drops trailing zeros in the decimal form, so
    // 5.25 at eight places stays "5.25".
    struct Case {
        double value;
        int mode, precision, suppress;
        const char* expected;
    };
    // Rounding comes before the split into feet and inches: 11.999 at two places is 12.00, which
    // must print as one foot and 0.00 inches, not as 12.00 inches. The sign is also decided after
    // rounding, so -0.00001 at four places prints without a minus.
    const Case cases[] = {
        {5.0, 2, 1, -1, "5.0"},
        {5.25, 2, 8, 8, "5.25"},
        {5.0, 2, 8, 8, "5"},
        {-0.00001, 2, 4, -1, "0.0000"},
        {0.0005, 1, 4, -1, "5.0000E-04"},
        {1234.5, 2, 12, -1, "1234.50000000"}, // at most 8 decimals
        {2.5, 2, -1, -1, "2.5000"},           // without a drawing: 4 decimals
        {2.5, -1, 2, -1, "2.50"},             // without a drawing: decimal
        {11.999, 3, 2, -1, "1'-0.00\""},      // inches that round up to a foot carry over
        {-0.001, 4, 2, -1, "0\""},            // a length that rounds to zero has no sign
    };
    CFxUnitsFormatter formatter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        CFxString text;
        EXPECT_EQ(formatter.RealToString(text, c.value, c.mode, c.precision, c.suppress), kRTNORM);
        EXPECT_EQ(Utf8(text), c.expected);
    }
    // Infinity, an unknown mode and an oversized length are refused, and the output string keeps
    // its former text.
    CFxString untouched(u"keep");
    EXPECT_EQ(formatter.RealToString(untouched, std::numeric_limits<double>::infinity(), 2, 2, -1), kRTERROR);
    EXPECT_EQ(formatter.RealToString(untouched, 1.0, 9, 2, -1), kRTERROR);
    EXPECT_EQ(formatter.RealToString(untouched, 1e15, 4, 8, -1), kRTERROR); // too large for eighths
    EXPECT_EQ(untouched.toQString(), QString("keep"));
}

// Every linear form is written and read back to the same length (counted in inches for feet).
TEST(CFxUnitsFormatterTest, LinearUnitsBothWays) {
    struct Case {
        double value;
        int mode, precision;
        const char* text;
    };
    // In modes 4 and 5 the precision is a power of two for the denominator: 3 means eighths and 8
    // means 1/256. Fractions are reduced, so 15.5 is one foot, 3 inches and 4/8, written 1/2. A
    // minus sign covers the whole length, and lengths under a foot have no feet part.
    const Case cases[] = {
        {15.5, 1, 4, "1.5500E+01"}, {15.5, 2, 2, "15.50"},        {15.5, 3, 2, "1'-3.50\""},
        {15.5, 4, 3, "1'-3 1/2\""}, {-15.5, 4, 3, "-1'-3 1/2\""}, {12.0, 4, 4, "1'-0\""},
        {0.25, 4, 4, "1/4\""},      {15.5, 5, 2, "15 1/2"},       {0.75, 5, 2, "3/4"},
        {3.5, 3, 1, "3.5\""},       {40.0, 5, 0, "40"},           {1.0 / 256, 5, 8, "1/256"},
    };
    CFxUnitsFormatter formatter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CFxString text;
        EXPECT_EQ(formatter.RealToString(text, c.value, c.mode, c.precision), kRTNORM);
        EXPECT_EQ(Utf8(text), c.text);
        double value = 0.0;
        // False as the third argument admits fractions and true as the fourth admits feet marks;
        // both are needed to read back each form in the table.
        EXPECT_EQ(formatter.StringToReal(value, text, false, true), kRTNORM);
        EXPECT_DOUBLE_EQ(value, c.value);
    }
}

TEST(CFxUnitsFormatterTest, ParsesNumbersInEveryLinearForm) {
    struct Case {
        const char16_t* text;
        double value;
    };
    // A hyphen after the first number joins parts instead of subtracting: 1'3-1/2" is 12 + 3 + 0.5
    // = 15.5. The inch mark may be missing, feet may have decimals (1.5' is 18), and blanks around
    // the text are ignored.
    const Case cases[] = {
        {u" -1.5e2 ", -150.0}, {u"1'", 12.0},   {u"1'3", 15.0},  {u"1'3-1/2\"", 15.5},
        {u"-2'", -24.0},       {u"3-1/2", 3.5}, {u"1.5'", 18.0}, {u"+.5", 0.5},
    };
    CFxUnitsFormatter formatter;
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(CFxString(c.text)));
        double value = 0.0;
        EXPECT_EQ(formatter.StringToReal(value, CFxString(c.text), false, true), kRTNORM);
        EXPECT_DOUBLE_EQ(value, c.value);
    }

    // Bad texts, and forms the caller did not allow, leave the value alone.
    double value = 7.0;
    for (const char16_t* bad : {u"", u"abc", u"1 2", u"1.5x", u"inf", u"nan", u"1'2'", u"1/0", u"3-", u"'",
                                u"1'-x", u"\"", u"1'-", u"--1", u"1e", u"-1'-3\"x"}) {
        SCOPED_TRACE(Utf8(CFxString(bad)));
        EXPECT_EQ(formatter.StringToReal(value, CFxString(bad), false, true), kRTERROR);
    }
    // Both texts parse in the table above; here they fail only because of the flags. Without feet
    // allowed 1' is refused, and with the third argument true 3-1/2 is refused.
    EXPECT_EQ(formatter.StringToReal(value, CFxString(u"1'"), false, false), kRTERROR);
    EXPECT_EQ(formatter.StringToReal(value, CFxString(u"3-1/2"), true, true), kRTERROR);
    EXPECT_EQ(value, 7.0);

    int whole = 3;
    EXPECT_EQ(formatter.StringToInt(whole, CFxString(u" -42 ")), kRTNORM);
    EXPECT_EQ(whole, -42);
    // 99999999999 does not fit in a 32-bit int and has to be refused rather than wrapped; a
    // decimal point or exponent is refused too.
    for (const char16_t* bad : {u"", u"4.2", u"1e3", u"99999999999", u"x"})
        EXPECT_EQ(formatter.StringToInt(whole, CFxString(bad)), kRTERROR);
    EXPECT_EQ(whole, -42);

    // ReadDouble is lenient, unlike StringToReal: it takes the leading number, ignores what
    // follows and reports success. Text without a number also succeeds and overwrites the value
    // with 0.
    EXPECT_EQ(formatter.ReadDouble(value, CFxString(u" 12.5abc")), kRTNORM);
    EXPECT_EQ(value, 12.5);
    EXPECT_EQ(formatter.ReadDouble(value, CFxString(u"abc")), kRTNORM);
    EXPECT_EQ(value, 0.0);
}

TEST(CFxUnitsFormatterTest, ParsesColors) {
    const CFxUnitsFormatter formatter;
    // Indexes run from 0 to 256, where ByBlock is 0 and ByLayer is 256. Names match in any letter
    // case, with blanks around them ignored.
    const struct {
        const char16_t* text;
        int index;
    } accepted[] = {{u"0", 0},       {u" 256 ", 256}, {u"42", 42},    {u"ByLayer", 256},
                    {u"BYBLOCK", 0}, {u"red", 1},     {u"Yellow", 2}, {u" white ", 7}};
    for (const auto& row : accepted) {
        // Starts at -1, which is no accepted index, so a call that reports success without writing
        // is noticed.
        int index = -1;
        EXPECT_EQ(formatter.StringToColor(index, CFxString(row.text)), kRTNORM) << Utf8(CFxString(row.text));
        EXPECT_EQ(index, row.index) << Utf8(CFxString(row.text));
    }
    int index = 9;
    for (const char16_t* bad : {u"", u"-1", u"257", u"1.5", u"purple", u"red2"})
        EXPECT_EQ(formatter.StringToColor(index, CFxString(bad)), kRTERROR) << Utf8(CFxString(bad));
    EXPECT_EQ(index, 9);
}

// Every angle form is written and read back; without a drawing ANGBASE is 0, counter-clockwise.
TEST(CFxUnitsFormatterTest, AngleUnitsBothWays) {
    // 45d30'15" as radians: 45 + 0.5 + 0.0041667 = 45.5041667 degrees, times pi / 180.
    const double dms = (45.0 + 30.0 / 60.0 + 15.0 / 3600.0) * kPi / 180.0;
    // Units 0 are degrees, 1 degrees with minutes and seconds, 2 grads, 3 radians and 4 bearings.
    // The measure flag marks a turn, which keeps its sign, as opposed to a direction.
    struct Case {
        double angle;
        int units, precision;
        bool measure;
        const char* text;
        bool bearing;
    };
    // A bearing starts at north or south and turns toward east or west: 135 degrees is 45 west of
    // north, and 225 is 45 west of south. Exactly 90 degrees is written as "N" alone.
    const Case cases[] = {
        {kPi / 4, 0, 0, false, "45", false},         {dms, 1, 4, false, "45d30'15\"", false},
        {kPi / 4, 2, 1, false, "50.0g", false},      {1.25, 3, 2, false, "1.25r", false},
        {kPi / 4, 4, 0, false, "N 45d E", true},     {3 * kPi / 4, 4, 2, false, "N 45d0' W", true},
        {5 * kPi / 4, 4, 0, false, "S 45d W", true}, {kPi / 2, 4, 0, false, "N", true},
        {-kPi / 4, 0, 0, false, "315", false}, // a direction within one turn
        {-kPi / 4, 0, 0, true, "-45", false},  // a measure keeps its sign
    };
    CFxUnitsFormatter formatter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CFxString text;
        EXPECT_EQ(formatter.AngleToString(text, c.angle, c.units, c.precision, -1, c.measure), kRTNORM);
        EXPECT_EQ(Utf8(text), c.text);
        double angle = 0.0;
        // Starts as the opposite of the expected flag, so the call must write it for the check to
        // pass.
        bool bearing = !c.bearing;
        EXPECT_EQ(formatter.StringToAngle(angle, text, c.units, &bearing, c.measure), kRTNORM);
        // Directions come back within one turn, so -pi/4 is expected as 7 * pi/4, while a measure
        // returns unchanged.
        EXPECT_NEAR(angle, c.measure ? c.angle : std::fmod(c.angle + 2 * kPi, 2 * kPi), 1e-9);
        EXPECT_EQ(bearing, c.bearing);
    }
    CFxString text;
    // Just below a full turn, the angle rounds to 360.00 at two places and then has to wrap to
    // zero.
    EXPECT_EQ(formatter.AngleToString(text, 2 * kPi - 1e-9, 0, 2), kRTNORM);
    EXPECT_EQ(Utf8(text), "0.00"); // not "360.00"
}

TEST(CFxUnitsFormatterTest, AngleTextsFollowTheirUnits) {
    struct Case {
        const char16_t* text;
        int units;
        double degrees; // NAN: refused
    };
    // Units of -1 accept the suffix the text brings, while fixed units refuse a foreign one, such
    // as 45g in degrees. A bearing converts to a counter-clockwise angle from east: N 45d30' E is
    // 90 - 45.5 = 44.5. More than 90 degrees in a bearing is refused, and so is the unknown unit
    // 7.
    const Case cases[] = {
        {u"50", 2, 45.0},         {u"0.5", 3, 0.5 * 180.0 / kPi},
        {u"45d", -1, 45.0},       {u"50g", -1, 45.0},
        {u"n 45d30' e", 4, 44.5}, {u"S", -1, 270.0},
        {u"-90", 0, 270.0},       {u"45g", 0, NAN},
        {u"1r", 1, NAN},          {u"45d", 2, NAN},
        {u"N 95d E", 4, NAN},     {u"N 45d E", 0, NAN},
        {u"", -1, NAN},           {u"45x", -1, NAN},
        {u"45", 7, NAN},
    };
    CFxUnitsFormatter formatter;
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(CFxString(c.text)));
        double angle = -1.0;
        const int status = formatter.StringToOrient(angle, CFxString(c.text), c.units);
        // NAN compares unequal even to itself, so the refused rows have to be picked out with
        // isnan.
        if (std::isnan(c.degrees)) {
            EXPECT_EQ(status, kRTERROR);
            EXPECT_EQ(angle, -1.0);
        } else {
            EXPECT_EQ(status, kRTNORM);
            EXPECT_NEAR(angle, c.degrees * kPi / 180.0, 1e-12);
        }
    }
}

TEST(CFxUnitsFormatterTest, ParsesPoints) {
    CFxUnitsFormatter formatter;
    OdGePoint3d point;
    // A missing third coordinate gives z = 0.
    EXPECT_EQ(formatter.StringToPoint(point, CFxString(u"1,2")), kRTNORM);
    EXPECT_EQ(point, OdGePoint3d(1, 2, 0));
    EXPECT_EQ(formatter.StringToPoint(point, CFxString(u" 1.5, -2 ,3 ")), kRTNORM);
    EXPECT_EQ(point, OdGePoint3d(1.5, -2, 3));
    EXPECT_EQ(formatter.StringToPoint(point, CFxString(u"1',6\"")), kRTNORM);
    EXPECT_EQ(point, OdGePoint3d(12, 6, 0));
    // Distance and angle, then z: 2<90,5 lies 2 along y at height 5. The comparison uses a
    // tolerance because the cosine of 90 degrees does not come out as exactly 0.
    EXPECT_EQ(formatter.StringToPoint(point, CFxString(u"2<90,5")), kRTNORM);
    EXPECT_TRUE(point.isEqualTo(OdGePoint3d(0, 2, 5)));
    const OdGePoint3d base(10, 20, 30);
    // The @ sign adds the offset to the base point, and without a z of its own the result keeps
    // the base height: 10 + 1, 20 + 2, 30. A bare @ is the base point itself.
    EXPECT_EQ(formatter.StringToPoint(point, CFxString(u"@1,2"), 0, &base), kRTNORM);
    EXPECT_EQ(point, OdGePoint3d(11, 22, 30));
    EXPECT_EQ(formatter.StringToPoint(point, CFxString(u"@3<180"), 0, &base), kRTNORM);
    EXPECT_TRUE(point.isEqualTo(OdGePoint3d(7, 20, 30)));
    EXPECT_EQ(formatter.StringToPoint(point, CFxString(u"@"), 0, &base), kRTNORM);
    EXPECT_EQ(point, base);
    // Set to a known point that differs from the base, so the loop can tell that refused texts do
    // not touch the output.
    point = OdGePoint3d(11, 22, 30);
    for (const char16_t* bad :
         {u"1", u"1,2,3,4", u"1,,2", u"a,b", u"", u"3<", u"<90", u"@<90", u"1,2<3", u"3<90,1,2", u"3<x"}) {
        SCOPED_TRACE(Utf8(CFxString(bad)));
        EXPECT_EQ(formatter.StringToPoint(point, CFxString(bad), 0, &base), kRTERROR);
        EXPECT_EQ(point, OdGePoint3d(11, 22, 30));
    }
    // The UCS needs a drawing.
    EXPECT_EQ(formatter.StringToPoint(point, CFxString(u"1,2"), CFxUnitsFormatter::kPointFromUCS), kRTERROR);
    EXPECT_EQ(formatter.PointToUCS(point, base), kRTERROR);
    EXPECT_EQ(point, OdGePoint3d(11, 22, 30));
}

TEST(CFxUnitsFormatterTest, PointsAndIntegersToString) {
    CFxUnitsFormatter formatter;
    CFxString text;
    // The last three arguments are linear mode, precision and separator. The flag before them
    // selects the polar form.
    EXPECT_EQ(formatter.PointToString(text, OdGePoint3d(1, 2.5, -3), false, 2, 2, u','), kRTNORM);
    EXPECT_EQ(text.toQString(), QString("1.00,2.50,-3.00"));
    EXPECT_EQ(formatter.PointToString(text, OdGePoint2d(1, 2), false, 2, 1, u';'), kRTNORM);
    EXPECT_EQ(text.toQString(), QString("1.0;2.0"));
    EXPECT_EQ(formatter.PointToString(text, OdGePoint2d(12, 18), false, 4, 0, u' '), kRTNORM);
    EXPECT_EQ(text.toQString(), QString("1'-0\" 1'-6\""));
    // The polar distance and angle are taken in the xy plane, so (0, 3, 1) gives 3.0<90, and z
    // follows after the separator.
    EXPECT_EQ(formatter.PointToString(text, OdGePoint3d(0, 3, 1), true, 2, 1, u','), kRTNORM);
    EXPECT_EQ(text.toQString(), QString("3.0<90,1.0"));
    EXPECT_EQ(formatter.PointToString(text, OdGePoint2d(0, 3), true, 2, 1, u','), kRTNORM);
    EXPECT_EQ(text.toQString(), QString("3.0<90"));
    EXPECT_EQ(formatter.IntToString(text, -42), kRTNORM);
    EXPECT_EQ(text.toQString(), QString("-42"));
}

TEST(CFxUtilsTest, SnapModesAndAngles) {
    // Modes 1 to 15 map to single bits, as in mode 6 giving 1 << 5 = 32. Numbers outside that
    // range give 0, meaning no snap.
    const std::pair<int, int> osmode[] = {{0, 0},     {1, 1},      {3, 4},  {6, 32},
                                          {12, 2048}, {15, 16384}, {16, 0}, {-1, 0}};
    for (const auto& [mode, bit] : osmode)
        EXPECT_EQ(CFxUtils::ConvertToOSMODE(mode), bit) << mode;

    const std::tuple<double, int, double> angles[] = {
        {45, 0, kPi / 4}, {45, 1, kPi / 4}, {50, 2, kPi / 4}, {1, 3, 1}, {90, 4, kPi / 2}};
    for (const auto& [value, units, radians] : angles) {
        // ConvertAngle works in place and the table is const, hence the copy. 50 grads are 50 * pi
        // / 200 = pi / 4, and unit 4 takes its input as degrees.
        double angle = value;
        EXPECT_EQ(CFxUtils::ConvertAngle(angle, units), kRTNORM);
        EXPECT_DOUBLE_EQ(angle, radians);
    }
    double angle = 45;
    EXPECT_EQ(CFxUtils::ConvertAngle(angle, 5), kRTERROR);
    angle = NAN;
    EXPECT_EQ(CFxUtils::ConvertAngle(angle, 0), kRTERROR);

    // The third angle is subtracted from the first, and the flag reverses the direction: pi/2 -
    // pi/4 is pi/4, reversed -pi/4, which wraps to 7 * pi/4. Results start at 0 and stay below a
    // full turn, so 2 * pi gives exactly 0.
    EXPECT_DOUBLE_EQ(CFxUtils::getRemAngleOf(kPi / 2, false, kPi / 4), kPi / 4);
    EXPECT_DOUBLE_EQ(CFxUtils::getRemAngleOf(kPi / 2, true, kPi / 4), 7 * kPi / 4);
    EXPECT_DOUBLE_EQ(CFxUtils::getRemAngleOf(-kPi / 2, false, 0), 3 * kPi / 2);
    EXPECT_EQ(CFxUtils::getRemAngleOf(2 * kPi, false, 0), 0.0);
}
