// Each export forwards its arguments unchanged to the operation of the same row on the active
// document's extension-API object. The variadic ones hand their arguments on as a va_list to the
// operation before them (kvt_buildlist to VBuildListA).

#include "kvt.h"

#include "CFxAPI.h"
#include "FxApiFailure.h"

#include <cstring>

namespace {

// What an export answers: its host operation's answer, except where the extension side reports more.
template <auto Operation> struct KvtAnswer {
    template <class... Args> static auto From(CFxAPI* api, Args... args) {
        return (api->*Operation)(args...);
    }
};

// The configuration read reports the number of characters read, negative when nothing was read:
// callers compare it with the length of what they wrote.
template <> struct KvtAnswer<&CFxAPI::GetConfStringA> {
    static int From(CFxAPI* api, const char* section, const char* key, const char* defaultValue, char* buffer,
                    int size) {
        const int status = api->GetConfStringA(section, key, defaultValue, buffer, size);
        if (status != 5100)
            return status < 0 ? status : -5001;
        return static_cast<int>(strnlen(buffer, static_cast<size_t>(size)));
    }
};

} // namespace

#define KVT_FORWARD(name, result, n, ...)                                                                    \
    CFxAPI* api = FXAPI();                                                                                   \
    return api ? KvtAnswer<&CFxAPI::name>::From(api KVT_COMMA_##n FX_API_ARGS_##n(__VA_ARGS__))              \
               : FxApiFailure<result>();

// The separator between the object and the arguments: none without arguments.
#define KVT_COMMA_0
#define KVT_COMMA_1 ,
#define KVT_COMMA_2 ,
#define KVT_COMMA_3 ,
#define KVT_COMMA_4 ,
#define KVT_COMMA_5 ,
#define KVT_COMMA_6 ,
#define KVT_COMMA_7 ,
#define KVT_COMMA_8 ,
#define KVT_COMMA_9 ,
#define KVT_COMMA_10 ,
#define KVT_COMMA_11 ,
#define KVT_COMMA_12 ,
#define KVT_COMMA_13 ,
#define KVT_COMMA_14 ,

// The conversions of the kernel are overloaded, so they are forwarded by name.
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
