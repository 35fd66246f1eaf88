// Each export forwards its arguments unchanged to the operation of the same row on the active
// document's extension-API object. The variadic ones hand their arguments on as a va_list to the
// operation before them (kvt_buildlist to VBuildListA).

#include "kvt.h"

#include "CFxAPI.h"
#include "FxApiFailure.h"

namespace {

// The operations whose effect belongs to the calling module: the entity maker keeps an open block
// definition for the module that opened it.
template <auto Operation> constexpr bool kTellsCaller = false;
template <> constexpr bool kTellsCaller<&CFxAPI::EntMakeA> = true;
template <> constexpr bool kTellsCaller<&CFxAPI::EntMakeW> = true;
template <> constexpr bool kTellsCaller<&CFxAPI::EntMakeXA> = true;
template <> constexpr bool kTellsCaller<&CFxAPI::EntMakeXW> = true;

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

#define KVT_FORWARD(name, result, n, ...)                                                                    \
    CFxAPI* api = FXAPI();                                                                                   \
    if (!api)                                                                                                \
        return FxApiFailure<result>();                                                                       \
    if constexpr (kTellsCaller<&CFxAPI::name>) {                                                             \
        CallingModuleScope caller(__builtin_return_address(0));                                              \
        return api->name(FX_API_ARGS_##n(__VA_ARGS__));                                                      \
    }                                                                                                        \
    return api->name(FX_API_ARGS_##n(__VA_ARGS__));

// The kernel's conversions are overloaded, so they are forwarded by name only.
#define KVT_FORWARD_KERNEL(name, result, n, ...)                                                             \
    CFxAPI* api = FXAPI();                                                                                   \
    return api ? api->name(FX_API_ARGS_##n(__VA_ARGS__)) : FxApiFailure<result>();

#define KVT_FORWARD_VARIADIC(name, result, n, ...)                                                           \
    CFxAPI* api = FXAPI();                                                                                   \
    if (!api)                                                                                                \
        return FxApiFailure<result>();                                                                       \
    va_list rest;                                                                                            \
    va_start(rest, a1);                                                                                      \
    result answer = api->V##name(a1, rest);                                                                  \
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
        KVT_BODY_##n(name, result, n, __VA_ARGS__)                                                           \
    }

extern "C" {

#define KVT_DEFINE_KERNEL(name, kvt, result, n, ...)                                                         \
    result kvt(FX_API_PARAMS_##n(__VA_ARGS__)) {                                                             \
        KVT_FORWARD_KERNEL(name, result, n, __VA_ARGS__)                                                     \
    }

FX_API_OPERATIONS(KVT_DEFINE, KVT_DEFINE_KERNEL)

int kvt_init_dragmode(int, const kvt_resbufA*) {
    return -5001;
}

void kvt_exit_dragmode(void) {}
}
