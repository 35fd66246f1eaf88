/*
 * Exercises the copy-on-write array: copies share one buffer until either side is changed, then
 * each keeps its own elements. The remaining tests cover element access, growth, bounds errors and
 * bool storage. Each works on local arrays, so their order does not matter.
 */
#include "OdArray.h"
#include "OdString.h"

#include <gtest/gtest.h>

TEST(OdArray, CopyStaysStableWhileTheOriginalChanges) {
    OdArray<OdString> original{OdString("a"), OdString("b"), OdString("c")};
    OdArray<OdString> copy(original);
    EXPECT_TRUE(copy.sharesBufferWith(original));

    original.removeAt(0);
    original.append(OdString("d"));
    original[0] = OdString("x");

    EXPECT_FALSE(copy.sharesBufferWith(original));
    ASSERT_EQ(copy.size(), 3u);
    EXPECT_EQ(copy[0], OdString("a"));
    EXPECT_EQ(copy[2], OdString("c"));
    // {a, b, c} loses a, gains d and has its new first element b overwritten, giving {x, c, d}.
    EXPECT_EQ(original, (OdArray<OdString>{OdString("x"), OdString("c"), OdString("d")}));
}

TEST(OdArray, CopyOfACopyChangedInTurnLeavesTheOthersAlone) {
    OdArray<int> a{1, 2, 3};
    OdArray<int> b = a;
    OdArray<int> c = b;
    c.setAt(1, 20);
    b.insertAt(0, 0);
    EXPECT_EQ(a, (OdArray<int>{1, 2, 3}));
    EXPECT_EQ(b, (OdArray<int>{0, 1, 2, 3}));
    EXPECT_EQ(c, (OdArray<int>{1, 20, 3}));
}

TEST(OdArray, InsertRemoveFindAndGrowth) {
    OdArray<int> a;
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(a.append(i), static_cast<unsigned>(i));
    a.insertAt(50, -1);
    a.insertAt(a.size(), a[0]); // appending an element of the array itself
    OdArray<int>::size_type index = 0;
    ASSERT_TRUE(a.find(-1, index));
    EXPECT_EQ(index, 50u);
    EXPECT_TRUE(a.remove(-1));
    EXPECT_FALSE(a.contains(-1));
    // Both bounds are inclusive. The array holds 0 to 99 plus the trailing 0, 101 elements;
    // dropping ten leaves 91 and moves 20 to index 10.
    a.removeSubArray(10, 19);
    EXPECT_EQ(a.size(), 91u);
    EXPECT_EQ(a[10], 20);
    EXPECT_EQ(a.last(), 0);
    // Shrinking ignores the fill value 9.
    a.resize(3, 9);
    EXPECT_EQ(a, (OdArray<int>{0, 1, 2}));
    a.append(a); // self-append
    EXPECT_EQ(a, (OdArray<int>{0, 1, 2, 0, 1, 2}));
}

TEST(OdArray, BadIndexesRaiseInsteadOfCorruptingMemory) {
    OdArray<int> a{1};
    const OdArray<int>& ca = a;
    EXPECT_THROW(ca[1], OdError);
    EXPECT_THROW(a.removeAt(1), OdError);
    // Index 1, the size, would still be valid as an append; 3 lies beyond it.
    EXPECT_THROW(a.insertAt(3, 0), OdError);
    EXPECT_THROW(OdArray<int>().first(), OdError);
    try {
        a.at(5);
        FAIL();
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eInvalidIndex);
    }
}

TEST(OdArray, BoolElementsAreStoredAsRealElements) {
    OdArray<bool> flags;
    flags.resize(3, false);
    flags[1] = true;
    bool* p = flags.asArrayPtr();
    EXPECT_TRUE(p[1]);
    EXPECT_FALSE(p[2]);
}
