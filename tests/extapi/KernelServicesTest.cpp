// The kernel's conversions for the extension API: entity names checked against the open drawings,
// points and matrices, records between ANSI and wide, and the per-object chain cache.

#include "CFxAPIImpl.h"
#include "CFxObjectCache.h"
#include "FxApiTestFixture.h"
#include "kvt_resbufW.h"

#include <gtest/gtest.h>
#include <cstring>

using namespace fxapitest;

namespace {

using KernelServicesTest = ApiDocumentTest;

// A name is a pair: the first half must be 0 and the second must lead to an object of a drawing
// that some document holds. A pair that fails either test answers -5001 and leaves the output id
// null.
TEST_F(KernelServicesTest, EntityNamesResolveOnlyForLiveObjectsOfOpenDrawings) {
    const OdDbObjectId line = AddLine();
    std::int64_t name[2] = {-1, -1};
    ASSERT_EQ(CFxAPI::GetEntityName(line, name), 5100);
    EXPECT_EQ(name[0], 0);
    OdDbObjectId id;
    EXPECT_EQ(CFxAPI::GetObjectId(name, id), 5100);
    EXPECT_EQ(id, line);

    // The pairs are, in turn, an empty second half, a made-up one, a real one under a first half
    // of 1, and a real one raised by 8. Checking one half alone would let at least one of them
    // through.
    const std::int64_t forged[][2] = {{0, 0}, {0, 0x1234568}, {1, name[1]}, {0, name[1] + 8}};
    for (const auto& bad : forged) {
        EXPECT_EQ(CFxAPI::GetObjectId(bad, id), -5001) << bad[0] << "," << bad[1];
        // On the first pass id still holds the line found above, so a null id shows that the
        // failing call cleared it.
        EXPECT_TRUE(id.isNull());
    }
    EXPECT_EQ(CFxAPI::GetObjectId(nullptr, id), -5001);

    // A drawing that is no document's is no open drawing.
    services.manager.documents.clear();
    EXPECT_EQ(CFxAPI::GetObjectId(name, id), -5001);
}

TEST_F(KernelServicesTest, PointsAndMatricesCrossBothWays) {
    const double in[3] = {1, 2, 3};
    OdGePoint3d point;
    OdGeVector3d vector;
    ASSERT_EQ(CFxAPI::GetPoint3D(in, point), 5100);
    ASSERT_EQ(CFxAPI::GetPoint3D(in, vector), 5100);
    EXPECT_EQ(vector.z, 3);
    double out[3] = {};
    EXPECT_EQ(CFxAPI::GetPointKVT(OdGePoint2d(4, 5), out), 5100);
    EXPECT_EQ(out[2], 0);
    // The array is reused: out[1] held 5 from the 2D point, so the 2 read next was written by this
    // call.
    EXPECT_EQ(CFxAPI::GetPointKVT(point, out), 5100);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(CFxAPI::GetPoint3D(nullptr, point), -5001);
    EXPECT_EQ(CFxAPI::GetPointKVT(point, nullptr), -5001);

    double matrix[4][4] = {};
    // Cell [r][c] holds 4r + c, so no two cells are alike and a transposed copy shows at once:
    // m(0, 3) would be 12 instead of 3.
    for (int i = 0; i < 16; ++i)
        matrix[i / 4][i % 4] = i;
    OdGeMatrix3d m;
    ASSERT_EQ(CFxAPI::GetMatrix3D(matrix, m), 5100);
    EXPECT_EQ(m(0, 3), 3) << "row major";
    double back[4][4] = {};
    ASSERT_EQ(CFxAPI::GetMatrixKVT(m, back), 5100);
    // Whole numbers from 0 to 15 are exact in a double, so a byte comparison is fair. It covers
    // the bottom row too, which holds 12 to 15 and must be copied like the others.
    EXPECT_EQ(std::memcmp(back, matrix, sizeof matrix), 0);
}

TEST_F(KernelServicesTest, ChainsConvertBetweenAnsiAndWide) {
    // The zero bytes catch a conversion that treats binary data as text, since it would stop at
    // the first byte.
    const char bytes[4] = {0, 1, 0, 2};
    kvt_resbufW* wide = api->BuildListW(1, u"text", 5022, 4, bytes, 5001, 1.5, 0);
    kvt_resbufA* ansi = api->ConvertToA(wide);
    ASSERT_NE(ansi, nullptr);
    EXPECT_STREQ(ansi->value.string, "text");
    EXPECT_EQ(std::memcmp(ansi->next->value.binary.bytes, bytes, 4), 0);
    EXPECT_EQ(ansi->next->next->value.real, 1.5);
    kvt_resbufW* again = api->ConvertToW(ansi);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(std::u16string(again->value.string), u"text");
    EXPECT_EQ(api->ConvertToW(static_cast<const kvt_resbufA*>(nullptr)), nullptr);
    // Each conversion built a chain of its own, so all three are released, each by the call for
    // its character width.
    api->RelRbA(ansi);
    api->RelRbW(again);
    api->RelRbW(wide);
}

TEST_F(KernelServicesTest, ObjectCacheKeepsCopiesOfItsChainsUntilTheObjectChanges) {
    const OdDbObjectId line = AddLine();
    CFxKVTCache* cache = CFxObjectCache::Get(line)->GetKVTCache();
    kvt_resbufW* a = api->BuildListW(5005, u"a", 0);
    kvt_resbufW* b = api->BuildListW(5005, u"b", 0);
    kvt_resbufW* c = api->BuildListW(5005, u"c", 0);
    cache->SetEntget(a);
    cache->SetEntget(b); // replaces the first
    // This goes to a second slot: the plain chain must still read "b" afterwards.
    cache->SetEntgetWithDefaults(c);
    // The cache kept copies: the chains handed to it stay the caller's.
    api->RelRbW(a);
    api->RelRbW(b);
    api->RelRbW(c);
    // Each get hands out a copy of its own.
    kvt_resbufW* first = cache->GetEntget();
    kvt_resbufW* second = cache->GetEntget();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // The pointers are compared, not the texts: if both copies shared one string, releasing the
    // first would leave the second dangling.
    EXPECT_NE(first->value.string, second->value.string);
    EXPECT_EQ(std::u16string(first->value.string), u"b");
    kvt_resbufW* withDefaults = cache->GetEntgetWithDefaults();
    ASSERT_NE(withDefaults, nullptr);
    EXPECT_EQ(std::u16string(withDefaults->value.string), u"c");
    api->RelRbW(first);
    api->RelRbW(second);
    api->RelRbW(withDefaults);
    // The reset empties both slots but keeps the cache object, so the pointer taken at the start
    // stays usable.
    CFxObjectCache::Reset(line.openObject().get());
    EXPECT_EQ(cache->GetEntget(), nullptr);
    EXPECT_EQ(cache->GetEntgetWithDefaults(), nullptr);
    // An object's cache is the same one on every call.
    EXPECT_EQ(CFxObjectCache::Get(line)->GetKVTCache(), cache);
}

} // namespace
