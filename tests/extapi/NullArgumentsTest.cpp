// NULL for every pointer argument the kit takes. Every operation of the operation table, called
// through its libKVT export as an extension calls it, with NULL for one of its pointer arguments (a
// text, a point, a name, a chain, an output, a callback, a handle, a dialog out-parameter) and
// usable values for the others, answers its failure with ERRNO 4 and changes nothing: not the
// drawing, not the command line, not the sets, hooks or notifications. Only the arguments whose
// description says what NULL means there are passed over; their masks are generated from the same
// descriptions as kvt.h, so the page and the program cannot disagree. The rows come from the
// operation table itself: an operation added later is covered, or fails here.
#include "FxSetOperationsFixture.h"
#include "KvtAddressArgument.h"
#include "kvt.h"
#include "kvt_null_arguments.h"
#include "OdDbObjectIterator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

using namespace fxapitest;

namespace {

// The compiler's va_list carries attributes that type traits drop: nothing to warn about here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
#pragma GCC diagnostic ignored "-Wignored-attributes"

template <typename T> constexpr bool kIsBuffer = std::is_same_v<T, char*> || std::is_same_v<T, kvt_wchar*>;

constexpr int kBufferSize = 1024;

// Usable values of every argument type, filled in by the fixture: a text, a point, the identity
// matrix, the line's name, a chain of one text, room for every answer, callbacks that do nothing.
struct Usable {
    double point[3] = {1, 2, 0};
    double matrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    double out[16] = {};
    char text[kBufferSize] = {};
    kvt_wchar wide[kBufferSize] = {};
    int64_t name[2] = {0, 0};
    int64_t outName[2] = {0, 0};
    kvt_resbufA* chainA = nullptr;
    kvt_resbufW* chainW = nullptr;
    kvt_resbufA recordA = {};
    kvt_resbufW recordW = {};
    kvt_resbufA* outChainA = nullptr;
    kvt_resbufW* outChainW = nullptr;
    OdResBuf* outOdChain = nullptr;
    int ints[4] = {};
    short shorts[4] = {};
    bool flags[4] = {};
    char* outText = nullptr;
    kvt_wchar* outWide = nullptr;
    kvt_hwnd outWindow = nullptr;
    kvt_selset_hook outHook = nullptr;
};
Usable* g_usable = nullptr;

int EntityHook(const int64_t*) {
    return KVT_NORM;
}
int MouseHook(int, const double*, const double*) {
    return KVT_NORM;
}
int DragCallback(double*, double (*)[4]) {
    return KVT_NORM;
}
int Painter(void*, void*, int, int, int, int, double, double, double, double, double, double, double, double,
            int, int, int) {
    return 0;
}

template <typename T> T UsableValue() {
    Usable& u = *g_usable;
    if constexpr (std::is_same_v<T, const char*>)
        return "KVTNULLPROBE";
    else if constexpr (std::is_same_v<T, const kvt_wchar*>)
        return u"KVTNULLPROBE";
    else if constexpr (std::is_same_v<T, char*>)
        return u.text;
    else if constexpr (std::is_same_v<T, kvt_wchar*>)
        return u.wide;
    else if constexpr (std::is_same_v<T, const double*> || std::is_same_v<T, const void*>)
        return u.point;
    else if constexpr (std::is_same_v<T, double*>)
        return u.out;
    else if constexpr (std::is_same_v<T, const double(*)[4]> || std::is_same_v<T, double(*)[4]>)
        return u.matrix;
    else if constexpr (std::is_same_v<T, const int64_t*>)
        return u.name;
    else if constexpr (std::is_same_v<T, int64_t*>)
        return u.outName;
    else if constexpr (std::is_same_v<T, const kvt_resbufA*>)
        return u.chainA;
    else if constexpr (std::is_same_v<T, const kvt_resbufW*>)
        return u.chainW;
    else if constexpr (std::is_same_v<T, kvt_resbufA*>)
        return &u.recordA;
    else if constexpr (std::is_same_v<T, kvt_resbufW*>)
        return &u.recordW;
    else if constexpr (std::is_same_v<T, kvt_resbufA**>)
        return &u.outChainA;
    else if constexpr (std::is_same_v<T, kvt_resbufW**>)
        return &u.outChainW;
    else if constexpr (std::is_same_v<T, OdResBuf**>)
        return &u.outOdChain;
    else if constexpr (std::is_same_v<T, int*> || std::is_same_v<T, int32_t*>)
        return u.ints;
    else if constexpr (std::is_same_v<T, short*>)
        return u.shorts;
    else if constexpr (std::is_same_v<T, bool*>)
        return u.flags;
    else if constexpr (std::is_same_v<T, char**>)
        return &u.outText;
    else if constexpr (std::is_same_v<T, kvt_wchar**>)
        return &u.outWide;
    else if constexpr (std::is_same_v<T, kvt_hwnd*>)
        return &u.outWindow;
    else if constexpr (std::is_same_v<T, kvt_selset_hook*>)
        return &u.outHook;
    else if constexpr (std::is_same_v<T, kvt_entity_hook>)
        return &EntityHook;
    else if constexpr (std::is_same_v<T, kvt_mouse_hook>)
        return &MouseHook;
    else if constexpr (std::is_same_v<T, kvt_drag_callback>)
        return &DragCallback;
    else if constexpr (std::is_same_v<T, kvt_image_painter>)
        return &Painter;
    else if constexpr (std::is_same_v<T, intptr_t>)
        return reinterpret_cast<intptr_t>(u.ints);
    else if constexpr (std::is_same_v<T, double>)
        return 1.0;
    else if constexpr (std::is_pointer_v<T>) // a window, a module, a tracker, memory: an address
        return reinterpret_cast<T>(u.out);
    else
        return T{};
}

// Argument i of a call with NULL at nullAt; an int that gives a text buffer's size gives it whole.
template <typename T> T Argument(size_t i, size_t nullAt, bool sizeOfBuffer) {
    if constexpr (kKvtIsAddress<T>) {
        if (i == nullAt)
            return T{};
    }
    if constexpr (std::is_same_v<T, int>) {
        if (sizeOfBuffer)
            return kBufferSize;
    }
    return UsableValue<T>();
}

struct Row {
    std::string name;
    std::vector<size_t> addresses; // positions of the address arguments
    unsigned mayBeNull = 0;
    // Calls with NULL at that position: true when it answered its failure value.
    std::function<bool(size_t)> call;
};

template <typename R> bool IsFailure(R answer, bool minusOne) {
    if constexpr (std::is_same_v<R, int>)
        return answer == (minusOne ? -1 : KVT_ERROR);
    else
        return answer == R{};
}

template <typename R, typename... A, size_t... I>
bool CallWithNull(R (*function)(A...), bool minusOne, size_t nullAt, std::index_sequence<I...>) {
    // The size of a buffer: the int after it, or (kvt_getenv) the int before a buffer that ends the list.
    constexpr bool before[] = {false, kIsBuffer<A>...};
    constexpr bool after[] = {kIsBuffer<A>..., false};
    if constexpr (std::is_void_v<R>) {
        function(Argument<A>(I, nullAt, before[I] || after[I + 1])...);
        return true;
    } else {
        return IsFailure(function(Argument<A>(I, nullAt, before[I] || after[I + 1])...), minusOne);
    }
}

template <typename... A> std::vector<size_t> Addresses() {
    constexpr bool addresses[] = {kKvtIsAddress<A>..., false};
    std::vector<size_t> positions;
    for (size_t i = 0; i < sizeof...(A); ++i)
        if (addresses[i])
            positions.push_back(i);
    return positions;
}

template <typename R, typename... A> Row MakeRow(const char* name, unsigned mayBeNull, R (*function)(A...)) {
    const bool minusOne = std::string(name).rfind("kvt_append", 0) == 0;
    return {name, Addresses<A...>(), mayBeNull, [function, minusOne](size_t at) {
                return CallWithNull(function, minusOne, at, std::index_sequence_for<A...>());
            }};
}
// The variadic forms: their fixed arguments, with no values after them.
template <typename R, typename... A>
Row MakeRow(const char* name, unsigned mayBeNull, R (*function)(A..., ...)) {
    return {name, Addresses<A...>(), mayBeNull, [function](size_t at) {
                if constexpr ((kKvtIsAddress<A> || ... || false))
                    return IsFailure(function(Argument<A>(0, at, false)...), false);
                else
                    return (void)at, true;
            }};
}

#define FX_NULL_ROW(name, kvt, result, n, ...) MakeRow(#kvt, KVT_MAY_BE_NULL_##kvt, &kvt),
std::vector<Row> Rows() {
    return {FX_API_OPERATIONS(FX_NULL_ROW, FX_NULL_ROW)};
}
#undef FX_NULL_ROW
#pragma GCC diagnostic pop

class NullArgumentsTest : public SetOperationsTest {
protected:
    void SetUp() override {
        SetOperationsTest::SetUp();
        api->AttachDocument(document.get());
        usable = std::make_unique<Usable>();
        g_usable = usable.get();
        CFxAPI::GetEntityName(line, usable->name);
        usable->chainA = kvt_buildlist(KVT_RT_STRING, "x", 0);
        usable->chainW = kvt_buildlistw(KVT_RT_STRING, u"x", 0);
    }
    void TearDown() override {
        kvt_relrb(usable->chainA);
        kvt_relrbw(usable->chainW);
        g_usable = nullptr;
        usable.reset();
        SetOperationsTest::TearDown();
    }
    // What a refused call must leave as it was: every entity of model space with its data, the
    // next handle, the drawing's change count, the command line, the message box, the
    // notifications sent, the current selection, the registered sets and the redraws.
    std::string State() {
        std::ostringstream state;
        OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
        for (OdDbObjectIteratorPtr it = space->newIterator(true, false); !it->done(); it->step()) {
            int64_t name[2];
            CFxAPI::GetEntityName(it->objectId(), name);
            kvt_resbufW* data = api->EntGetW(name, 1);
            for (const kvt_resbufW* group = data; group; group = group->next) {
                state << group->restype << ':';
                if (group->restype == 0 || group->restype == 8 || group->restype == 5)
                    state << QString::fromUtf16(group->value.string).toStdString();
                else if (group->restype >= 10 && group->restype < 40)
                    state << group->value.point[0] << ',' << group->value.point[1] << ','
                          << group->value.point[2];
                else if (group->restype >= 40 && group->restype < 60)
                    state << group->value.real;
                state << ' ';
            }
            api->RelRbW(data);
            state << (it->objectId().isErased() ? "erased" : "") << '\n';
        }
        state << "next handle " << OdUInt64(db->handseed()) << " DBMOD " << db->getDBMOD() << '\n'
              << "printed " << services.printed << "\nbox " << services.boxText << "\nsent "
              << api->sent.size() << " selected " << document->main.GetCount() << " sets "
              << api->GetSelectionSets()->GetCount() << " redraws " << document->redraws << '\n';
        return state.str();
    }
    std::unique_ptr<Usable> usable;
};

TEST_F(NullArgumentsTest, EveryPointerArgumentRefusesNullWithErrno4AndChangesNothing) {
    ASSERT_EQ(FXAPI(), api.get());
    size_t refused = 0, taken = 0;
    for (const Row& row : Rows()) {
        for (const size_t at : row.addresses) {
            if (row.mayBeNull >> at & 1u) {
                ++taken;
                continue;
            }
            const std::string before = State();
            db->setERRNO(0);
            EXPECT_TRUE(row.call(at))
                << row.name << " with NULL as argument " << at + 1 << " answered success";
            EXPECT_EQ(db->getERRNO(), KVT_ERRNO_NULL_ARGUMENT) << row.name << " argument " << at + 1;
            const std::string after = State();
            EXPECT_EQ(after, before) << row.name << " with NULL as argument " << at + 1
                                     << " changed the state";
            if (after != before) { // the next call starts from a fresh drawing again
                TearDown();
                SetUp();
            }
            ++refused;
        }
        // A mask marks only address arguments of the operation.
        unsigned addressBits = 0;
        for (const size_t at : row.addresses)
            addressBits |= 1u << at;
        EXPECT_EQ(row.mayBeNull & ~addressBits, 0u) << row.name;
    }
    EXPECT_GT(refused, 700u);
    EXPECT_GT(taken, 50u);
}

// The values of a (type, value) list are arguments too: a NULL where a point or bytes are wanted
// fails the whole list (it was taken as a zero point or zero bytes), and so does a NULL text of a
// command list (it was an Enter nobody gave, which repeats the last command); kvt_command runs
// nothing of it. A NULL text of kvt_buildlist is an empty text and a NULL name {0, 0}, as the page
// says.
TEST_F(NullArgumentsTest, ANullValueInAListFailsTheList) {
    ASSERT_EQ(FXAPI(), api.get());
    struct Case {
        const char* name;
        std::function<bool()> refused;
    };
    const char* noText = nullptr;
    const double* noPoint = nullptr;
    const Case cases[] = {
        {"a point", [&] { return kvt_buildlist(KVT_RT_POINT3D, noPoint, 0) == nullptr; }},
        {"a group 10 point", [&] { return kvt_buildlist(10, noPoint, 0) == nullptr; }},
        {"bytes", [&] { return kvt_buildlist(KVT_RT_BINARY, 4, noText, 0) == nullptr; }},
        {"a command's text",
         [&] { return kvt_command(KVT_RT_STRING, "_LINE", KVT_RT_STRING, noText, 0) == KVT_ERROR; }},
        {"a command's first text", [&] { return kvt_command(KVT_RT_STRING, noText, 0) == KVT_ERROR; }},
        {"a command's point",
         [&] { return kvt_command(KVT_RT_STRING, "_LINE", KVT_RT_POINT3D, noPoint, 0) == KVT_ERROR; }},
    };
    for (const Case& c : cases) {
        const std::string before = State();
        db->setERRNO(0);
        EXPECT_TRUE(c.refused()) << c.name;
        EXPECT_EQ(db->getERRNO(), KVT_ERRNO_NULL_ARGUMENT) << c.name;
        EXPECT_EQ(State(), before) << c.name;
    }
    kvt_resbufA* kept =
        kvt_buildlist(KVT_RT_STRING, noText, KVT_RT_ENTITY, static_cast<const int64_t*>(nullptr), 0);
    ASSERT_NE(kept, nullptr);
    EXPECT_STREQ(kept->value.string, "");
    EXPECT_EQ(kept->next->value.name[0] | kept->next->value.name[1], 0);
    kvt_relrb(kept);
}

// The generated masks take what the descriptions promise, among them the NULLs extensions rely on.
TEST_F(NullArgumentsTest, TheDocumentedNullsAreTaken) {
    EXPECT_EQ(KVT_MAY_BE_NULL_kvt_entnext, 0x1u);
    EXPECT_EQ(KVT_MAY_BE_NULL_kvt_ssget, 0xFu);
    EXPECT_EQ(KVT_MAY_BE_NULL_kvt_getpoint, 0x3u);
    EXPECT_EQ(KVT_MAY_BE_NULL_kvt_getpointw, 0x3u); // a wide twin takes its ANSI line's
    EXPECT_EQ(KVT_MAY_BE_NULL_kvt_entget, 0x0u);
    int64_t first[2] = {0, 0};
    ASSERT_EQ(kvt_entnext(nullptr, first), KVT_NORM);
    EXPECT_EQ(std::vector<int64_t>(first, first + 2), Name(circles[0]));
    int64_t set[2] = {0, 0};
    ASSERT_EQ(kvt_ssget("X", nullptr, nullptr, nullptr, set), KVT_NORM);
    int32_t length = 0;
    EXPECT_EQ(kvt_sslength(set, &length), KVT_NORM);
    EXPECT_EQ(length, 4);
    kvt_ssfree(set);
    EXPECT_EQ(kvt_relrb(nullptr), KVT_NORM);
}

} // namespace
