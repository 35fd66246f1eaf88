// Each export forwards its arguments unchanged to the operation of the same row on the active
// document's extension-API object; one with a NULL pointer where its description does not say
// what NULL means (ERRNO 4), a number that is not finite (ERRNO 3) or a text buffer of no room
// (ERRNO 99) is refused here for every operation alike, before the operation runs. The variadic ones hand
// their arguments on as a va_list to the operation before them (kvt_buildlist to VBuildListA). A
// call that answers KVT_ERROR, or NULL where NULL is no answer of its own, without having set
// ERRNO gets a general one here, so that every failure an extension meets is readable.

#include "kvt.h"

#include "CFxAPI.h"
#include "CFxDatabase.h"
#include "FxApiFailure.h"
#include "KvtAddressArgument.h"
#include "kvt_null_arguments.h"

#include <cmath>
#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

namespace {

// The operations whose effect belongs to the calling module: the entity maker keeps an open block
// definition for the module that opened it.
template <auto Operation> constexpr bool kTellsCaller = false;
template <> constexpr bool kTellsCaller<&CFxAPI::EntMakeA> = true;
template <> constexpr bool kTellsCaller<&CFxAPI::EntMakeW> = true;
template <> constexpr bool kTellsCaller<&CFxAPI::EntMakeXA> = true;
template <> constexpr bool kTellsCaller<&CFxAPI::EntMakeXW> = true;

// The operations whose KVT_ERROR is an answer ("no"), not a failure: they set no error number.
template <auto Operation> constexpr bool kAnswersNo = false;
template <> constexpr bool kAnswersNo<&CFxAPI::IsEntityValid> = true;
template <> constexpr bool kAnswersNo<&CFxAPI::SsMemb> = true;
template <> constexpr bool kAnswersNo<&CFxAPI::IsEntity> = true;
template <> constexpr bool kAnswersNo<&CFxAPI::TblPurgeCheckA> = true;
template <> constexpr bool kAnswersNo<&CFxAPI::TblPurgeCheckW> = true;
template <> constexpr bool kAnswersNo<&CFxAPI::IsDirectoryA> = true;
template <> constexpr bool kAnswersNo<&CFxAPI::IsDirectoryW> = true;
template <> constexpr bool kAnswersNo<&CFxAPI::IsDatabaseHookActive> = true;
template <> constexpr bool kAnswersNo<&CFxAPI::IsDatabaseHookActiveAgain> = true;
template <> constexpr bool kAnswersNo<&CFxAPI::WcMatchA> = true;
template <> constexpr bool kAnswersNo<&CFxAPI::WcMatchW> = true;

// The operations whose NULL is an answer ("none": no arguments, no functions registered, no
// sub-keys, no drawing), not a failure: they set no error number. Every other operation that
// answers NULL failed, and ERRNO says why.
template <auto Operation> constexpr bool kNullIsNone = false;
template <> constexpr bool kNullIsNone<&CFxAPI::GetArgsA> = true;
template <> constexpr bool kNullIsNone<&CFxAPI::GetArgsW> = true;
template <> constexpr bool kNullIsNone<&CFxAPI::EngineGetArgs> = true;
template <> constexpr bool kNullIsNone<&CFxAPI::LispRequestListA> = true;
template <> constexpr bool kNullIsNone<&CFxAPI::LispRequestListW> = true;
template <> constexpr bool kNullIsNone<&CFxAPI::EngineListRequest> = true;
template <> constexpr bool kNullIsNone<&CFxAPI::RegEnumKeysA> = true;
template <> constexpr bool kNullIsNone<&CFxAPI::RegEnumKeysW> = true;
template <> constexpr bool kNullIsNone<&CFxAPI::GetDatabaseIfAny> = true;

// The compiler's va_list carries attributes that type traits drop: nothing to warn about here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
#pragma GCC diagnostic ignored "-Wignored-attributes"
template <typename T> bool IsNullAddress(T value) {
    if constexpr (kKvtIsAddress<T>)
        return value == T{};
    else
        return false;
}
// Whether an argument is NULL where the operation's description does not say what NULL means
// (bit i of mayBeNull set: argument i may be NULL; kvt_null_arguments.h, from the descriptions).
template <typename... T, size_t... I>
bool NullRefused(unsigned mayBeNull, std::index_sequence<I...>, T... values) {
    return ((!(mayBeNull >> I & 1u) && IsNullAddress(values)) || ... || false);
}
template <typename... T> bool AnyNullRefused(unsigned mayBeNull, T... values) {
    return NullRefused(mayBeNull, std::index_sequence_for<T...>(), values...);
}
#pragma GCC diagnostic pop

// The operations whose failure answer is -1 rather than KVT_ERROR: the single-value makers.
template <auto Operation> constexpr bool kFailsWithMinusOne = false;
template <> constexpr bool kFailsWithMinusOne<&CFxAPI::AppendString> = true;
template <> constexpr bool kFailsWithMinusOne<&CFxAPI::AppendLongString> = true;
template <> constexpr bool kFailsWithMinusOne<&CFxAPI::AppendBinary> = true;
template <> constexpr bool kFailsWithMinusOne<&CFxAPI::AppendShort> = true;
template <> constexpr bool kFailsWithMinusOne<&CFxAPI::AppendLong> = true;
template <> constexpr bool kFailsWithMinusOne<&CFxAPI::AppendReal> = true;
template <> constexpr bool kFailsWithMinusOne<&CFxAPI::AppendPoint> = true;
template <> constexpr bool kFailsWithMinusOne<&CFxAPI::AppendName> = true;

// A number argument that is not finite (NaN or infinite): a real, a coordinate of a point (three
// doubles) or an element of a matrix (four rows of four). No operation can use one: an entity,
// a view or a value made from it would come out as 0 or of no size.
bool AllFinite(const double* values, int count) {
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}
template <typename T> bool IsNonFinite(T value) {
    if constexpr (std::is_same_v<T, double>)
        return !std::isfinite(value);
    else if constexpr (std::is_same_v<T, const double*>)
        return value && !AllFinite(value, 3);
    else if constexpr (std::is_same_v<T, const double(*)[4]>)
        return value && !AllFinite(value[0], 16);
    else
        return false;
}
template <typename... T> bool AnyNonFinite(T... values) {
    return (IsNonFinite(values) || ... || false);
}

// A text buffer and its size, as an operation that copies a text out takes them: the buffer
// first and the size after it, or (kvt_getenv) the size and then the buffer. A buffer given with
// a size below 1 cannot take even the terminating zero: no operation can answer into it.
template <typename T>
constexpr bool kIsTextBuffer = std::is_same_v<T, char*> || std::is_same_v<T, kvt_wchar*>;
template <typename... T> struct BufferOfNoRoom;
template <> struct BufferOfNoRoom<> {
    static bool Check() { return false; }
};
template <typename T> struct BufferOfNoRoom<T> {
    static bool Check(T) { return false; }
};
template <typename A, typename B, typename... Rest> struct BufferOfNoRoom<A, B, Rest...> {
    static bool Check(A a, B b, Rest... rest) {
        if constexpr (kIsTextBuffer<A> && std::is_same_v<B, int>) {
            if (a && b < 1)
                return true;
        } else if constexpr (sizeof...(Rest) == 0 && std::is_same_v<A, int> && kIsTextBuffer<B>) {
            if (b && a < 1)
                return true;
        }
        return BufferOfNoRoom<B, Rest...>::Check(b, rest...);
    }
};
template <typename... T> bool AnyBufferOfNoRoom(T... values) {
    return BufferOfNoRoom<T...>::Check(values...);
}

// The answer to a call with a NULL it cannot take (ERRNO 4), a number that is not finite (ERRNO 3)
// or a buffer of no room (ERRNO 99): the error number in the drawing of the object called, the
// operation's failure value, and the operation is not called.
template <typename Result> Result Refuse(CFxAPI* api, short errorNumber, bool minusOne = false) {
    if (CFxDatabase* drawing = api->GetDatabaseIfAny())
        drawing->setERRNO(errorNumber);
    if constexpr (std::is_same_v<Result, int>)
        if (minusOne)
            return -1;
    return FxApiFailure<Result>();
}
template <auto Operation, typename Result> Result RefuseArguments(CFxAPI* api, short errorNumber) {
    return Refuse<Result>(api, errorNumber, kFailsWithMinusOne<Operation>);
}

// After a failed call: when the operation left ERRNO at 0 (it has no number of its own for the
// case), the general number explains it. The drawing is the one of the object called, as long as
// that is still the active document's (a call may close it).
void NoteFailure(CFxAPI* called) {
    if (FXAPI() != called)
        return;
    CFxDatabase* drawing = called->GetDatabaseIfAny();
    if (drawing && drawing->getERRNO() == 0)
        drawing->setERRNO(KVT_ERRNO_FAILED);
}

// An error the program raised inside an operation never crosses into the extension's C code: the
// call fails with the general error number, and the command line names the export that failed.
void TellCaughtError(CFxAPI* api, const char* exportName, const char* why) {
    std::u16string line = u"\nThe extension call ";
    for (const char* c = exportName; *c; ++c)
        line += char16_t(static_cast<unsigned char>(*c));
    line += u" failed: ";
    for (const char* c = why; *c; ++c)
        line += char16_t(static_cast<unsigned char>(*c));
    line += u".";
    if (FXAPI() == api) {
        if (CFxDatabase* drawing = api->GetDatabaseIfAny())
            drawing->setERRNO(KVT_ERRNO_FAILED);
        try {
            api->PromptW(line.c_str());
        } catch (...) {
        }
    }
}

// Calls the operation, noting a failure that set no error number.
template <auto Operation, unsigned MayBeNull, typename... T>
auto Forward(const char* exportName, CFxAPI* api, T... values) {
    using Result = decltype((api->*Operation)(values...));
    if (AnyNonFinite(values...))
        return RefuseArguments<Operation, Result>(api, KVT_ERRNO_BAD_VALUE);
    if (AnyBufferOfNoRoom(values...))
        return RefuseArguments<Operation, Result>(api, KVT_ERRNO_NO_ROOM);
    if (AnyNullRefused(MayBeNull, values...))
        return RefuseArguments<Operation, Result>(api, KVT_ERRNO_NULL_ARGUMENT);
    const char* why = "an error of the program";
    try {
        if constexpr (std::is_void_v<Result>) {
            (api->*Operation)(values...);
            return;
        } else {
            const Result answer = (api->*Operation)(values...);
            if constexpr (std::is_same_v<Result, int> && !kAnswersNo<Operation>)
                if (answer == KVT_ERROR)
                    NoteFailure(api);
            if constexpr (std::is_pointer_v<Result> && !kNullIsNone<Operation>)
                if (answer == nullptr)
                    NoteFailure(api);
            return answer;
        }
    } catch (const std::bad_alloc&) {
        why = "out of memory";
    } catch (...) {
    }
    TellCaughtError(api, exportName, why);
    if constexpr (std::is_same_v<Result, int>)
        if (kFailsWithMinusOne<Operation>)
            return -1;
    return FxApiFailure<Result>();
}

// Names the code that called the export for the span of the call (its module is looked up only
// when asked for); a call made while another runs (an extension called back from inside one)
// names its own caller and gives the outer one back after.
class CallingModuleScope {
public:
    explicit CallingModuleScope(const void* returnAddress) : m_outer(FxApiCallingAddress()) {
        FxApiSetCallingAddress(returnAddress);
    }
    ~CallingModuleScope() { FxApiSetCallingAddress(m_outer); }
    CallingModuleScope(const CallingModuleScope&) = delete;
    CallingModuleScope& operator=(const CallingModuleScope&) = delete;

private:
    const void* m_outer;
};

} // namespace

#define KVT_FORWARD(name, kvt, result, n, ...)                                                               \
    CFxAPI* api = FXAPI();                                                                                   \
    if (!api)                                                                                                \
        return FxApiFailure<result>();                                                                       \
    if constexpr (kTellsCaller<&CFxAPI::name>) {                                                             \
        CallingModuleScope caller(__builtin_return_address(0));                                              \
        return Forward<&CFxAPI::name, KVT_MAY_BE_NULL_##kvt>(#kvt, api KVT_ARGS_##n(__VA_ARGS__));           \
    }                                                                                                        \
    return Forward<&CFxAPI::name, KVT_MAY_BE_NULL_##kvt>(#kvt, api KVT_ARGS_##n(__VA_ARGS__));

// The arguments after the API object: none, or a comma and a1 ... an.
#define KVT_ARGS_0()
#define KVT_ARGS_1(...) , FX_API_ARGS_1(__VA_ARGS__)
#define KVT_ARGS_2(...) , FX_API_ARGS_2(__VA_ARGS__)
#define KVT_ARGS_3(...) , FX_API_ARGS_3(__VA_ARGS__)
#define KVT_ARGS_4(...) , FX_API_ARGS_4(__VA_ARGS__)
#define KVT_ARGS_5(...) , FX_API_ARGS_5(__VA_ARGS__)
#define KVT_ARGS_6(...) , FX_API_ARGS_6(__VA_ARGS__)
#define KVT_ARGS_7(...) , FX_API_ARGS_7(__VA_ARGS__)
#define KVT_ARGS_8(...) , FX_API_ARGS_8(__VA_ARGS__)
#define KVT_ARGS_9(...) , FX_API_ARGS_9(__VA_ARGS__)
#define KVT_ARGS_10(...) , FX_API_ARGS_10(__VA_ARGS__)
#define KVT_ARGS_11(...) , FX_API_ARGS_11(__VA_ARGS__)
#define KVT_ARGS_12(...) , FX_API_ARGS_12(__VA_ARGS__)
#define KVT_ARGS_13(...) , FX_API_ARGS_13(__VA_ARGS__)
#define KVT_ARGS_14(...) , FX_API_ARGS_14(__VA_ARGS__)

// The kernel's conversions are overloaded, so they are forwarded by name only.
#define KVT_FORWARD_KERNEL(name, kvt, result, n, ...)                                                        \
    CFxAPI* api = FXAPI();                                                                                   \
    if (!api)                                                                                                \
        return FxApiFailure<result>();                                                                       \
    if (AnyNullRefused(KVT_MAY_BE_NULL_##kvt, FX_API_ARGS_##n(__VA_ARGS__)))                                 \
        return Refuse<result>(api, KVT_ERRNO_NULL_ARGUMENT);                                                 \
    return api->name(FX_API_ARGS_##n(__VA_ARGS__));

#define KVT_FORWARD_VARIADIC(name, kvt, result, n, ...)                                                      \
    CFxAPI* api = FXAPI();                                                                                   \
    if (!api)                                                                                                \
        return FxApiFailure<result>();                                                                       \
    va_list rest;                                                                                            \
    va_start(rest, a1);                                                                                      \
    result answer = Forward<&CFxAPI::V##name, KVT_MAY_BE_NULL_##kvt>(#kvt, api, a1, rest);                   \
    va_end(rest);                                                                                            \
    return answer;

// The arity column picks the body: a number forwards the arguments, "1V" the variadic rest.
#define KVT_BODY_0 KVT_FORWARD
#define KVT_BODY_1 KVT_FORWARD
#define KVT_BODY_2 KVT_FORWARD
#define KVT_BODY_3 KVT_FORWARD
#define KVT_BODY_4 KVT_FORWARD
#define KVT_BODY_5 KVT_FORWARD
#define KVT_BODY_6 KVT_FORWARD
#define KVT_BODY_7 KVT_FORWARD
#define KVT_BODY_8 KVT_FORWARD
#define KVT_BODY_9 KVT_FORWARD
#define KVT_BODY_10 KVT_FORWARD
#define KVT_BODY_11 KVT_FORWARD
#define KVT_BODY_12 KVT_FORWARD
#define KVT_BODY_13 KVT_FORWARD
#define KVT_BODY_14 KVT_FORWARD
#define KVT_BODY_1V KVT_FORWARD_VARIADIC

#define KVT_DEFINE(name, kvt, result, n, ...)                                                                \
    result kvt(FX_API_PARAMS_##n(__VA_ARGS__)) {                                                             \
        KVT_BODY_##n(name, kvt, result, n, __VA_ARGS__)                                                      \
    }

extern "C" {

#define KVT_DEFINE_KERNEL(name, kvt, result, n, ...)                                                         \
    result kvt(FX_API_PARAMS_##n(__VA_ARGS__)) {                                                             \
        KVT_FORWARD_KERNEL(name, kvt, result, n, __VA_ARGS__)                                                \
    }

FX_API_OPERATIONS(KVT_DEFINE, KVT_DEFINE_KERNEL)

int kvt_init_dragmode(int, const kvt_resbufA*) {
    if (CFxAPI* api = FXAPI())
        NoteFailure(api);
    return KVT_ERROR;
}

void kvt_exit_dragmode(void) {}
}
