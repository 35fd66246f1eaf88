/* Hooks as an extension sets them. (kvthooks) adds a database hook that prints "hook <reason>
 * <handle>" for every entity appended (4), modified (1) or erased (2); (kvtmouse mask) sets the
 * mouse hook, which prints "mouse <kind> x,y,z x,y,z" for every event of the kinds in the mask,
 * and (kvtmouse) clears it. */
#include "kvt.h"

#include <stdio.h>

#define PROBE_EXPORT __attribute__((visibility("default")))

static int print_hook(const int64_t* name) {
    const char* handle = "?";
    kvt_resbufA* data = kvt_hookentget(name, 1);
    const kvt_resbufA* rb;
    for (rb = data; rb; rb = rb->next)
        if (rb->restype == 5 && rb->value.string)
            handle = rb->value.string;
    kvt_printf("\nhook %d %s", kvt_gethookreason(), handle);
    kvt_relrb(data);
    return 5100;
}

static int print_mouse(int kind, const double* first, const double* second) {
    kvt_printf("\nmouse %d %g,%g,%g %g,%g,%g", kind, first[0], first[1], first[2], second[0], second[1],
               second[2]);
    return 5100;
}

PROBE_EXPORT int kvtprobe_hooks(void) {
    kvt_retint(kvt_adddatabasehook(print_hook, NULL));
    return 0;
}

PROBE_EXPORT int kvtprobe_mouse(void) {
    kvt_resbufA* args = kvt_getargs();
    if (args && args->restype == 5003)
        kvt_retint(kvt_setmousehook(print_mouse, args->value.shortValue));
    else
        kvt_retint(kvt_clearmousehook());
    kvt_relrb(args);
    return 0;
}

/* (kvtrefuse) adds a selection hook that refuses every entity it is asked about and counts the
 * questions; (kvtrefuse 0) removes it again. (kvtrefused) gives the count. */
static int refusals = 0;

static int refuse_all(const int64_t* name) {
    (void)name;
    ++refusals;
    return KVT_ERROR;
}

PROBE_EXPORT int kvtprobe_refuse(void) {
    kvt_resbufA* args = kvt_getargs();
    if (args && args->restype == KVT_RT_SHORT && args->value.shortValue == 0)
        kvt_retint(kvt_removeselecthook(refuse_all));
    else
        kvt_retint(kvt_addselecthook(refuse_all, NULL));
    kvt_relrb(args);
    return 0;
}

PROBE_EXPORT int kvtprobe_refused(void) {
    kvt_retint(refusals);
    return 0;
}

static int read_errno(void) {
    kvt_resbufA value;
    value.restype = 0;
    value.value.shortValue = -1;
    if (kvt_getvar("ERRNO", &value) != KVT_NORM)
        return -1;
    return value.value.shortValue;
}

/* (kvtssget "mode") selects with kvt_ssget and no points and prints "kvtssget <status> <ERRNO>
 * <count>"; (kvtssadd) adds the last entity to a new set with kvt_ssadd and prints "kvtssadd
 * <status> <ERRNO> <count>", the count of the set it handed back. */
PROBE_EXPORT int kvtprobe_ssget(void) {
    kvt_resbufA* args = kvt_getargs();
    int64_t set[2] = {0, 0};
    int32_t count = -1;
    int status;
    int error;
    status =
        kvt_ssget(args && args->restype == KVT_RT_STRING ? args->value.string : NULL, NULL, NULL, NULL, set);
    error = read_errno();
    if (status == KVT_NORM) {
        kvt_sslength(set, &count);
        kvt_ssfree(set);
    }
    kvt_printf("\nkvtssget %d %d %d", status, error, (int)count);
    kvt_relrb(args);
    kvt_retvoid();
    return 0;
}

PROBE_EXPORT int kvtprobe_ssadd(void) {
    int64_t last[2] = {0, 0};
    int64_t set[2] = {0, 0};
    int32_t count = -1;
    int status;
    int error;
    kvt_entlast(last);
    status = kvt_ssadd(last, NULL, set);
    error = read_errno();
    if (set[0] || set[1]) {
        kvt_sslength(set, &count);
        kvt_ssfree(set);
    }
    kvt_printf("\nkvtssadd %d %d %d", status, error, (int)count);
    kvt_retvoid();
    return 0;
}

int kvtprobe_register_hooks(void) {
    return kvt_register("kvtrefuse", "kvtprobe_refuse") == KVT_NORM &&
           kvt_register("kvtrefused", "kvtprobe_refused") == KVT_NORM &&
           kvt_register("kvtssget", "kvtprobe_ssget") == KVT_NORM &&
           kvt_register("kvtssadd", "kvtprobe_ssadd") == KVT_NORM;
}
