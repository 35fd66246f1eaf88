// The kernel's curve functions and object register: type codes through class parents, extended
// boxes, tolerances that grow with the geometry, and clearing parts of a context.

#include "CFxObjectManager.h"
#include "PrenleyHelper.h"

#include "OdDbAttribute.h"
#include "OdDbLine.h"
#include "OdGeEllipArc3d.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(CurveFunctions, TypeCodesFollowClassParentsUnlessExact) {
    PrenleyHelper::OdRxClassMapToObjectType types;
    // The attribute class derives from the text class and is not registered itself. The inexact
    // lookup therefore climbs to the parent and finds 40, while the exact one gives 0.
    types.InsertRxClass(OdDbText::desc(), 40);
    types.InsertRxClass(OdDbLine::desc(), 2);
    OdDbAttributePtr attribute = OdDbAttribute::createObject();
    EXPECT_EQ(PrenleyHelper::GetDbObjectType(attribute.get(), 2, types, false), 40);
    EXPECT_EQ(PrenleyHelper::GetDbObjectType(attribute.get(), 2, types, true), 0);
    EXPECT_EQ(PrenleyHelper::GetDbObjectType(OdDbLine::createObject().get(), 2, types, true), 2);
    EXPECT_EQ(PrenleyHelper::GetDbObjectType(OdDbLine::createObject().get(), 1, types, false), 0);
}

TEST(CurveFunctions, ExtendedBoxIsThatOfTheWholeCurve) {
    // A quarter of an ellipse with radii 4 and 2, turned to lie along y.
    const OdGeEllipArc3d quarter(OdGePoint3d(0, 0, 0), OdGeVector3d::kYAxis, -OdGeVector3d::kXAxis, 4, 2, 0,
                                 M_PI / 2);
    OdGeExtents3d plain, extended;
    ASSERT_TRUE(PrenleyHelper::GetGeObjectExtents(quarter, plain, false));
    ASSERT_TRUE(PrenleyHelper::GetGeObjectExtents(quarter, extended, true));
    EXPECT_TRUE(plain.isEqualTo(OdGeExtents3d(OdGePoint3d(-2, 0, 0), OdGePoint3d(0, 4, 0)), OdGeTol(1e-12)));
    EXPECT_TRUE(
        extended.isEqualTo(OdGeExtents3d(OdGePoint3d(-2, -4, 0), OdGePoint3d(2, 4, 0)), OdGeTol(1e-12)));

    // A NaN centre has no box: the call reports failure and leaves the extents in their initial
    // invalid state.
    const OdGeCircArc3d broken(OdGePoint3d(NAN, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 1, 0, 1);
    OdGeExtents3d untouched;
    EXPECT_FALSE(PrenleyHelper::GetGeObjectExtents(broken, untouched, false));
    EXPECT_FALSE(untouched.isValidExtents());
    EXPECT_FALSE(PrenleyHelper::GetSislObjectExtents(nullptr, untouched, false));
}

TEST(CurveFunctions, ToleranceGrowsWithTheGeometry) {
    const OdGeTol tol(1e-10);
    EXPECT_EQ(PrenleyHelper::NormalizeGeometricTolerance(tol, OdGeExtents3d()).equalPoint(), 1e-10);
    EXPECT_EQ(PrenleyHelper::NormalizeGeometricTolerance(
                  tol, OdGeExtents3d(OdGePoint3d(0.5, 0, 0), OdGePoint3d(0.7, 0, 0)))
                  .equalPoint(),
              1e-10);
    // The tolerance is scaled by the largest absolute coordinate, here 1e6, so 1e-10 becomes 1e-4.
    // Boxes whose coordinates stay below 1 do not shrink it, and an empty box leaves it as it is.
    EXPECT_DOUBLE_EQ(PrenleyHelper::NormalizeGeometricTolerance(
                         tol, OdGeExtents3d(OdGePoint3d(-1e6, 0, 0), OdGePoint3d(10, 0, 0)))
                         .equalPoint(),
                     1e-4);
}

TEST(ObjectManager, ResetClearsTheAskedBitsAndAllOfThemUnregisters) {
    CFxObjectManager manager;
    OdDbLinePtr line = OdDbLine::createObject();
    bool inserted = false;
    CFxObjectCtx* context = manager.InsertObj(line.get(), OdDbObjectId(), nullptr, &inserted);
    ASSERT_TRUE(inserted);
    // The extra bit 4 stands beside the cache bit to show that a partial reset leaves other flags
    // alone.
    context->SetFlags(CFxObjectCtx::kHasExtentsCache | 4);
    context->GetExtentsCache()->flags = CFxExtentsCacheRecord::kPlainStored;
    // Inserting the same object again returns the existing context and reports that nothing was
    // added.
    EXPECT_EQ(manager.InsertObj(line.get(), OdDbObjectId(), nullptr, &inserted), context);
    EXPECT_FALSE(inserted);

    OdUInt32 old = 0;
    // The flags from before the reset come back through old, so it still holds both bits while the
    // context keeps only 4.
    ASSERT_TRUE(manager.ResetObj(line.get(), OdDbObjectId(), CFxObjectCtx::kHasExtentsCache, &old));
    EXPECT_EQ(old, CFxObjectCtx::kHasExtentsCache | 4u);
    EXPECT_EQ(context->GetFlags(), 4u);
    EXPECT_EQ(context->GetExtentsCache()->flags, 0u) << "the record goes with its bit";
    // A mask of -1 has every bit set and removes the object from the register, so the count drops
    // to 0 and another reset finds nothing.
    ASSERT_TRUE(manager.ResetObj(line.get(), OdDbObjectId(), -1, &old));
    EXPECT_EQ(manager.Count(), 0u);
    EXPECT_FALSE(manager.ResetObj(line.get(), OdDbObjectId(), -1, &old));
}
