/*
 * Checks a variant that holds one value of a fixed set of types and can travel as a result buffer
 * or through a DWG filer. The helpers send a value along both routes and compare what comes back;
 * the filer route must also restore the exact type. The remaining tests fix the conversion rules:
 * numeric types convert among themselves, unsuitable ones give zero, empty or a fallback value,
 * and result buffers of other codes are either understood or become an empty variant.
 */
#include "CFxResBufVariant.h"

#include "OdDbMemoryFiler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using V = CFxResBufVariant;
const OdInt32 kTrailer = 0x5EA1F00D;

// Writes the value with trailing data behind it, reads it back and checks that
// the read stopped exactly at the trailer and restored value and type.
template <class T> void ThroughFiler(const T& value, V::Type type) {
    OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew(OdDbDwgFiler::kUndoFiler);
    V(value).Write(filer.get());
    // A read that takes too few or too many bytes would not find this value next.
    filer->wrInt32(kTrailer);
    filer->seek(0, OdDb::kSeekFromStart);
    V read(0);
    ASSERT_TRUE(read.Read(filer.get()));
    EXPECT_EQ(read.type(), type);
    EXPECT_TRUE(static_cast<T>(read) == value);
    EXPECT_EQ(filer->rdInt32(), kTrailer);
}

// The type of the variant read back is not compared, because the code does not settle it: short
// and bool both travel as 5003, points and vectors in space both as 5009.
template <class T> void ThroughResBuf(const T& value, int restype) {
    OdResBufPtr rb = V(value).GetResBuf();
    ASSERT_FALSE(rb.isNull());
    EXPECT_EQ(rb->restype(), restype);
    V back(rb, nullptr);
    EXPECT_TRUE(static_cast<T>(back) == value);
}

// The trace adds the type to a failure message, since the checks sit in helpers shared by every
// row.
template <class T> void RoundTrip(const T& value, V::Type type, int restype) {
    SCOPED_TRACE(int(type));
    EXPECT_EQ(V(value).type(), type);
    ThroughResBuf(value, restype);
    ThroughFiler(value, type);
}

// The pointer is made from a number and leads to no object, so such an id may be compared but must
// not be opened.
OdDbObjectId FakeId(std::uintptr_t n) {
    return OdDbObjectId(reinterpret_cast<OdDbStub*>(n));
}

TEST(CFxResBufVariant, EveryValueTypeRoundTripsThroughResBufAndFiler) {
    RoundTrip(short(-12345), V::kShort, 5003);
    RoundTrip(true, V::kBool, 5003);
    RoundTrip(false, V::kBool, 5003);
    RoundTrip(static_cast<signed char>(-7), V::kInt8, 280);
    RoundTrip(0.1 + 0.2, V::kDouble, 5001);
    // The next double after 1.0 differs only in its last bit, which a detour through float or
    // rounded text would lose.
    RoundTrip(std::nextafter(1.0, 2.0), V::kDouble, 5001);
    // The last character lies outside the 16-bit range and takes a surrogate pair, so a length
    // counted in characters would cut it.
    RoundTrip(OdString(u"Straße \U0001F600"), V::kString, 5005);
    RoundTrip(OdString(), V::kString, 5005);
    RoundTrip(OdGePoint2d(1.5, -2.25), V::kPoint2d, 5002);
    RoundTrip(OdGePoint3d(1.0, 2.0, -3.5), V::kPoint3d, 5009);
    RoundTrip(OdGeVector3d(0.0, 0.0, 1.0), V::kVector3d, 5009);
    RoundTrip(FakeId(0x1234560), V::kObjectId, 5006);
    RoundTrip(OdDbObjectId(), V::kObjectId, 5006);
    RoundTrip(CP_ANSI_1252, V::kCodePage, 5005);
    // The lowest signed and the highest unsigned 32-bit value share code 5010.
    RoundTrip(-2147483647L - 1, V::kLong, 5010);
    RoundTrip(4294967295UL, V::kULong, 5010);
    RoundTrip(OdDb::kLnWtByLwDefault, V::kLineWeight, 5003);
    RoundTrip(OdDb::kLnWt211, V::kLineWeight, 5003);
    RoundTrip(OdDb::kProxyBoundingBox, V::kProxyImage, 5003);

    // Dates are not sent through RoundTrip because a result buffer carries them as a double, which
    // need not be exact. The filer must restore them exactly; the buffer only has to come within
    // 1e-7 of a day, about 9 ms.
    OdDbDate date(OdTimeStamp(2461000, 45296789));
    ThroughFiler(date, V::kDate);
    OdResBufPtr rb = V(date.timeStamp()).GetResBuf();
    EXPECT_EQ(rb->restype(), 5001);
    EXPECT_NEAR(V(rb).toDate().julianFraction(), date.julianFraction(), 1e-7);
}

TEST(CFxResBufVariant, EmptyVariantAndUnknownTypeCode) {
    ThroughFiler(OdString(), V::kString);
    // The filer holds an empty variant, a bare type code and the trailer. The first read succeeds
    // and replaces the 5 with nothing. The second meets the unknown code, fails, leaves the
    // variant empty and consumes only the code, so the trailer comes next.
    OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createNew(OdDbDwgFiler::kUndoFiler);
    V().Write(filer.get());
    filer->wrInt16(99); // a type code that no writer produces
    filer->wrInt32(kTrailer);
    filer->seek(0, OdDb::kSeekFromStart);
    V read(short(5));
    EXPECT_TRUE(read.Read(filer.get()));
    EXPECT_TRUE(read.isEmpty());
    EXPECT_FALSE(read.Read(filer.get()));
    EXPECT_TRUE(read.isEmpty());
    EXPECT_EQ(filer->rdInt32(), kTrailer);
    // An empty variant still gives a buffer, not a null pointer.
    EXPECT_EQ(V().GetResBuf()->restype(), 5000);
}

TEST(CFxResBufVariant, UnsuitableConversionsGiveZeroOrEmpty) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Text is not parsed as a number: "12" converts to 0, not 12.
    V text(OdString(u"12"));
    EXPECT_EQ(short(text), 0);
    EXPECT_EQ(double(text), 0.0);
    EXPECT_EQ(bool(text), false);
    EXPECT_EQ(OdGePoint3d(text), OdGePoint3d());
    EXPECT_EQ(V(OdGePoint3d(1, 2, 3)).toDouble(), 0.0);
    EXPECT_TRUE(V(OdGePoint3d(1, 2, 3)).toString().isEmpty());
    EXPECT_TRUE(V(short(3)).toObjectId().isNull());
    EXPECT_TRUE(V(FakeId(16)).toString().isEmpty());
    EXPECT_EQ(V(FakeId(16)).toLong(), 0L);
    EXPECT_EQ(V(nan).toLong(), 0L);
    // A double far out of range gives 0, unlike an integer such as 70000, which keeps its low
    // bits.
    EXPECT_EQ(V(1.0e30).toShort(), 0);
    EXPECT_EQ(V(-std::numeric_limits<double>::infinity()).toULong(), 0UL);
    EXPECT_EQ(V(nan).toDate(), OdDbDate());
    // Numbers that match no enumerator fall back to a fixed one and are not cast. -4 lies just
    // below the lowest valid weight, -3.
    EXPECT_EQ(V(999).toLineWeight(), OdDb::kLnWt000);
    EXPECT_EQ(V(-4).toLineWeight(), OdDb::kLnWt000);
    EXPECT_EQ(V(7).toProxyImage(), OdDb::kProxyNotShow);
    EXPECT_EQ(V(500).toCodePage(), CP_UNDEFINED);
    EXPECT_EQ(V(OdString(u"no such page")).toCodePage(), CP_UNDEFINED);
    V empty;
    EXPECT_EQ(short(empty), 0);
    EXPECT_TRUE(empty.toString().isEmpty());
    EXPECT_EQ(empty.toVector3d(), OdGeVector3d());
}

TEST(CFxResBufVariant, NumbersConvertAmongNumericTypes) {
    // 70000 - 65536 = 4464.
    EXPECT_EQ(V(70000).toShort(), 4464); // low 16 bits
    // Fractions are cut towards zero, so 2.9 gives 2 and -2.9 gives -2, not -3.
    EXPECT_EQ(V(2.9).toShort(), 2);
    EXPECT_EQ(V(-2.9).toLong(), -2L);
    // The result is 2^32 - 1 although unsigned long has 64 bits here, and the next line maps it
    // back to -1.
    EXPECT_EQ(V(short(-1)).toULong(), 4294967295UL);
    EXPECT_EQ(V(4294967295UL).toLong(), -1L);
    // Any nonzero value is true; cutting 0.25 to an integer first would give false.
    EXPECT_EQ(V(0.25).toBool(), true);
    EXPECT_EQ(V(true).toDouble(), 1.0);
    EXPECT_EQ(V(short(30)).toCodePage(), CP_ANSI_1252);
    EXPECT_EQ(V(short(-2)).toLineWeight(), OdDb::kLnWtByBlock);
    EXPECT_EQ(V(OdDb::kLnWt050).toDouble(), 50.0);
    // A missing z becomes 0, and going to two dimensions drops z.
    EXPECT_EQ(V(OdGePoint2d(1, 2)).toPoint3d(), OdGePoint3d(1, 2, 0));
    EXPECT_EQ(V(OdGePoint3d(1, 2, 3)).toVector3d(), OdGeVector3d(1, 2, 3));
    EXPECT_EQ(V(OdGeVector3d(4, 5, 6)).toPoint2d(), OdGePoint2d(4, 5));
    // 64-bit build: a long wider than 32 bits keeps its low 32 bits, as the undo data does.
    EXPECT_EQ(V(0x100000005L).toLong(), 5L);
}

TEST(CFxResBufVariant, ResultBuffersOfOtherCodes) {
    // The cast gives the null pointer the buffer type, so this tests a missing buffer.
    EXPECT_TRUE(V(static_cast<const OdResBuf*>(nullptr)).isEmpty());
    EXPECT_TRUE(V(OdResBuf::newRb(OdResBuf::kRtNone)).isEmpty());
    // Nil becomes an empty variant, not a bool holding false, while T does become a bool.
    EXPECT_TRUE(V(OdResBuf::newRb(OdResBuf::kRtNil)).isEmpty());
    EXPECT_EQ(V(OdResBuf::newRb(OdResBuf::kRtT)).type(), V::kBool);
    EXPECT_TRUE(V(OdResBuf::newRb(OdResBuf::kRtT)).toBool());
    EXPECT_EQ(V(OdResBuf::newRb(1070, OdInt16(12))).toShort(), 12);
    EXPECT_EQ(V(OdResBuf::newRb(OdResBuf::kRtAngle, 1.5)).toDouble(), 1.5);
    EXPECT_EQ(V(OdResBuf::newRb(10, OdGePoint3d(1, 2, 3))).toPoint3d(), OdGePoint3d(1, 2, 3));
    // A code page is recognised by its name when the buffer holds text.
    EXPECT_EQ(V(OdResBuf::newRb(OdResBuf::kRtString, OdString(u"ANSI_1251"))).toCodePage(), CP_ANSI_1251);
    // A binary chunk matches none of the variant's types and so counts as empty.
    OdResBufPtr chunk = OdResBuf::newRb(OdResBuf::kDxfXdBinaryChunk);
    EXPECT_TRUE(V(chunk).isEmpty());
}

} // namespace
