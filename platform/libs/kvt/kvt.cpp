// Each export forwards its arguments unchanged to the operation of the same row on the active
// document's extension-API object. The variadic ones hand their arguments on as a va_list to the
// operation before them (kvt_buildlist to VBuildListA).

#include "kvt.h"

#include "CFxAPI.h"
#include "FxApiFailure.h"

#define KVT_FORWARD(name, result, n, ...)                                                                    \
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

FX_API_OPERATIONS(KVT_DEFINE, KVT_DEFINE)

int kvt_init_dragmode(int, const kvt_resbufA*) {
    return -5001;
}

int kvt_exit_dragmode(void) {
    return -5001;
}
}
