// Result-buffer chains of the extension-API object: value kinds, building, copying, editing and
// releasing, on a document with a drawing.

#include "CFxAPIImpl.h"
#include "FxApiTestFixture.h"
#include "kvt_resbufW.h"

#include <malloc.h>

#include <gtest/gtest.h>
#include <array>
#include <cstring>
#include <string>
#include <vector>

using namespace fxapitest;

namespace {

// The pointer is never read; the initialiser runs for its side effect, so that the environment is
// known to gtest before the first test starts. GoogleTest takes ownership of the object, so it
// must not be deleted here.
[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new FxDatabaseTestEnvironment);

// Building a string from a null pointer is undefined, so null becomes a visible text. It also
// keeps null apart from empty: a check against u"" fails when the record holds no string at all.
std::u16string Str(const char16_t* text) {
    return text ? std::u16string(text) : std::u16string(u"(null)");
}

// Bytes in use on the heap; a block that frees everything it made leaves it unchanged.
std::size_t HeapInUse() {
    // This is glibc's own count of allocated bytes, chunk overhead included. Other allocations may
    // shift it a little, which is why the tests compare with a margin of 1024 bytes instead of
    // asking for equality.
    return mallinfo2().uordblks;
}

class ChainsTest : public ApiDocumentTest {
protected:
    // The maker failure is reached through static functions and so belongs to no single api
    // object. Without the reset, a failure left by one test would show up in the next.
    void SetUp() override {
        ApiDocumentTest::SetUp();
        CFxAPIImpl::ResetMakerFailure();
    }
    // A null chain gives an empty vector, so a chain without records can be compared like any
    // other.
    std::vector<int> Restypes(const kvt_resbufW* chain) {
        std::vector<int> types;
        for (; chain; chain = chain->next)
            types.push_back(chain->restype);
        return types;
    }
    void MixedChainRun();
};

TEST_F(ChainsTest, RestypeValueTypeMapsGroupCodesToValueKinds) {
    // Each pair is a code and the kind expected for it. Close neighbours can differ, as 1070 gives
    // 5003 but 1071 gives 5010, and codes such as 85, 428 and -3 come back unchanged.
    const int cases[][2] = {{10, 5009},   {38, 5001},   {62, 5003},   {1004, 5022}, {1071, 5010},
                            {1040, 5001}, {1070, 5003}, {2000, 5005}, {85, 85},     {-3, -3},
                            {-1, 5006},   {-10, 5005},  {340, 5006},  {5003, 5003}, {0, 5005},
                            {330, 5006},  {999, 5005},  {1000, 5005}, {310, 5022},  {428, 428}};
    for (const auto& c : cases)
        EXPECT_EQ(api->RestypeValueType(c[0]), c[1]) << "code " << c[0];
}

TEST_F(ChainsTest, BuildListWTakesEachValueByItsKind) {
    const double point[3] = {1, 2, 3};
    // The arguments are pairs of type and value, ended by 0. They are variadic, so nothing
    // converts them: a real must be written 2.5 and not 2, and a point is passed as a pointer to
    // its doubles.
    kvt_resbufW* chain = api->BuildListW(5005, u"abc", 10, point, 5003, -32768, 5010, 70000, 5001, 2.5, 0);
    ASSERT_NE(chain, nullptr);
    // A record keeps the code it was given, here 10, while its value is read by the kind that code
    // maps to.
    EXPECT_EQ(Restypes(chain), (std::vector<int>{5005, 10, 5003, 5010, 5001}));
    EXPECT_EQ(Str(chain->value.string), u"abc");
    EXPECT_EQ(chain->next->value.point[2], 3);
    EXPECT_EQ(chain->next->next->value.shortValue, -32768);
    EXPECT_EQ(chain->next->next->next->value.longValue, 70000);
    api->RelRbW(chain);

    // A 2D point takes the drawing's elevation; 5020 is a string stored under group code 0.
    db->setELEVATION(7.5);
    // The -9 must not come through: the expected 7.5 shows that the third value of the array is
    // ignored for type 5002.
    const double flat[3] = {4, 5, -9};
    chain = api->BuildListW(5002, flat, 5020, u"LINE", 5005, nullptr, 0);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->value.point[2], 7.5);
    EXPECT_EQ(chain->next->restype, 0);
    EXPECT_EQ(Str(chain->next->value.string), u"LINE");
    EXPECT_EQ(Str(chain->next->next->value.string), u"") << "a null string is empty";
    api->RelRbW(chain);
}

TEST_F(ChainsTest, BuildListRefusesKindsItCannotHoldAndEmptyLists) {
    // Starting from 0 proves that the 13 below comes from this build. The valid first record does
    // not save the list: one refused kind makes the whole result null.
    db->setERRNO(0);
    EXPECT_EQ(api->BuildListW(5005, u"kept", 5011, 1, 0), nullptr);
    EXPECT_EQ(db->getERRNO(), 13);
    // The baseline is taken after one refused build, so memory set aside once on first use does
    // not count. A leak of 64 bytes in each of 100 runs would be 6400 bytes, well over the margin.
    const std::size_t before = HeapInUse();
    for (int i = 0; i < 100; ++i)
        api->BuildListW(5005, u"kept", 5011, 1, 0);
    // A record left behind in each run would add at least 100 * 64 bytes.
    EXPECT_LT(HeapInUse(), before + 1024) << "the partial chain is released";
    for (int type : {5012, 5013, 5015}) {
        EXPECT_EQ(api->BuildListW(type, 0), nullptr) << type;
        EXPECT_EQ(api->BuildListA(type, 0), nullptr) << type;
    }
    EXPECT_EQ(api->BuildListW(0), nullptr);
    // No closing 0 follows here, so the builder has to stop at 5000 itself and not read a further
    // argument.
    EXPECT_EQ(api->BuildListW(5000), nullptr);
    EXPECT_EQ(db->getERRNO(), 0) << "a new build clears the error number";
}

TEST_F(ChainsTest, AnsiListsHoldTheirOwnStrings) {
    const std::int64_t name[2] = {0, 42};
    // Types 5016 and 5017 take no value, so the next argument is already the next type. Reading a
    // value for 5016 would swallow the 5017 that is checked below.
    kvt_resbufA* chain = api->BuildListA(1, "text", 5006, name, 5016, 5017, 0);
    ASSERT_NE(chain, nullptr);
    EXPECT_STREQ(chain->value.string, "text");
    EXPECT_EQ(chain->next->value.name[1], 42);
    EXPECT_EQ(chain->next->next->next->restype, 5017);
    kvt_resbufA* copy = nullptr;
    EXPECT_EQ(api->CopyResbufA(chain, &copy), 5100);
    EXPECT_STREQ(copy->value.string, "text");
    // Both chains are released below, so a shared string would be freed twice.
    EXPECT_NE(copy->value.string, chain->value.string);
    api->RelRbA(chain);
    api->RelRbA(copy);
}

TEST_F(ChainsTest, NewRbGivesAZeroRecordWithItsOwnHeader) {
    kvt_resbufW* record = api->NewRbW(1);
    ASSERT_NE(record, nullptr);
    unsigned char zero[sizeof(record->value)] = {};
    EXPECT_EQ(record->next, nullptr);
    EXPECT_EQ(record->restype, 1);
    EXPECT_EQ(std::memcmp(&record->value, zero, sizeof zero), 0);
    // The cast relies on the public record lying at the start of its kvt_hostrecordW, where the
    // header pointer and the borrowed mark can be reached from the same address.
    auto* host = reinterpret_cast<kvt_hostrecordW*>(record);
    ASSERT_NE(host->header, nullptr);
    EXPECT_EQ(host->header->count, 1);
    EXPECT_EQ(host->borrowed, 0);
    api->RelRbW(record);
}

// Appender chains and records linked by hand, edited and released, many times over: a record,
// header or string left behind in each run would add at least 100 * 32 bytes.
TEST_F(ChainsTest, MixedChainsReleaseEverything) {
    // A first run outside the measurement lets one-time allocations happen before the baseline is
    // read.
    MixedChainRun();
    const std::size_t before = HeapInUse();
    for (int run = 0; run < 100; ++run)
        MixedChainRun();
    EXPECT_LT(HeapInUse(), before + 1024);
}

// ASSERT_EQ needs a function returning void, and a failed one leaves only this function: the
// calling test goes on, and the chain of that run stays unreleased.
void ChainsTest::MixedChainRun() {
    kvt_resbufW* chain = api->BuildListW(5005, u"one", 5001, 1.0, 0);
    kvt_resbufW* loose = api->NewRbW(5005);
    // Releasing the chain also frees its strings, so the text must come from the api's own
    // allocator; a literal could not be freed.
    loose->value.string = api->StrDupW(u"two");
    chain->next->next = loose;
    loose->next = api->NewRbW(5003);
    // The appender walks past the records linked by hand.
    ASSERT_EQ(api->AppendResbufW(&chain, 5010, std::array<int32_t, 1>{7}.data(), 0), 0);
    EXPECT_EQ(Restypes(chain), (std::vector<int>{5005, 5001, 5005, 5003, 5010}));
    // A removed record leaves its header pointing at nothing of it.
    EXPECT_EQ(api->RemoveResbufByType(&chain, 5010), 5100);
    // The tail was removed just before, so the new record has to be linked after the 5003 record.
    // Values are passed by pointer here, and the temporary array lives until the call has
    // returned.
    ASSERT_EQ(api->AppendResbufW(&chain, 5001, std::array<double, 1>{2.0}.data(), 0), 0);
    EXPECT_EQ(Restypes(chain), (std::vector<int>{5005, 5001, 5005, 5003, 5001}));
    // Only the first match goes: of the two 5005 records the later one stays. The match is the
    // head, which is why the call takes the address of the chain pointer and moves it on to 5001.
    EXPECT_EQ(api->RemoveResbufByType(&chain, 5005), 5100);
    EXPECT_EQ(api->RemoveResbufByType(&chain, 77), 5100) << "no such record: unchanged";
    EXPECT_EQ(Restypes(chain), (std::vector<int>{5001, 5005, 5003, 5001}));
    EXPECT_EQ(api->RelRbW(chain), 5100);
    EXPECT_EQ(api->RelRbW(nullptr), 5100);
}

TEST_F(ChainsTest, ABorrowedRecordIsLeftToItsOwner) {
    kvt_resbufW* chain = api->BuildListW(5003, 1, 5003, 2, 5003, 3, 0);
    kvt_resbufW* borrowed = chain->next;
    // The mark is set by hand on the middle one of three records, so the release has to free the
    // first and third and step over the second.
    reinterpret_cast<kvt_hostrecordW*>(borrowed)->borrowed = 1;
    kvt_resbufW* after = borrowed->next;
    api->RelRbW(chain);
    // The borrowed record survives, cut off from the released one after it.
    EXPECT_EQ(borrowed->value.shortValue, 2);
    // The third record is gone by now. A link still pointing to it would lead the second release
    // below into freed memory.
    EXPECT_EQ(borrowed->next, nullptr);
    (void)after;
    // With the mark cleared the record is released like any other, so the test leaves nothing
    // behind.
    reinterpret_cast<kvt_hostrecordW*>(borrowed)->borrowed = 0;
    api->RelRbW(borrowed);
}

TEST_F(ChainsTest, CopyKeepsBinaryChunksWithZerosAndRefusesNull) {
    // The zeros inside the data tell a copy by length from a copy as text, which would stop after
    // the first byte.
    const char bytes[10] = {1, 0, 2, 0, 0, 3, 0, 0, 0, 4};
    // Type 5022 takes two arguments, the length and then the bytes.
    kvt_resbufW* chain = api->BuildListW(5022, 10, bytes, 5005, u"s", 0);
    ASSERT_NE(chain, nullptr);
    // A pointer that is neither null nor valid shows that the refused call itself stores null. It
    // is never dereferenced.
    kvt_resbufW* copy = reinterpret_cast<kvt_resbufW*>(1);
    EXPECT_EQ(api->CopyResbufW(nullptr, &copy), -5001);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(api->CopyResbufW(chain, nullptr), -5001);
    ASSERT_EQ(api->CopyResbufW(chain, &copy), 5100);
    EXPECT_EQ(copy->value.binary.length, 10);
    EXPECT_EQ(std::memcmp(copy->value.binary.bytes, bytes, 10), 0);
    EXPECT_NE(copy->value.binary.bytes, chain->value.binary.bytes);
    EXPECT_EQ(Str(copy->next->value.string), u"s");
    api->RelRbW(chain);
    api->RelRbW(copy);
}

TEST_F(ChainsTest, LongStringsSplitIntoPiecesOf250) {
    // Every piece but the last is stored under 3 and the last under 1, so 600 characters give 250,
    // 250 and 100. Exactly 250 still fit one record, 251 leave a second piece of one character,
    // and an empty text makes no record.
    struct Case {
        int length;
        std::vector<int> restypes;
        std::vector<size_t> sizes;
    } cases[] = {{600, {3, 3, 1}, {250, 250, 100}}, {250, {1}, {250}}, {251, {3, 1}, {250, 1}}, {0, {}, {}}};
    for (const Case& c : cases) {
        const std::u16string text(static_cast<size_t>(c.length), u'x');
        kvt_resbufW* chain = nullptr;
        EXPECT_EQ(api->AppendLongString(0, text.c_str(), &chain), 0);
        EXPECT_EQ(Restypes(chain), c.restypes) << c.length;
        std::vector<size_t> sizes;
        for (kvt_resbufW* rb = chain; rb; rb = rb->next)
            sizes.push_back(Str(rb->value.string).size());
        EXPECT_EQ(sizes, c.sizes) << c.length;
        api->RelRbW(chain);
    }
    // A null text is not treated like an empty one: it gives a single 5005 record instead of no
    // record.
    kvt_resbufW* chain = nullptr;
    EXPECT_EQ(api->AppendLongString(0, nullptr, &chain), 0);
    EXPECT_EQ(Restypes(chain), std::vector<int>{5005});
    api->RelRbW(chain);
}

TEST_F(ChainsTest, MakersGiveOneRecordUnderTheirRestype) {
    const double point[3] = {1, 2, 3};
    const std::int64_t name[2] = {0, 99};
    kvt_resbufW* rb = nullptr;
    EXPECT_EQ(api->AppendReal(40, 1.5, &rb), 0);
    EXPECT_EQ(rb->restype, 40);
    EXPECT_EQ(rb->value.real, 1.5);
    // Each maker overwrites rb with a new record, so the old one has to be released before the
    // next call.
    api->RelRbW(rb);
    EXPECT_EQ(api->AppendShort(70, -0x1234, &rb), 0);
    EXPECT_EQ(rb->value.shortValue, -0x1234);
    api->RelRbW(rb);
    EXPECT_EQ(api->AppendPoint(10, point, &rb), 0);
    EXPECT_EQ(rb->value.point[2], 3);
    api->RelRbW(rb);
    EXPECT_EQ(api->AppendName(-1, name, &rb), 0);
    EXPECT_EQ(rb->value.name[1], 99);
    api->RelRbW(rb);
    // The length of 5 is disregarded when there are no bytes to go with it.
    EXPECT_EQ(api->AppendBinary(310, nullptr, 5, &rb), 0);
    EXPECT_EQ(rb->value.binary.length, 1) << "a null chunk is one zero byte";
    api->RelRbW(rb);
    EXPECT_EQ(api->AppendString(1, nullptr, &rb), 0);
    EXPECT_EQ(Str(rb->value.string), u"");
    api->RelRbW(rb);
    EXPECT_FALSE(CFxAPIImpl::HasMakerFailed());
    // A short the value does not fit would come out wrapped: the maker fails.
    EXPECT_EQ(api->AppendShort(70, 0x12345, &rb), -1);
    // Before the call rb still held the address of a released record, so the failing maker must
    // store null. 0x12345 is 74565, above the 32767 a short can hold; cut to 16 bits it would pass
    // for 9029.
    EXPECT_EQ(rb, nullptr);
    EXPECT_TRUE(CFxAPIImpl::HasMakerFailed());
    CFxAPIImpl::ResetMakerFailure();
}

TEST_F(ChainsTest, PushAndNameTheTypeRecord) {
    kvt_resbufW* chain = api->BuildListW(5020, u"LINE", 8, u"0", 0);
    const double value[3] = {1, 2, 3};
    EXPECT_EQ(api->PushResbuf(&chain, 10, value), 5100);
    EXPECT_EQ(api->PushResbuf(nullptr, 10, value), -5001);
    // The pushed record becomes the new head, and the record built with 5020 shows its stored code
    // 0.
    EXPECT_EQ(Restypes(chain), (std::vector<int>{10, 0, 8}));
    const std::int64_t name[2] = {0, 1234};
    // The call searches for the record with code 0, here the second one, and turns it in place
    // into a name under -1. A chain without such a record is refused, as the nameless one shows.
    EXPECT_EQ(api->SetResbufName(chain, name), 5100);
    EXPECT_EQ(chain->next->restype, -1);
    EXPECT_EQ(chain->next->value.name[1], 1234);
    kvt_resbufW* nameless = api->BuildListW(8, u"0", 0);
    EXPECT_NE(api->SetResbufName(nameless, name), 5100);
    api->RelRbW(nameless);
    api->RelRbW(chain);
}

TEST_F(ChainsTest, StringsAndMemory) {
    char* a = api->StrMallocA(3);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a[0], 0);
    api->StrFreeA(a);
    // The length does not count the closing zero, so 0 still gives a block with room for it, while
    // a negative length gives null.
    char16_t* w = api->StrMallocW(0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w[0], 0);
    api->StrFreeW(w);
    EXPECT_EQ(api->StrMallocA(-1), nullptr);
    EXPECT_EQ(api->Malloc(0), nullptr);
    api->Free(nullptr);
    api->StrFreeW(nullptr);
    char* copy = api->StrDupA("abc");
    EXPECT_STREQ(copy, "abc");
    api->StrFreeA(copy);
    // Null stays null here, whereas BuildListW turns a null string into an empty one.
    EXPECT_EQ(api->StrDupW(nullptr), nullptr);
}

TEST_F(ChainsTest, ClearErrorStoresZeroWithoutADrawingDoingNothing) {
    db->setERRNO(35);
    api->ClearError();
    EXPECT_EQ(db->getERRNO(), 0);
    CKVTWrapper detached;
    detached.ClearError(); // no document: nothing to clear, no crash
    // A refused kind sets the error number when there is a drawing; without one the refusal must
    // still end in null.
    EXPECT_EQ(detached.BuildListW(5011, 0), nullptr);
}

} // namespace
