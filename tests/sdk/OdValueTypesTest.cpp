/*
 * Pins down the edge behaviour of small value types: points and vectors compared within a
 * tolerance, handles as hex text, ordered object ids, dates, code page names and the value type
 * behind each DXF group code. Each test works on values it makes itself, so none depends on
 * another. Text that names no handle or code page is expected to give a null or undefined value,
 * not an exception.
 */
#include "OdCodePageId.h"
#include "OdDbDate.h"
#include "OdDbHandle.h"
#include "OdDbObjectId.h"
#include "OdDxfCode.h"
#include "OdGePoint3d.h"

#include <gtest/gtest.h>

TEST(OdGe, PointsCompareWithinTheGlobalToleranceVectorsToo) {
    OdGePoint3d p(1.0, 2.0, 3.0);
    // This pair brackets the default tolerance: a gap of 0.5e-10 counts as equal and one of 1e-9
    // does not.
    EXPECT_TRUE(p.isEqualTo(OdGePoint3d(1.0, 2.0, 3.0 + 0.5e-10)));
    EXPECT_FALSE(p.isEqualTo(OdGePoint3d(1.0, 2.0, 3.0 + 1e-9)));
    EXPECT_TRUE(OdGePoint2d(0, 0).isEqualTo(OdGePoint2d(1e-11, 0)));
    EXPECT_EQ(OdGeVector3d(0, 0, 1), OdGeVector3d(0, 0, 1 + 1e-12));
    // A tolerance passed in replaces the default, so points 0.5 apart are equal within 1.0.
    EXPECT_TRUE(p.isEqualTo(OdGePoint3d(1.5, 2.0, 3.0), OdGeTol(1.0)));
    EXPECT_EQ(OdGeVector3d::kXAxis.crossProduct(OdGeVector3d::kYAxis), OdGeVector3d::kZAxis);
    EXPECT_DOUBLE_EQ((OdGePoint3d(3, 4, 0) - OdGePoint3d::kOrigin).length(), 5.0);
    EXPECT_EQ(OdGeVector3d(0, 0, 0).normal(), OdGeVector3d(0, 0, 0)); // no division by zero
}

TEST(OdDbHandle, HexTextBothWays) {
    EXPECT_EQ(OdDbHandle(0x2Fu).ascii(), OdString("2F"));
    EXPECT_EQ(OdDbHandle().ascii(), OdString("0"));
    EXPECT_EQ(static_cast<OdUInt64>(OdDbHandle(OdString("ffffffffffffffff"))), ~0ull);
    // Empty text, a digit that is not hex, and 17 digits where 64 bits hold 16.
    for (const char* bad : {"", "12G", "11112222333344445"})
        EXPECT_TRUE(OdDbHandle(OdString(bad)).isNull()) << bad;
}

TEST(OdDbObjectId, NullEqualityAndOrder) {
    // The stubs are only addresses and are never read through. Both point into one array, which
    // gives them a defined order.
    OdDbStub* stubs = reinterpret_cast<OdDbStub*>(new char[2]);
    OdDbObjectId a(stubs), b(reinterpret_cast<OdDbStub*>(reinterpret_cast<char*>(stubs) + 1));
    EXPECT_TRUE(OdDbObjectId().isNull());
    EXPECT_EQ(OdDbObjectId::kNull, OdDbObjectId());
    EXPECT_NE(a, b);
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    // Freed as the char array it was allocated as.
    delete[] reinterpret_cast<char*>(stubs);
}

TEST(OdDbDate, DateAndTimeThroughTimeStamp) {
    OdDbDate d;
    d.setDate(2, 29, 2024);
    d.setTime(23, 59, 59, 999);
    short m, day, y, h, min, s, ms;
    d.getDate(m, day, y);
    d.getTime(h, min, s, ms);
    // Packs the three fields into one number: 2 * 10000 + 29 * 100 + 24 = 22924.
    EXPECT_EQ(m * 10000 + day * 100 + (y - 2000), 22924);
    EXPECT_EQ(h * 1000000 + min * 10000 + s * 100, 23595900);
    EXPECT_EQ(ms, 999);
    EXPECT_EQ(d.julianDay(), 2460370);

    OdTimeStamp stamp = d;
    OdDbDate back(stamp);
    EXPECT_EQ(back, d);
    OdDbDate later(d);
    // Only the time changes, so the inequality below shows that comparison covers more than the
    // day.
    later.setTime(0, 0, 0, 0);
    EXPECT_NE(later, d);

    // The date is 29 February of a leap year, so the carry crosses the month end to 1 March.
    d.setTime(24, 0, 0, 0); // carries into the next day
    EXPECT_EQ(d.month(), 3);
    EXPECT_EQ(d.day(), 1);

    OdDbDate packed;
    // The fraction counts from midnight, so .5 is noon, unlike the astronomical Julian date, whose
    // days begin at noon.
    packed.setJulianFraction(2451545.5); // 2000-01-01 12:00
    EXPECT_EQ(packed.year(), 2000);
    EXPECT_EQ(packed.hour(), 12);
    EXPECT_DOUBLE_EQ(packed.julianFraction(), 2451545.5);
}

TEST(OdCodePageId, NamesBothWays) {
    EXPECT_EQ(odCodePageName(CP_ANSI_1252), OdString("ANSI_1252"));
    EXPECT_EQ(odCodePageFromName(OdString("ansi_1251")), CP_ANSI_1251);
    EXPECT_EQ(odCodePageFromName(OdString("no such")), CP_UNDEFINED);
    // The whole name has to match: the first is a prefix of real names, the second has a real name
    // as its prefix.
    for (const char* partOfAName : {"ANSI_125", "ANSI_12511", ""})
        EXPECT_EQ(odCodePageFromName(OdString(partOfAName)), CP_UNDEFINED) << partOfAName;
    EXPECT_EQ(odCodePageName(static_cast<OdCodePageId>(999)), OdString());
}

TEST(OdDxfCode, GroupCodeRangesHaveTheirValueTypes) {
    // Neighbouring codes can differ in type: 1070 is a 16-bit integer and 1071 a 32-bit one. The
    // group that opens a coordinate, such as 10, is a point, while 20 is a plain double. Codes
    // outside the known ranges, such as 80 and 5000, give Unknown.
    struct Case {
        int code;
        OdDxfCode::Type type;
    } cases[] = {{0, OdDxfCode::Name},
                 {1, OdDxfCode::String},
                 {5, OdDxfCode::Handle},
                 {8, OdDxfCode::LayerName},
                 {10, OdDxfCode::Point},
                 {20, OdDxfCode::Double},
                 {38, OdDxfCode::Double},
                 {50, OdDxfCode::Angle},
                 {62, OdDxfCode::Integer16},
                 {90, OdDxfCode::Integer32},
                 {100, OdDxfCode::String},
                 {160, OdDxfCode::Integer64},
                 {210, OdDxfCode::Point},
                 {280, OdDxfCode::Integer8},
                 {290, OdDxfCode::Bool},
                 {310, OdDxfCode::BinaryChunk},
                 {330, OdDxfCode::SoftPointerId},
                 {340, OdDxfCode::HardPointerId},
                 {350, OdDxfCode::SoftOwnershipId},
                 {360, OdDxfCode::HardOwnershipId},
                 {-1, OdDxfCode::ObjectId},
                 {1000, OdDxfCode::String},
                 {1004, OdDxfCode::BinaryChunk},
                 {1010, OdDxfCode::Point},
                 {1040, OdDxfCode::Double},
                 {1070, OdDxfCode::Integer16},
                 {1071, OdDxfCode::Integer32},
                 {5001, OdDxfCode::Double},
                 {5005, OdDxfCode::String},
                 {5009, OdDxfCode::Point},
                 {-3, OdDxfCode::Unknown},
                 {80, OdDxfCode::Unknown},
                 {5000, OdDxfCode::Unknown}};
    for (const Case& c : cases)
        EXPECT_EQ(OdDxfCode::_getType(c.code), c.type) << c.code;
}
