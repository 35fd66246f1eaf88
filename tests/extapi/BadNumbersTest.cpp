// Numbers the kit refuses. Every operation of the operation table that takes a number (a double, a
// point of three doubles, a matrix), called through its libKVT export as an extension calls it,
// with NaN, +infinity or -infinity in one of them and usable values in the others, answers its
// failure with ERRNO 3; every operation that copies a text into a caller's buffer, given a size
// below 1, answers its failure with ERRNO 99. The rows come from the operation table itself, so
// that an operation added later is covered, or fails here. Then the values a chain or a (type,
// value) list carries: a chain with a coordinate or a real that is not finite is refused by every
// operation that would store it, and a short out of its range by the list builders, each
// changing nothing.
#include "FxSetOperationsFixture.h"
#include "kvt.h"
#include "OdDbObjectIterator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

using namespace fxapitest;

namespace {

const double kBadValues[] = {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};

// The compiler's va_list carries attributes that type traits drop: nothing to warn about here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
#pragma GCC diagnostic ignored "-Wignored-attributes"

template <typename T>
constexpr bool kIsNumber =
    std::is_same_v<T, double> || std::is_same_v<T, const double*> || std::is_same_v<T, const double (*)[4]>;

// Usable values of every type: 1.0, the point (1, 2, 0), the identity matrix, room for an
// answer behind an output pointer, zero and null for the rest.
double g_point[3] = {1, 2, 0};
double g_matrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
double g_out[16] = {};
double g_badPoint[3];
double g_badMatrix[4][4];

template <typename T> T Usable() {
    if constexpr (std::is_same_v<T, double>)
        return 1.0;
    else if constexpr (std::is_same_v<T, const double*>)
        return g_point;
    else if constexpr (std::is_same_v<T, const double(*)[4]>)
        return g_matrix;
    else if constexpr (std::is_same_v<T, double*>)
        return g_out;
    else
        return T{};
}

// The same, with the bad value where it stands for a number.
template <typename T> T Bad(double bad) {
    if constexpr (std::is_same_v<T, double>) {
        return bad;
    } else if constexpr (std::is_same_v<T, const double*>) {
        g_badPoint[0] = 1;
        g_badPoint[1] = bad;
        g_badPoint[2] = 0;
        return g_badPoint;
    } else {
        std::copy(&g_matrix[0][0], &g_matrix[0][0] + 16, &g_badMatrix[0][0]);
        g_badMatrix[3][1] = bad;
        return g_badMatrix;
    }
}

template <typename T> T Argument(size_t position, size_t badPosition, double bad) {
    if constexpr (kIsNumber<T>)
        return position == badPosition ? Bad<T>(bad) : Usable<T>();
    else
        return Usable<T>();
}

struct Row {
    std::string name;
    size_t numbers = 0; // positions of number arguments
    // Calls with the bad value at the number argument of that index: true when it answered its
    // failure value.
    std::function<bool(size_t number, double bad)> call;
    // Calls with a buffer and the size given; empty for an operation without a text buffer.
    std::function<bool(int size)> callWithBuffer;
};

template <typename T> constexpr bool kIsBuffer = std::is_same_v<T, char*> || std::is_same_v<T, kvt_wchar*>;
char g_text[64];

// The position of the size of a text buffer: the int after the buffer, or (kvt_getenv) the int
// before a buffer that comes last; -1 for none.
template <typename... A> constexpr int SizePosition() {
    constexpr bool buffers[] = {kIsBuffer<A>..., false};
    constexpr bool ints[] = {std::is_same_v<A, int>..., false};
    constexpr int count = static_cast<int>(sizeof...(A));
    for (int i = 0; i + 1 < count; ++i) {
        if (buffers[i] && ints[i + 1])
            return i + 1;
        if (i + 2 == count && ints[i] && buffers[i + 1])
            return i;
    }
    return -1;
}

template <typename T> T BufferArgument(size_t position, int sizePosition, int size) {
    if constexpr (kIsBuffer<T>)
        return reinterpret_cast<T>(g_text);
    else if constexpr (std::is_same_v<T, int>)
        return static_cast<int>(position) == sizePosition ? size : 0;
    else
        return Usable<T>();
}

template <typename R, typename... A, size_t... I>
bool CallWithBuffer(R (*function)(A...), int sizePosition, int size, std::index_sequence<I...>) {
    const R answer = function(BufferArgument<A>(I, sizePosition, size)...);
    return answer == -5001;
}

template <typename R, typename... A, size_t... I>
bool CallWithBad(R (*function)(A...), bool minusOne, size_t badPosition, double bad,
                 std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        function(Argument<A>(I, badPosition, bad)...);
        return true;
    } else {
        const R answer = function(Argument<A>(I, badPosition, bad)...);
        if constexpr (std::is_same_v<R, int>)
            return answer == (minusOne ? -1 : -5001);
        else
            return answer == R{};
    }
}

template <typename R, typename... A> Row MakeRow(const char* name, R (*function)(A...)) {
    Row row;
    row.name = name;
    constexpr bool kNumbers[] = {kIsNumber<A>..., false};
    std::vector<size_t> positions;
    for (size_t i = 0; i < sizeof...(A); ++i)
        if (kNumbers[i])
            positions.push_back(i);
    row.numbers = positions.size();
    if constexpr ((kIsNumber<A> || ... || false)) {
        const bool minusOne = row.name.rfind("kvt_append", 0) == 0;
        row.call = [function, positions, minusOne](size_t number, double bad) {
            return CallWithBad(function, minusOne, positions.at(number), bad,
                               std::index_sequence_for<A...>());
        };
    }
    constexpr int kSize = SizePosition<A...>();
    if constexpr (kSize >= 0 && std::is_same_v<R, int>) {
        row.callWithBuffer = [function](int size) {
            return CallWithBuffer(function, kSize, size, std::index_sequence_for<A...>());
        };
    }
    return row;
}
// Variadic operations take their numbers after the fixed arguments: the list rows below.
template <typename R, typename... A> Row MakeRow(const char* name, R (*)(A..., ...)) {
    Row row;
    row.name = name;
    return row;
}

#define FX_NUMBER_ROW(name, kvt, result, n, ...) MakeRow(#kvt, &kvt),
std::vector<Row> Rows() {
    return {FX_API_OPERATIONS(FX_NUMBER_ROW, FX_NUMBER_ROW)};
}
#undef FX_NUMBER_ROW
#pragma GCC diagnostic pop

class BadNumbersTest : public SetOperationsTest {
protected:
    void SetUp() override {
        SetOperationsTest::SetUp();
        api->AttachDocument(document.get());
    }
};

TEST_F(BadNumbersTest, EveryOperationRefusesANumberThatIsNotFinite) {
    ASSERT_EQ(FXAPI(), api.get());
    size_t checked = 0;
    for (const Row& row : Rows()) {
        for (size_t number = 0; number < row.numbers; ++number)
            for (const double bad : kBadValues) {
                db->setERRNO(0);
                const size_t before = EntityCount();
                EXPECT_TRUE(row.call(number, bad)) << row.name << " number " << number << " " << bad;
                EXPECT_EQ(db->getERRNO(), KVT_ERRNO_BAD_VALUE)
                    << row.name << " number " << number << " " << bad;
                EXPECT_EQ(EntityCount(), before) << row.name;
                ++checked;
            }
    }
    EXPECT_GT(checked, 0u);
}

TEST_F(BadNumbersTest, EveryBufferOfNoRoomIsRefused) {
    ASSERT_EQ(FXAPI(), api.get());
    size_t checked = 0;
    for (const Row& row : Rows()) {
        if (!row.callWithBuffer)
            continue;
        for (const int size : {0, -1, -100000}) {
            db->setERRNO(0);
            EXPECT_TRUE(row.callWithBuffer(size)) << row.name << " size " << size;
            EXPECT_EQ(db->getERRNO(), KVT_ERRNO_NO_ROOM) << row.name << " size " << size;
        }
        ++checked;
    }
    EXPECT_GT(checked, 20u);
}

// A chain that would be stored with a value that is not finite in it: refused, nothing made or
// changed. The value was stored as 0 before.
TEST_F(BadNumbersTest, ChainsWithAValueThatIsNotFiniteAreRefused) {
    const double from[3] = {0, 0, 0};
    const double to[3] = {10, 0, 0};
    for (const double bad : kBadValues) {
        kvt_resbufA* made = kvt_buildlist(KVT_RT_DXF0, "LINE", 10, from, 11, to, 0);
        ASSERT_NE(made, nullptr);
        made->next->value.point[1] = bad;
        const size_t before = EntityCount();
        int64_t name[2] = {7, 7};
        EXPECT_EQ(kvt_entmake(made), -5001) << bad;
        EXPECT_EQ(db->getERRNO(), KVT_ERRNO_BAD_VALUE);
        EXPECT_EQ(kvt_entmakex(made, name), -5001) << bad;
        EXPECT_EQ(name[0], 0);
        EXPECT_EQ(name[1], 0);
        EXPECT_EQ(EntityCount(), before) << bad;

        kvt_resbufA* circle = kvt_buildlist(KVT_RT_DXF0, "CIRCLE", 10, from, 40, 1.0, 0);
        circle->next->next->value.real = bad;
        EXPECT_EQ(kvt_entmake(circle), -5001) << bad;
        EXPECT_EQ(db->getERRNO(), KVT_ERRNO_BAD_VALUE);
        EXPECT_EQ(EntityCount(), before) << bad;
        kvt_relrb(circle);

        // kvt_entmod of the line: it keeps its end.
        const std::vector<int64_t> lineName = Name(line);
        kvt_resbufA* change = kvt_buildlist(-1, lineName.data(), 11, to, 0);
        change->next->value.point[0] = bad;
        EXPECT_EQ(kvt_entmod(change), -5001) << bad;
        EXPECT_EQ(db->getERRNO(), KVT_ERRNO_BAD_VALUE);
        EXPECT_EQ(OdDbLine::cast(line.openObject())->endPoint(), OdGePoint3d(30, 50, 0));
        kvt_relrb(change);

        // A system variable keeps its value.
        kvt_resbufA* value = kvt_buildlist(KVT_RT_REAL, 2.5, 0);
        const double textSize = db->getTEXTSIZE();
        value->value.real = bad;
        EXPECT_EQ(kvt_setvar("TEXTSIZE", value), -5001) << bad;
        EXPECT_EQ(db->getERRNO(), KVT_ERRNO_BAD_VALUE);
        EXPECT_EQ(db->getTEXTSIZE(), textSize);
        kvt_relrb(value);
        kvt_relrb(made);
    }
}

// The list builders refuse a value they cannot hold: null with ERRNO 3 in place of a chain with
// the value wrapped (70000 as 4464) or not finite. kvt_setvar of what they would have built is
// not reached; a chain made by hand with a long out of the variable's range is refused by it.
TEST_F(BadNumbersTest, ListBuildersRefuseValuesTheirTypesCannotHold) {
    const double bad[3] = {0, std::numeric_limits<double>::quiet_NaN(), 0};
    struct Case {
        const char* name;
        std::function<void*()> build;
    };
    const Case cases[] = {
        {"short 70000", [] { return static_cast<void*>(kvt_buildlist(KVT_RT_SHORT, 70000, 0)); }},
        {"short -40000", [] { return static_cast<void*>(kvt_buildlist(KVT_RT_SHORT, -40000, 0)); }},
        {"group 70 of 70000", [] { return static_cast<void*>(kvt_buildlist(70, 70000, 0)); }},
        {"wide short 70000", [] { return static_cast<void*>(kvt_buildlistw(KVT_RT_SHORT, 70000, 0)); }},
        {"real NaN",
         [] {
             return static_cast<void*>(
                 kvt_buildlist(KVT_RT_REAL, std::numeric_limits<double>::quiet_NaN(), 0));
         }},
        {"group 40 infinite",
         [] { return static_cast<void*>(kvt_buildlist(40, std::numeric_limits<double>::infinity(), 0)); }},
        {"point with NaN", [&] { return static_cast<void*>(kvt_buildlist(KVT_RT_POINT3D, bad, 0)); }},
        {"group 10 with NaN", [&] { return static_cast<void*>(kvt_buildlist(10, bad, 0)); }},
    };
    for (const Case& c : cases) {
        db->setERRNO(0);
        EXPECT_EQ(c.build(), nullptr) << c.name;
        EXPECT_EQ(db->getERRNO(), KVT_ERRNO_BAD_VALUE) << c.name;
    }
    // The edges of a short are taken.
    kvt_resbufA* edges = kvt_buildlist(KVT_RT_SHORT, 32767, KVT_RT_SHORT, -32768, 0);
    ASSERT_NE(edges, nullptr);
    EXPECT_EQ(edges->value.shortValue, 32767);
    EXPECT_EQ(edges->next->value.shortValue, -32768);
    kvt_relrb(edges);

    const short osmode = variables.getOSMODE();
    EXPECT_EQ(kvt_setvar("OSMODE", kvt_buildlist(KVT_RT_SHORT, 70000, 0)), -5001);
    EXPECT_EQ(variables.getOSMODE(), osmode);
    kvt_resbufA* wide = kvt_buildlist(KVT_RT_LONG, int32_t(70000), 0);
    EXPECT_EQ(kvt_setvar("OSMODE", wide), -5001);
    EXPECT_EQ(db->getERRNO(), KVT_ERRNO_BAD_VALUE);
    EXPECT_EQ(variables.getOSMODE(), osmode);
    kvt_relrb(wide);

    // kvt_command of a point with NaN runs nothing.
    EXPECT_EQ(kvt_command(KVT_RT_STRING, "_LINE", KVT_RT_POINT3D, bad, 0), -5001);
    EXPECT_EQ(db->getERRNO(), KVT_ERRNO_BAD_VALUE);

    // The single-value maker.
    kvt_resbufW* made = nullptr;
    EXPECT_EQ(kvt_appendshort(70, 70000, &made), -1);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(db->getERRNO(), KVT_ERRNO_BAD_VALUE);
    api->ResetMakerFailure();
}

} // namespace
