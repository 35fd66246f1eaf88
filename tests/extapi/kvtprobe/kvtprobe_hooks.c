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
