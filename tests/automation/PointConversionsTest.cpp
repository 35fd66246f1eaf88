/*
 * Checks the conversions between automation variants and points in both directions. A table of
 * variants runs through the lenient single-point conversion, which accepts text, arrays and an
 * empty variant; further tests cover references, lists of points, the strict array forms and the
 * way back to arrays. The helpers build variants that own their text or array, so each test clears
 * what it made. The error description is state shared between calls, so the table test takes it
 * once before each conversion and once after.
 */
#include "FxAcadPointConversions.h"
#include "FxErrorDescription.h"
#include "FxSafeArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// SysAllocString returns null for a null pointer, so Text(nullptr) yields a VT_BSTR variant
// without a string, which the "null text" row needs.
VARIANT Text(const char16_t* text) {
    VARIANT v;
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    return v;
}

VARIANT Doubles(std::vector<double> values, LONG lower = 0) {
    VARIANT v;
    v.vt = VT_ARRAY | VT_R8;
    v.parray = SafeArrayCreateVector(VT_R8, lower, static_cast<ULONG>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        // Elements are addressed from the lower bound: with lower 1, three values go to indexes 1,
        // 2 and 3.
        const LONG at = lower + static_cast<LONG>(i);
        SafeArrayPutElement(v.parray, &at, &values[i]);
    }
    return v;
}

// A row holds a function instead of a finished variant, so the test builds, owns and clears one
// variant at a time. The coordinates are expected on refusal too, where they are zero.
struct PointCase {
    const char* name;
    VARIANT (*make)();
    HRESULT expected;
    double x, y, z;
};

// A point is exactly three finite numbers, as an array or a text; VT_EMPTY is the origin.
const PointCase kPointCases[] = {
    {"three numbers", [] { return Text(u"1,2,3"); }, S_OK, 1, 2, 3},
    {"blanks ignored", [] { return Text(u" 1 ,\t2 , 3 "); }, S_OK, 1, 2, 3},
    {"two numbers", [] { return Text(u"1,2"); }, E_INVALIDARG, 0, 0, 0},
    {"empty second field", [] { return Text(u"1,,3"); }, E_INVALIDARG, 0, 0, 0},
    {"leading comma", [] { return Text(u",1,2"); }, E_INVALIDARG, 0, 0, 0},
    {"leading letter", [] { return Text(u"a,1,2"); }, E_INVALIDARG, 0, 0, 0},
    {"semicolons", [] { return Text(u"1;2;3"); }, E_INVALIDARG, 0, 0, 0},
    {"fourth number", [] { return Text(u"1,2,3,4"); }, E_INVALIDARG, 0, 0, 0},
    {"trailing comma", [] { return Text(u"1,2,3,"); }, E_INVALIDARG, 0, 0, 0},
    {"digits then letters", [] { return Text(u"12ab,1,.5"); }, E_INVALIDARG, 0, 0, 0},
    {"lone sign", [] { return Text(u"1,-,2"); }, E_INVALIDARG, 0, 0, 0},
    {"beyond a double", [] { return Text(u"1e999,0,0"); }, E_INVALIDARG, 0, 0, 0},
    {"empty text", [] { return Text(u""); }, E_INVALIDARG, 0, 0, 0},
    {"null text", [] { return Text(nullptr); }, E_INVALIDARG, 0, 0, 0},
    {"no doubles", [] { return Doubles({}); }, E_INVALIDARG, 0, 0, 0},
    {"two doubles",
     [] {
         return Doubles({4, 5});
     },
     E_INVALIDARG, 0, 0, 0},
    {"four doubles",
     [] {
         return Doubles({1, 2, 3, 4});
     },
     E_INVALIDARG, 0, 0, 0},
    {"NaN",
     [] {
         // The length is right, so only the test for finite numbers can refuse this row.
         return Doubles({1, std::nan(""), 3});
     },
     E_INVALIDARG, 0, 0, 0},
    {"lower bound 1",
     [] {
         // The lenient conversion reads from the array's own lower bound; the strict form refuses
         // such an array.
         return Doubles({7, 8, 9}, 1);
     },
     S_OK, 7, 8, 9},
    {"single double",
     [] {
         VARIANT v;
         v.vt = VT_R8;
         v.dblVal = 1;
         return v;
     },
     E_INVALIDARG, 0, 0, 0},
    {"empty", [] { return VARIANT(); }, S_OK, 0, 0, 0},
    {"null",
     [] {
         // VT_NULL is refused, unlike VT_EMPTY, which gives the origin.
         VARIANT v;
         v.vt = VT_NULL;
         return v;
     },
     E_INVALIDARG, 0, 0, 0},
    {"missing optional",
     [] {
         // An omitted optional argument does not count as the origin either.
         VARIANT v;
         v.vt = VT_ERROR;
         v.scode = DISP_E_PARAMNOTFOUND;
         return v;
     },
     E_INVALIDARG, 0, 0, 0},
    {"two dimensions",
     [] {
         // Three elements by one make three doubles in all, so the number of dimensions is what
         // refuses this array.
         const SAFEARRAYBOUND bounds[] = {{3, 0}, {1, 0}};
         VARIANT v;
         v.vt = VT_ARRAY | VT_R8;
         v.parray = SafeArrayCreate(VT_R8, 2, bounds);
         return v;
     },
     E_INVALIDARG, 0, 0, 0},
};

} // namespace

TEST(PointConversionsTest, VariantToPoint3dTable) {
    for (const PointCase& row : kPointCases) {
        SCOPED_TRACE(row.name);
        VARIANT value = row.make();
        // The nines make sure that a refusal really resets the point to zero instead of leaving it
        // alone.
        OdGePoint3d point(9, 9, 9);
        // Any text left by an earlier call is thrown away, so the check below sees only what this
        // conversion set.
        FxTakeErrorDescription();
        EXPECT_EQ(row.expected, VariantToPoint3d(value, point));
        // A refusal says what a point is.
        EXPECT_EQ(FxTakeErrorDescription().empty(), row.expected == S_OK);
        EXPECT_EQ(row.x, point.x);
        EXPECT_EQ(row.y, point.y);
        EXPECT_EQ(row.z, point.z);
        VariantClear(&value);
    }
}

TEST(PointConversionsTest, ReferencesAcceptedByThePointNotByTheList) {
    VARIANT array = Doubles({1, 2, 3});
    VARIANT byRef;
    // Both references point into `array` and own nothing, so that variant alone is cleared at the
    // end.
    byRef.vt = VT_BYREF | VT_ARRAY | VT_R8;
    byRef.pparray = &array.parray;
    OdGePoint3d point;
    EXPECT_EQ(S_OK, VariantToPoint3d(byRef, point));
    EXPECT_EQ(3, point.z);
    VARIANT byVariant;
    byVariant.vt = VT_BYREF | VT_VARIANT;
    byVariant.pvarVal = &array;
    EXPECT_EQ(S_OK, VariantToPoint3d(byVariant, point));
    EXPECT_EQ(2, point.y);
    OdArray<OdGePoint3d> points;
    // One point is put in beforehand to tell a list left alone from one emptied by the refusal.
    points.append(OdGePoint3d(5, 5, 5));
    EXPECT_EQ(E_INVALIDARG, VariantToPoint3dArray(byRef, points));
    EXPECT_EQ(1u, points.size()) << "a refused list is left as it was";
    VariantClear(&array);
}

// A list holds three numbers for each point: six make two points, seven are refused.
TEST(PointConversionsTest, ListsHoldThreeNumbersForEachPoint) {
    // A lower bound of 1 is accepted for lists too: indexes 1 to 3 make the first point, 4 to 6
    // the second.
    VARIANT six = Doubles({1, 2, 3, 4, 5, 6}, 1);
    OdArray<OdGePoint3d> points;
    ASSERT_EQ(S_OK, VariantToPoint3dArray(six, points));
    ASSERT_EQ(2u, points.size());
    EXPECT_EQ(4, points[1].x);
    EXPECT_EQ(6, points[1].z);
    VARIANT seven = Doubles({1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(E_INVALIDARG, VariantToPoint3dArray(seven, points));
    VariantClear(&six);
    VariantClear(&seven);
}

TEST(PointConversionsTest, StrictFormsFailOnOffsetOrShortArrays) {
    // The strict form starts at index 0, which this array lacks, so it fails before y is reached.
    VARIANT offset = Doubles({1, 2, 3}, 1);
    double x = -1, y = -1, z = -1;
    EXPECT_EQ(DISP_E_BADINDEX, SafeArrayToPoint3d(offset, x, y, z));
    EXPECT_EQ(-1, y) << "later doubles are not written";
    // Indexes 0 and 1 exist, so x and y become 1 and 2 before index 2 fails: a failing strict call
    // can leave its outputs partly written.
    VARIANT shortArray = Doubles({1, 2});
    EXPECT_EQ(DISP_E_BADINDEX, SafeArrayToPoint3d(shortArray, x, y, z));
    EXPECT_EQ(2, y);
    EXPECT_EQ(S_OK, SafeArrayToPoint2d(shortArray, x, y));
    // A wrong variant type gives E_INVALIDARG, a missing index DISP_E_BADINDEX.
    VARIANT text = Text(u"1,2");
    EXPECT_EQ(E_INVALIDARG, SafeArrayToPoint2d(text, x, y));
    VariantClear(&offset);
    VariantClear(&shortArray);
    VariantClear(&text);
}

TEST(PointConversionsTest, PointsBackToVectorsFromZero) {
    VARIANT value;
    ASSERT_EQ(S_OK, Point3dToVariant(1, 2, 3, value));
    EXPECT_EQ(VT_ARRAY | VT_R8, value.vt);
    double x = 0, y = 0, z = 0;
    // The strict reader passes only if the new array starts at index 0 and holds three doubles.
    EXPECT_EQ(S_OK, SafeArrayToPoint3d(value, x, y, z));
    EXPECT_EQ(3, z);
    VariantClear(&value);
    ASSERT_EQ(S_OK, Point2dToVariant(4, 5, value));
    LONG upper = 0;
    SafeArrayGetUBound(value.parray, 1, &upper);
    // An upper bound of 1, counted from zero, means two doubles and no third coordinate.
    EXPECT_EQ(1, upper);
    VariantClear(&value);
}
