// Chains kept packed by the object caches and handed out again: every value comes back as it was,
// and a handed-out chain is an ordinary chain of the host's, which its owner may cut, splice, grow,
// edit and release in any order.

#include "CFxAPIImpl.h"
#include "CFxPackedChain.h"
#include "FxApiTestFixture.h"
#include "kvt_resbufW.h"

#include <malloc.h>

#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

using namespace fxapitest;

namespace {

// Bytes in use on the heap. The long string, the long chunk and the record block of the chain
// below are too large for the allocator's small-block pool, so a leak of any of them shows here.
std::size_t HeapInUse() {
    return mallinfo2().uordblks;
}

const std::u16string kLongText(600, u'w');
constexpr int kChunkLength = 600;
constexpr int kFillers = 12;

class PackedChainTest : public ApiDocumentTest {
protected:
    // A chain with a value of every kind, a null string, an empty chunk and enough records that
    // their block is a large one.
    kvt_resbufW* Source() {
        const double start[3] = {1, 2, 3};
        const std::int64_t owner[2] = {0, 4242};
        kvt_resbufW* chain =
            api->BuildListW(5020, u"LINE", 5, u"1A", 330, owner, 100, u"AcDbEntity", 8, u"Walls", 62, 3, 90,
                            123456, 40, 2.5, 10, start, -3, 1001, u"APP", 1000, kLongText.c_str(), 0);
        std::vector<char> chunk(kChunkLength, 'b');
        chunk[1] = 0; // zeros inside a chunk are kept
        EXPECT_EQ(api->AppendResbufW(&chain, 1004, chunk.data(), kChunkLength), 0);
        EXPECT_EQ(api->AppendResbufW(&chain, 1004, nullptr, 0), 0);
        kvt_resbufW* nullString = api->NewRbW(1000);
        kvt_resbufW* tail = chain;
        while (tail->next)
            tail = tail->next;
        tail->next = nullString;
        for (int i = 0; i < kFillers; ++i)
            EXPECT_EQ(api->AppendResbufW(&chain, 1070, &i, 0), 0);
        return chain;
    }
    static std::vector<kvt_resbufW*> Records(kvt_resbufW* chain) {
        std::vector<kvt_resbufW*> records;
        for (; chain; chain = chain->next)
            records.push_back(chain);
        return records;
    }
    static std::u16string Text(const kvt_resbufW* rb) {
        return rb->value.string ? rb->value.string : u"(null)";
    }
    // Checks a copy against the source chain, value by value.
    void ExpectSameChain(const kvt_resbufW* copy);
    void EditHandedOutChains(const CFxPackedChain& packed);
};

void PackedChainTest::ExpectSameChain(const kvt_resbufW* copy) {
    std::vector<kvt_resbufW*> r = Records(const_cast<kvt_resbufW*>(copy));
    ASSERT_EQ(r.size(), 15u + kFillers);
    const std::vector<int> restypes = {0, 5, 330, 100, 8, 62, 90, 40, 10, -3, 1001, 1000, 1004, 1004, 1000};
    for (std::size_t i = 0; i < restypes.size(); ++i)
        EXPECT_EQ(r[i]->restype, restypes[i]) << i;
    EXPECT_EQ(Text(r[0]), u"LINE");
    EXPECT_EQ(Text(r[1]), u"1A");
    EXPECT_EQ(r[2]->value.name[1], 4242);
    EXPECT_EQ(Text(r[3]), u"AcDbEntity");
    EXPECT_EQ(Text(r[4]), u"Walls");
    EXPECT_EQ(r[5]->value.shortValue, 3);
    EXPECT_EQ(r[6]->value.longValue, 123456);
    EXPECT_EQ(r[7]->value.real, 2.5);
    EXPECT_EQ(r[8]->value.point[0], 1.0);
    EXPECT_EQ(r[8]->value.point[1], 2.0);
    EXPECT_EQ(r[8]->value.point[2], 3.0);
    EXPECT_EQ(Text(r[10]), u"APP");
    EXPECT_EQ(Text(r[11]), kLongText);
    ASSERT_EQ(r[12]->value.binary.length, kChunkLength);
    ASSERT_NE(r[12]->value.binary.bytes, nullptr);
    EXPECT_EQ(r[12]->value.binary.bytes[0], 'b');
    EXPECT_EQ(r[12]->value.binary.bytes[1], 0);
    EXPECT_EQ(r[12]->value.binary.bytes[kChunkLength - 1], 'b');
    EXPECT_EQ(r[13]->value.binary.length, 0);
    EXPECT_EQ(r[13]->value.binary.bytes, nullptr);
    EXPECT_EQ(r[14]->value.string, nullptr);
    for (int i = 0; i < kFillers; ++i)
        EXPECT_EQ(r[15 + i]->value.shortValue, i);
}

TEST_F(PackedChainTest, CopiesHoldEveryValueInPiecesOfTheirOwn) {
    kvt_resbufW* source = Source();
    std::unique_ptr<CFxPackedChain> packed = CFxPackedChain::Pack(source);
    api->RelRbW(source); // the packed chain needs nothing of it
    ASSERT_NE(packed, nullptr);
    kvt_resbufW* first = packed->Unpack();
    kvt_resbufW* second = packed->Unpack();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ExpectSameChain(first);
    ExpectSameChain(second);
    // Nothing is shared between two copies.
    std::vector<kvt_resbufW*> a = Records(first);
    std::vector<kvt_resbufW*> b = Records(second);
    EXPECT_NE(a[0]->value.string, b[0]->value.string);
    EXPECT_NE(a[11]->value.string, b[11]->value.string);
    EXPECT_NE(a[12]->value.binary.bytes, b[12]->value.binary.bytes);
    // A copy outlives the packed chain it came from.
    packed.reset();
    ExpectSameChain(first);
    api->RelRbW(first);
    api->RelRbW(second);

    EXPECT_EQ(CFxPackedChain::Pack(nullptr), nullptr);
}

// What owners of handed-out chains do with them: cut a chain in two and release the tail first,
// splice in records of their own and of another copy, append, remove, replace a string, name the
// type record, and free a string taken out of the chain after the chain is gone.
void PackedChainTest::EditHandedOutChains(const CFxPackedChain& packed) {
    kvt_resbufW* cut = packed.Unpack();
    ASSERT_NE(cut, nullptr);
    kvt_resbufW* middle = Records(cut)[5];
    kvt_resbufW* tail = middle->next;
    middle->next = nullptr;
    api->RelRbW(tail);
    EXPECT_EQ(Text(cut), u"LINE");
    api->RelRbW(cut);

    kvt_resbufW* edited = packed.Unpack();
    kvt_resbufW* donor = packed.Unpack();
    ASSERT_NE(edited, nullptr);
    ASSERT_NE(donor, nullptr);
    kvt_resbufW* own = api->NewRbW(5005);
    own->value.string = api->StrDupW(u"own");
    own->next = edited->next;
    edited->next = own;
    EXPECT_EQ(api->AppendResbufW(&edited, 1000, u"appended", 0), 0);
    EXPECT_EQ(Text(Records(edited).back()), u"appended");
    EXPECT_EQ(api->RemoveResbufByType(&edited, 62), 5100);
    kvt_resbufW* layer = Records(edited)[5];
    ASSERT_EQ(layer->restype, 8);
    api->StrFreeW(layer->value.string);
    layer->value.string = api->StrDupW(u"Doors");
    const std::int64_t name[2] = {0, 77};
    EXPECT_EQ(api->SetResbufName(edited, name), 5100);
    std::vector<kvt_resbufW*> records = Records(edited);
    EXPECT_EQ(records[0]->restype, -1);
    EXPECT_EQ(Text(records[1]), u"own");
    EXPECT_EQ(Text(layer), u"Doors");
    EXPECT_EQ(records[6]->restype, 90);
    // The donor's records after its layer go into the edited chain after its layer, and the
    // rest of the edited chain to the end of the donor's first part.
    kvt_resbufW* donorLayer = Records(donor)[4];
    kvt_resbufW* donorRest = donorLayer->next;
    kvt_resbufW* editedRest = layer->next;
    layer->next = donorRest;
    donorLayer->next = editedRest;
    EXPECT_EQ(layer->next->restype, 62);
    char16_t* taken = Records(donor)[1]->value.string;
    Records(donor)[1]->value.string = nullptr;
    api->RelRbW(edited);
    api->RelRbW(donor);
    EXPECT_EQ(std::u16string(taken), u"1A");
    api->StrFreeW(taken);
}

TEST_F(PackedChainTest, HandedOutChainsCanBeCutSplicedAndGrown) {
    kvt_resbufW* source = Source();
    std::unique_ptr<CFxPackedChain> packed = CFxPackedChain::Pack(source);
    api->RelRbW(source);
    ASSERT_NE(packed, nullptr);
    EditHandedOutChains(*packed);
    const std::size_t before = HeapInUse();
    for (int run = 0; run < 50; ++run)
        EditHandedOutChains(*packed);
    EXPECT_LT(HeapInUse(), before + 1024) << "every handed-out chain released whole";
    // The packed chain is untouched by what was done to its copies.
    kvt_resbufW* again = packed->Unpack();
    ExpectSameChain(again);
    api->RelRbW(again);
}

} // namespace
