// The units formatter's decimal and scientific forms, its parsing of numbers and points, and its
// use of the drawing's units when a call leaves them open.

#include "CFxString.h"
#include "CFxUnitsFormatter.h"

#include <QString>
#include <gtest/gtest.h>
#include <limits>

namespace {
const int kRTNORM = 5100;
const int kRTERROR = -5001;
} // namespace

TEST(CFxUnitsFormatterTest, RealToString) {
    struct Case {
        double value;
        int mode, precision, suppress;
        const char* expected;
    };
    const Case cases[] = {
        {5.0, 2, 1, -1, "5.0"},
        {5.25, 2, 8, 8, "5.25"},
        {5.0, 2, 8, 8, "5"},
        {-0.00001, 2, 4, -1, "0.0000"},
        {0.0005, 1, 4, -1, "5.0000E-04"},
        {1234.5, 2, 12, -1, "1234.50000000"}, // at most 8 decimals
        {2.5, 2, -1, -1, "2.5000"},           // without a drawing: 4 decimals
        {2.5, -1, 2, -1, "2.50"},             // without a drawing: decimal
        {3.0, 4, 2, -1, "3.00"},              // other units: decimal form for now
    };
    CFxUnitsFormatter formatter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        CFxString text;
        EXPECT_EQ(formatter.RealToString(text, c.value, c.mode, c.precision, c.suppress), kRTNORM);
        EXPECT_EQ(text.toQString().toStdString(), c.expected);
    }
    CFxString untouched(u"keep");
    EXPECT_EQ(formatter.RealToString(untouched, std::numeric_limits<double>::infinity(), 2, 2, -1), kRTERROR);
    EXPECT_EQ(formatter.RealToString(untouched, 1.0, 9, 2, -1), kRTERROR);
    EXPECT_EQ(untouched.toQString(), QString("keep"));
}

TEST(CFxUnitsFormatterTest, PointsAndIntegersToString) {
    CFxUnitsFormatter formatter;
    CFxString text;
    EXPECT_EQ(formatter.PointToString(text, OdGePoint3d(1, 2.5, -3), false, 2, 2, u','), kRTNORM);
    EXPECT_EQ(text.toQString(), QString("1.00,2.50,-3.00"));
    EXPECT_EQ(formatter.PointToString(text, OdGePoint2d(1, 2), false, 2, 1, u';'), kRTNORM);
    EXPECT_EQ(text.toQString(), QString("1.0;2.0"));
    EXPECT_EQ(formatter.IntToString(text, -42), kRTNORM);
    EXPECT_EQ(text.toQString(), QString("-42"));
}

TEST(CFxUnitsFormatterTest, ParsesNumbersAndPoints) {
    CFxUnitsFormatter formatter;
    double value = 7.0;
    EXPECT_EQ(formatter.StringToReal(value, CFxString(u" -1.5e2 ")), kRTNORM);
    EXPECT_EQ(value, -150.0);
    for (const char16_t* bad : {u"", u"abc", u"1 2", u"1.5x", u"inf", u"nan"}) {
        SCOPED_TRACE(CFxString(bad).toQString().toStdString());
        EXPECT_EQ(formatter.StringToReal(value, CFxString(bad)), kRTERROR);
        EXPECT_EQ(value, -150.0);
    }

    OdGePoint3d point;
    EXPECT_EQ(formatter.StringToPoint(point, CFxString(u"1,2")), kRTNORM);
    EXPECT_EQ(point, OdGePoint3d(1, 2, 0));
    EXPECT_EQ(formatter.StringToPoint(point, CFxString(u" 1.5, -2 ,3 ")), kRTNORM);
    EXPECT_EQ(point, OdGePoint3d(1.5, -2, 3));
    const OdGePoint3d base(10, 20, 30);
    EXPECT_EQ(formatter.StringToPoint(point, CFxString(u"@1,2"), 0, &base), kRTNORM);
    EXPECT_EQ(point, OdGePoint3d(11, 22, 30));
    for (const char16_t* bad : {u"1", u"1,2,3,4", u"1,,2", u"a,b", u""}) {
        SCOPED_TRACE(CFxString(bad).toQString().toStdString());
        EXPECT_EQ(formatter.StringToPoint(point, CFxString(bad)), kRTERROR);
        EXPECT_EQ(point, OdGePoint3d(11, 22, 30));
    }
}
