// Variable objects: construction, reference counting, value rules and checks.

#include "CFxQuasiVariable.h"
#include "CFxVariable.h"
#include "FxVariableChecks.h"
#include "FxVariableValues.h"
#include "OdGeContext.h"
#include "OdRxObjectImpl.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

// The objects live on the stack, so taking and dropping references must leave them alone: a count
// that reached zero would destroy an object that is destroyed again at the end of the scope.
TEST(VariableObjectsTest, EmbeddedVariablesStartDefinedAndIgnoreReferenceCounting) {
    OdStaticRxObject<CFxVariable<4098, short>> number;
    OdStaticRxObject<CFxVariable<4105, OdString>> text;
    OdStaticRxObject<CFxQuasiVariable<4449, OdGePoint2d>> point;
    OdStaticRxObject<CFxQuasiVariable<4477, OdDbDate>> date;
    EXPECT_EQ(number.value, 0);
    EXPECT_TRUE(text.value.isEmpty());
    EXPECT_EQ(point.value, OdGePoint2d(0.0, 0.0));
    EXPECT_EQ(date.value, OdDbDate());
    for (const OdSysVarInfo* info :
         {static_cast<const OdSysVarInfo*>(&number), static_cast<const OdSysVarInfo*>(&point)}) {
        EXPECT_EQ(info->getFn, nullptr);
        EXPECT_EQ(info->setFn, nullptr);
        EXPECT_EQ(info->mapFn, nullptr);
    }

    text.value = OdString("kept");
    {
        OdSmartPtr<OdSysVarInfo> holder(&text); // a reference that neither keeps nor frees it
    }
    // Five releases with no matching reference. A counted object would be gone after the first, so
    // the kept text and a count still at 1 show that release does nothing here.
    for (int i = 0; i < 5; ++i)
        text.release();
    EXPECT_EQ(text.value, OdString("kept"));
    EXPECT_EQ(text.numRefs(), 1);
    // No class of its own: the run-time class answers as the root's.
    EXPECT_EQ(point.isA(), OdRxObject::desc());
}

TEST(VariableObjectsTest, ValueChecksIncludeBothEnds) {
    EXPECT_TRUE(IsInRange(short(0), short(0), short(50)));
    EXPECT_TRUE(IsInRange(short(50), short(0), short(50)));
    EXPECT_FALSE(IsInRange(short(51), short(0), short(50)));
    EXPECT_FALSE(IsInRange(short(-1), short(0), short(50)));
    EXPECT_TRUE(IsInRange(50.0, 0.0, 50.0));
    // Comparisons with NaN are false, so the check has to ask whether the value lies inside the
    // range; asking whether it lies outside would let NaN through.
    EXPECT_FALSE(IsInRange(std::nan(""), 0.0, 50.0));
    EXPECT_FALSE(IsZeroOrOne(2));
    EXPECT_FALSE(IsZeroOrOne(-1));
    EXPECT_TRUE(IsNonNegative(-0.0));
    // The smallest value below zero is refused while -0.0, which compares equal to 0, is accepted:
    // a plain comparison without a tolerance.
    EXPECT_FALSE(IsNonNegative(-std::numeric_limits<double>::denorm_min()));
    EXPECT_FALSE(IsOpenableObjectId(OdDbObjectId()));
}

TEST(VariableObjectsTest, UnchangedMeansExactExceptForPoints) {
    // A tenth of the point tolerance: the coordinates differ, yet the points count as unchanged.
    const double tiny = OdGeContext::gTol.equalPoint() / 10.0;
    EXPECT_TRUE(FxValuesEqual(OdGePoint3d(1.0, 2.0, 3.0), OdGePoint3d(1.0 + tiny, 2.0, 3.0)));
    EXPECT_TRUE(FxValuesEqual(OdGePoint2d(1.0, 2.0), OdGePoint2d(1.0, 2.0 - tiny)));
    EXPECT_FALSE(FxValuesEqual(1.0, std::nextafter(1.0, 2.0)));
    EXPECT_TRUE(FxValuesEqual(0.0, -0.0));
    // NaN differs even from itself, so NaN over NaN counts as a change.
    EXPECT_FALSE(FxValuesEqual(std::nan(""), std::nan("")));
    EXPECT_FALSE(FxValuesEqual(OdString("simplex.shx"), OdString("SIMPLEX.SHX")));
}

TEST(VariableObjectsTest, DateTravelsAsTimeStampAndComesBackAsDate) {
    OdDbDate date;
    // The fraction .25 is a quarter of a day, so the time must survive the trip along with the
    // day.
    date.setJulianFraction(2460000.25);
    CFxResBufVariant variant = FxToVariant(date);
    EXPECT_EQ(variant.type(), CFxResBufVariant::kDate);
    EXPECT_EQ(FxFromVariant<OdDbDate>(variant), date);
    EXPECT_EQ(FxFromVariant<signed char>(FxToVariant(static_cast<signed char>(-3))), -3);
}

// The kinds put straight into a result buffer get the buffer the typed value would give.
TEST(VariableObjectsTest, ShortcutBuffersMatchTheTypedValues) {
    const auto same = [](const OdResBufPtr& a, const OdResBufPtr& b) {
        return a->restype() == b->restype() && a->getInt16() == b->getInt16();
    };
    for (short value : {short(-32768), short(0), short(3), short(32767)})
        EXPECT_TRUE(same(FxToResBuf(value), FxToVariant(value).GetResBuf())) << value;
    for (bool value : {false, true})
        EXPECT_TRUE(same(FxToResBuf(value), FxToVariant(value).GetResBuf())) << value;
    // 1e300 does not fit a float, so a path that narrowed the value would not match.
    for (double value : {-1.5, 0.0, 1e300}) {
        const OdResBufPtr shortcut = FxToResBuf(value), typed = FxToVariant(value).GetResBuf();
        EXPECT_EQ(shortcut->restype(), typed->restype());
        EXPECT_EQ(shortcut->getDouble(), typed->getDouble());
    }
}
