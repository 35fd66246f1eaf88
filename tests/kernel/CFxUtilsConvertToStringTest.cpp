// The text of a result buffer: the plain form that saved settings and echoed input use, and the
// drawing's units when a formatter is given.

#include "CFxResBufVariant.h"
#include "CFxString.h"
#include "CFxUnitsFormatter.h"
#include "CFxUtils.h"
#include "OdResBuf.h"

#include <QString>
#include <cfloat>
#include <gtest/gtest.h>

namespace {
std::string Text(const OdResBuf* value, const CFxUnitsFormatter* formatter = nullptr) {
    // The old text must be replaced even when the buffer is null or has no value, otherwise
    // "stale" would appear in the result.
    CFxString text(u"stale");
    CFxUtils::ConvertToString(text, value, formatter, 0);
    return text.toQString().toStdString();
}
} // namespace

TEST(CFxUtilsConvertToStringTest, PlainFormOfEachValueKind) {
    struct Case {
        const char* name;
        OdResBufPtr value;
        const char* expected;
    };
    // The smallest 32-bit integer is built by subtraction because 2147483648 does not fit in an
    // int before the minus applies. The unsigned 4294967295 has all 32 bits set, so it prints as
    // -1 from a signed buffer. Reals use the fewest digits that still identify them, giving 0.7
    // and not a long tail of digits.
    const Case cases[] = {
        {"short", OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(-60)), "-60"},
        {"long", OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(-2147483647 - 1)), "-2147483648"},
        {"bool through the variant", CFxResBufVariant(true).GetResBuf(), "1"},
        {"unsigned long through the variant", CFxResBufVariant(4294967295UL).GetResBuf(), "-1"},
        {"signed char", CFxResBufVariant(static_cast<signed char>(-5)).GetResBuf(), "-5"},
        {"real, shortest", OdResBuf::newRb(OdResBuf::kRtDouble, 0.7), "0.7"},
        {"real, whole", OdResBuf::newRb(OdResBuf::kRtDouble, 2.0), "2"},
        {"real, large", OdResBuf::newRb(OdResBuf::kRtDouble, 1e300), "1e+300"},
        {"real, no group separators", OdResBuf::newRb(OdResBuf::kRtDouble, 1234567.0), "1234567"},
        {"2D point", OdResBuf::newRb(OdResBuf::kRtPoint2d, OdGePoint2d(1.5, -2)), "1.5,-2"},
        {"3D point", OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(1, 2, 0.25)), "1,2,0.25"},
        {"text", OdResBuf::newRb(OdResBuf::kRtString, u8"Grüße Ω"), u8"Grüße Ω"},
        {"empty text", OdResBuf::newRb(OdResBuf::kRtString, ""), ""},
        {"no value", OdResBuf::newRb(OdResBuf::kRtNone), ""},
        {"null buffer", OdResBufPtr(), ""},
    };
    // Each row holds its buffer through a smart pointer, so the raw pointer handed to Text stays
    // valid during the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(c.value.get()), c.expected);
    }
}

// The plain text of a real must read back to the very same double.
TEST(CFxUtilsConvertToStringTest, RealsReadBackExactly) {
    // One third needs far more digits than the usual six, DBL_MIN is the smallest normal double,
    // and 5e-324 is the smallest subnormal one.
    for (double value : {0.1, 1.0 / 3.0, -123.456789012345, DBL_MIN, DBL_MAX, 5e-324}) {
        SCOPED_TRACE(value);
        // The temporary buffer lives until the end of this full statement, long enough for Text to
        // read it through the raw pointer.
        const std::string text = Text(OdResBuf::newRb(OdResBuf::kRtDouble, value).get());
        bool ok = false;
        EXPECT_EQ(QString::fromStdString(text).toDouble(&ok), value);
        EXPECT_TRUE(ok);
    }
}

TEST(CFxUtilsConvertToStringTest, FormatterWritesDrawingUnits) {
    CFxUnitsFormatter formatter; // without a drawing: decimal, 4 places
    EXPECT_EQ(Text(OdResBuf::newRb(OdResBuf::kRtDouble, 2.5).get(), &formatter), "2.5000");
    EXPECT_EQ(Text(OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(1, 2, 3)).get(), &formatter),
              "1.0000,2.0000,3.0000");
    EXPECT_EQ(Text(OdResBuf::newRb(OdResBuf::kRtPoint2d, OdGePoint2d(1, 2)).get(), &formatter),
              "1.0000,2.0000");
    // Integers and texts ignore the formatter, so 7 gets no decimals; just the reals and point
    // coordinates above take the drawing's precision.
    EXPECT_EQ(Text(OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(7)).get(), &formatter), "7");
    EXPECT_EQ(Text(OdResBuf::newRb(OdResBuf::kRtString, "abc").get(), &formatter), "abc");
}
