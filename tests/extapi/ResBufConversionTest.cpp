// Conversions between the drawing library's result buffers and the wide chains of extensions:
// value types by group code, extended data and its marker, names of entities and selection sets,
// and failures that keep nothing.

#include "CFxAPIImpl.h"
#include "CKVTSelectionSets.h"
#include "FxApiTestFixture.h"
#include "FxFakeSelectionSet.h"
#include "OdDbSelectionSet.h"
#include "OdResBuf.h"
#include "kvt_resbufW.h"

#include <malloc.h>

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace fxapitest;

namespace {

// A glibc reading that means something only as the difference between two moments. Small freed
// blocks kept in the allocator's caches may still be counted, so comparisons need some slack.
std::size_t HeapInUse() {
    return mallinfo2().uordblks;
}

// Links the buffers into one chain and answers its head.
OdResBufPtr Chain(std::initializer_list<OdResBufPtr> buffers) {
    // Each buffer is kept alive by the one before it once the argument list is gone, and the head
    // by the returned pointer alone. An empty list gives a null pointer.
    OdResBufPtr head, tail;
    for (const OdResBufPtr& rb : buffers) {
        if (head.isNull())
            head = rb;
        else
            tail->setNext(rb.get());
        tail = rb;
    }
    return head;
}

std::vector<int> Restypes(const kvt_resbufW* chain) {
    std::vector<int> types;
    for (; chain; chain = chain->next)
        types.push_back(chain->restype);
    return types;
}

// The pointer is taken by value, so the walk moves a counted reference of its own and the caller's
// pointer stays at the head.
std::vector<int> Restypes(OdResBufPtr chain) {
    std::vector<int> types;
    for (; !chain.isNull(); chain = chain->next())
        types.push_back(chain->restype());
    return types;
}

// Keeps the latest result of each direction, so that a test can feed one conversion into the
// other. Each helper replaces the former result, and pointers into it must not be used after that.
class ConversionTest : public ApiDocumentTest {
protected:
    // The SDK chain as a wide chain: the status, and the chain in wide.
    int ToWide(const OdResBufPtr& chain, bool xdata = true, bool marker = false) {
        // The former chain is released before the pointer is overwritten. The address 1 then shows
        // whether the call stores a result: every outcome, failure included, must replace it, or
        // the next release would be given a bogus pointer.
        api->RelRbW(wide);
        wide = reinterpret_cast<kvt_resbufW*>(1);
        return api->OdResBufToResbufChain(chain.get(), &wide, xdata, marker);
    }
    // The wide chain as SDK buffers: the status, and the chain in sdk.
    int ToSdk(const kvt_resbufW* chain) {
        // The reference held by sdk travels through the raw pointer. Whatever comes back, the old
        // chain or a new one, is taken over by attach without raising its count.
        OdResBuf* result = sdk.detach();
        const int status = api->ResbufChainToOdResBuf(chain, &result);
        sdk.attach(result);
        return status;
    }
    // Releasing the wide chain needs the fixture's api, so both results go before the base is torn
    // down.
    void TearDown() override {
        api->RelRbW(wide);
        sdk = nullptr;
        ApiDocumentTest::TearDown();
    }
    kvt_resbufW* wide = nullptr;
    OdResBufPtr sdk;
};

TEST_F(ConversionTest, ExtendedDataIsIncludedOnlyWhenAskedWithItsMarker) {
    const OdResBufPtr chain = Chain({OdResBuf::newRb(0, "LINE"), OdResBuf::newRb(8, "0"),
                                     OdResBuf::newRb(1001, "APP"), OdResBuf::newRb(1000, "note")});
    // The marker, a record of restype -3 with the value 0, is put in just before the first 1001.
    ASSERT_EQ(ToWide(chain, true, true), 5100);
    EXPECT_EQ(Restypes(wide), (std::vector<int>{0, 8, -3, 1001, 1000}));
    EXPECT_EQ(wide->next->next->value.shortValue, 0);
    EXPECT_EQ(std::u16string(wide->next->next->next->next->value.string), u"note");
    ASSERT_EQ(ToWide(chain, true, false), 5100);
    EXPECT_EQ(Restypes(wide), (std::vector<int>{0, 8, 1001, 1000}));
    // Without extended data the chain ends before 1001, and asking for the marker adds nothing.
    ASSERT_EQ(ToWide(chain, false, true), 5100);
    EXPECT_EQ(Restypes(wide), (std::vector<int>{0, 8}));

    // The marker made by the reverse conversion comes back once.
    ASSERT_EQ(ToWide(chain, true, true), 5100);
    ASSERT_EQ(ToSdk(wide), 5100);
    EXPECT_EQ(Restypes(sdk), (std::vector<int>{0, 8, -3, 1001, 1000}));
    ASSERT_EQ(ToWide(sdk, true, true), 5100);
    EXPECT_EQ(Restypes(wide), (std::vector<int>{0, 8, -3, 1001, 1000}));
    // A marker already in the source counts as extended data and is left out with it.
    ASSERT_EQ(ToWide(sdk, false, true), 5100);
    EXPECT_EQ(Restypes(wide), (std::vector<int>{0, 8}));
}

TEST_F(ConversionTest, EachGroupBecomesARecordOfItsValueType) {
    OdResBufPtr int8 = OdResBuf::newRb(280);
    // As a byte -2 is 0xFE; widened without its sign it would arrive as 254.
    int8->setInt8(-2);
    OdResBufPtr chunk = OdResBuf::newRb(310);
    chunk->setBinaryChunk(OdBinaryData{1, 2, 3});
    OdResBufPtr handle = OdResBuf::newRb(5);
    handle->setHandle(OdDbHandle(OdUInt64(0x2A)));
    const OdResBufPtr chain =
        Chain({OdResBuf::newRb(290, true), int8, OdResBuf::newRb(70, OdInt16(-7)),
               OdResBuf::newRb(90, OdInt32(70000)), OdResBuf::newRb(40, 2.5),
               OdResBuf::newRb(10, OdGePoint3d(1, 2, 3)), chunk, handle, OdResBuf::newRb(1, "text")});
    ASSERT_EQ(ToWide(chain), 5100);
    ASSERT_EQ(Restypes(wide), (std::vector<int>{290, 280, 70, 90, 40, 10, 310, 5, 1}));
    // The checks below move r one record at a time, so they must stay in the order of the chain.
    // This works inside the macros because EXPECT_EQ evaluates its arguments once.
    const kvt_resbufW* r = wide;
    EXPECT_EQ(r->value.shortValue, 1);
    EXPECT_EQ((r = r->next)->value.shortValue, -2) << "8-bit values are sign-extended";
    EXPECT_EQ((r = r->next)->value.shortValue, -7);
    EXPECT_EQ((r = r->next)->value.longValue, 70000);
    EXPECT_EQ((r = r->next)->value.real, 2.5);
    EXPECT_EQ((r = r->next)->value.point[2], 3);
    r = r->next;
    ASSERT_EQ(r->value.binary.length, 3);
    EXPECT_EQ(r->value.binary.bytes[2], 3);
    EXPECT_EQ(std::u16string((r = r->next)->value.string), u"2A") << "a handle as hexadecimal text";
    EXPECT_EQ(std::u16string((r = r->next)->value.string), u"text");
}

TEST_F(ConversionTest, ObjectIdsTravelAsEntityNamesAndBack) {
    const OdDbObjectId line = AddLine();
    OdResBufPtr owner = OdResBuf::newRb(330);
    owner->setObjectId(line);
    ASSERT_EQ(ToWide(owner), 5100);
    ASSERT_EQ(Restypes(wide), (std::vector<int>{330}));
    OdDbObjectId resolved;
    // The name is resolved back to an id instead of being compared as numbers, so the test does
    // not depend on how names are formed.
    ASSERT_EQ(CFxAPI::GetObjectId(wide->value.name, resolved), 5100);
    EXPECT_EQ(resolved, line);

    // Back, and a record of restype 5006 itself.
    int64_t name[2];
    CFxAPI::GetEntityName(line, name);
    kvt_resbufW* named = api->BuildListW(5006, name, 0);
    // Once linked, the second record belongs to the chain in wide and is released with it.
    wide->next = named;
    ASSERT_EQ(ToSdk(wide), 5100);
    ASSERT_EQ(Restypes(sdk), (std::vector<int>{330, 5006}));
    EXPECT_EQ(sdk->getObjectId(db.get()), line);
    EXPECT_EQ(sdk->next()->getObjectId(db.get()), line);
}

TEST_F(ConversionTest, WideRecordsBecomeBuffersOfTheirGroupCodesType) {
    const double flat[3] = {4, 5, 0};
    const double point[3] = {1, 2, 3};
    const char bytes[5] = {1, 2, 3, 4, 5};
    // A chunk takes two arguments, its length and its bytes, while 5016 and 5017 take none. The
    // closing 0 ends the list. Eleven records go in and ten buffers come out, as the 999 comment
    // is dropped and the 310 chunk becomes 1004.
    kvt_resbufW* chain = api->BuildListW(5002, flat, 10, point, 310, 5, bytes, 999, u"comment", 290, 2, 280,
                                         0x1FF, 70, -3, 5005, u"s", 5016, 5001, 1.5, 5017, 0);
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(ToSdk(chain), 5100);
    ASSERT_EQ(Restypes(sdk), (std::vector<int>{5002, 10, 1004, 290, 280, 70, 5005, 5016, 5001, 5017}))
        << "comments are skipped, every chunk is extended data";
    OdResBufPtr rb = sdk;
    // A 5002 record becomes a two-dimensional point, so the third coordinate is not carried over.
    EXPECT_EQ(rb->getPoint2d(), OdGePoint2d(4, 5));
    EXPECT_EQ((rb = rb->next())->getPoint3d(), OdGePoint3d(1, 2, 3));
    rb = rb->next();
    ASSERT_EQ(rb->getBinaryChunk().size(), 5u);
    EXPECT_EQ(rb->getBinaryChunk()[4], 5);
    EXPECT_EQ((rb = rb->next())->kind(), OdResBuf::kBool);
    // The record held 2: a value other than 0 or 1 still becomes true.
    EXPECT_TRUE(rb->getBool());
    // 0x1FF is cut to 0xFF, which is -1 as a signed byte.
    EXPECT_EQ((rb = rb->next())->getInt8(), -1) << "the low byte";
    EXPECT_EQ((rb = rb->next())->getInt16(), -3);
    EXPECT_EQ((rb = rb->next())->getString(), OdString("s"));
    EXPECT_EQ((rb = rb->next())->kind(), OdResBuf::kNone);
    EXPECT_EQ((rb = rb->next())->getDouble(), 1.5);
    api->RelRbW(chain);
}

// A set that is not registered is skipped and the call still succeeds, unlike the values that make
// a whole conversion fail.
TEST_F(ConversionTest, APickSetNeedsARegisteredSetAndOnlyItIsLeftOut) {
    const OdDbObjectId line = AddLine();
    TrackedSet registered, stranger;
    registered.set->Append(line, false);
    api->GetSelectionSets()->Add(registered.set);
    int64_t good[2], bad[2];
    // Both sets get a name in the same way, so registration is the difference under test.
    CFxAPI::GetSSName(registered.set, good);
    CFxAPI::GetSSName(stranger.set, bad);

    kvt_resbufW* chain = api->BuildListW(5005, u"a", 5007, bad, 5005, u"b", 5007, good, 0);
    ASSERT_EQ(ToSdk(chain), 5100);
    ASSERT_EQ(Restypes(sdk), (std::vector<int>{5005, 5005, 5007}))
        << "the records after an unregistered set are kept";
    // The buffer carries a selection set of the drawing library holding the members, here the one
    // line.
    OdDbSelectionSetPtr members = OdDbSelectionSet::cast(sdk->next()->next()->getPickSet());
    ASSERT_FALSE(members.isNull());
    ASSERT_EQ(members->numEntities(), 1u);
    EXPECT_EQ(members->objectIdArray()[0], line);
    api->RelRbW(chain);
    // This set was never added to the API object's sets, so the test deletes it itself.
    delete stranger.set;
}

// A value that cannot cross fails the whole conversion and leaves nothing behind: the caller's
// result keeps what it held (SDK buffers) or is null (wide chains).
TEST_F(ConversionTest, UnconvertibleValuesFailWithoutLeaks) {
    kvt_resbufW* unknown = api->BuildListW(5005, u"kept", 5001, 1.0, 0);
    // The record that cannot be converted comes last, so the failure happens when two buffers
    // could already have been made.
    unknown->next->next = api->NewRbW(5023);
    ASSERT_EQ(ToSdk(api->BuildListW(5005, u"before", 0)), 5100);
    // Kept only to compare addresses; the reference stays with sdk.
    OdResBuf* held = sdk.get();
    EXPECT_EQ(ToSdk(unknown), -5001);
    EXPECT_EQ(sdk.get(), held) << "the result is unchanged";

    OdResBufPtr mistyped = OdResBuf::newRb(70);
    // Group code 70 calls for a 16-bit integer, so a string in it is a mismatch of code and value.
    mistyped->setString(OdString("not a number"));
    const OdResBufPtr sdkBad[] = {Chain({OdResBuf::newRb(1, "x"), OdResBuf::newRb(OdResBuf::kRtListBeg)}),
                                  Chain({OdResBuf::newRb(1, "x"), mistyped})};
    for (const OdResBufPtr& chain : sdkBad) {
        EXPECT_EQ(ToWide(chain), -5001);
        EXPECT_EQ(wide, nullptr);
    }

    // The baseline is read after each failing conversion has run once, so memory set aside on
    // first use is not taken for a leak.
    const std::size_t before = HeapInUse();
    for (int run = 0; run < 100; ++run) {
        ToSdk(unknown);
        for (const OdResBufPtr& chain : sdkBad)
            ToWide(chain);
    }
    // Each run makes three failing conversions. A block of only 16 bytes left behind per run would
    // add 1600 bytes over the 100 runs and break the limit.
    EXPECT_LT(HeapInUse(), before + 1024) << "partial results are released";
    api->RelRbW(unknown);
}

TEST_F(ConversionTest, EmptyLoopingAndMissingArguments) {
    // An empty chain is a success with a null result, not an error.
    EXPECT_EQ(ToWide(OdResBufPtr()), 5100);
    EXPECT_EQ(wide, nullptr);
    ASSERT_EQ(ToSdk(api->BuildListW(5005, u"old", 0)), 5100);
    EXPECT_EQ(ToSdk(nullptr), 5100);
    EXPECT_TRUE(sdk.isNull()) << "an empty chain replaces the old result";

    // The temporary buffer lives until the end of the full expression, so the raw pointer is valid
    // throughout the call. What is refused is the missing place for the result.
    EXPECT_EQ(api->OdResBufToResbufChain(OdResBuf::newRb(1, "x").get(), nullptr, true, true), -5001);
    EXPECT_EQ(api->ConvertFromOdResBuf(OdResBuf::newRb(1, "x").get(), nullptr, true, true), -5001);
    kvt_resbufW* loop = api->BuildListW(5005, u"a", 5005, u"b", 0);
    EXPECT_EQ(api->ResbufChainToOdResBuf(loop, nullptr), -5001);
    // The second record now points back to the first, so a walk to the end would never finish.
    loop->next->next = loop;
    EXPECT_EQ(ToSdk(loop), -5001) << "a chain that never ends is refused";
    // The ring is opened again before the release, which needs a chain with an end.
    loop->next->next = nullptr;
    api->RelRbW(loop);

    // ConvertFromOdResBuf is the same conversion, and keeps the caller's buffers alive.
    const OdResBufPtr chain = Chain({OdResBuf::newRb(0, "LINE"), OdResBuf::newRb(1001, "APP")});
    // The call gets wide directly, without the helper's release. Nothing is lost, because the
    // empty conversion above left it null.
    ASSERT_EQ(api->ConvertFromOdResBuf(chain.get(), &wide, true, true), 5100);
    EXPECT_EQ(Restypes(wide), (std::vector<int>{0, -3, 1001}));
    // One reference, the test's own, means the conversion neither kept nor dropped one on the
    // head.
    EXPECT_EQ(chain->numRefs(), 1);
}

} // namespace
