/* A test extension that behaves badly. Its initialisation prints "hostile init <count>" and
 * refuses the load (answers 0) when the environment variable KVTHOSTILE_REFUSE is set, after it
 * has already registered a function and a database hook. (hostilehooks) sets a database hook, a
 * selection hook and the mouse hook, each printing when called; (hostileselfunload) sets a
 * database hook that asks to unload this very library from inside the hook and prints the answer
 * ("self-unload <status>"); (hostilelinkedhooks) has the helper library it links set the same
 * three hooks from the helper's own code; (hostilebusy "file" seconds) makes the file and then
 * computes for the seconds without letting the program look at its events; the command KVTCRASH
 * dereferences a null pointer. */
#define _GNU_SOURCE
#include "kvt.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#define HOSTILE_EXPORT __attribute__((visibility("default")))

HOSTILE_EXPORT int hostile_inits = 0;

/* In the helper library. */
int hostile_helper_hooks(void);

static int print_database(const int64_t* name) {
    (void)name;
    kvt_printf("\nhostile database hook");
    return 5100;
}

static int print_select(const int64_t* name) {
    (void)name;
    kvt_printf("\nhostile select hook");
    return 5100;
}

static int print_mouse(int kind, const double* first, const double* second) {
    (void)first;
    (void)second;
    kvt_printf("\nhostile mouse %d", kind);
    return 5100;
}

/* The library's own file, as the loader mapped it. */
static const char* own_path(void) {
    Dl_info info;
    return dladdr((void*)&own_path, &info) ? info.dli_fname : "";
}

static int unload_self(const int64_t* name) {
    (void)name;
    kvt_removedatabasehook(unload_self);
    kvt_printf("\nself-unload %d", kvt_unloadextension(own_path()));
    return 5100;
}

HOSTILE_EXPORT int hostile_hooks(void) {
    const int status = kvt_adddatabasehook(print_database, NULL);
    kvt_addselecthook(print_select, NULL);
    kvt_setmousehook(print_mouse, 7);
    kvt_retint(status);
    return 0;
}

HOSTILE_EXPORT int hostile_linked_hooks(void) {
    kvt_retint(hostile_helper_hooks());
    return 0;
}

HOSTILE_EXPORT int hostile_selfunload(void) {
    kvt_retint(kvt_adddatabasehook(unload_self, NULL));
    return 0;
}

HOSTILE_EXPORT int hostile_busy(void) {
    kvt_resbufA* args = kvt_getargs();
    const kvt_resbufA* seconds = args ? args->next : NULL;
    if (!args || args->restype != 5005 || !seconds || seconds->restype != 5003) {
        kvt_relrb(args);
        kvt_retnil();
        return 0;
    }
    FILE* marker = fopen(args->value.string, "w");
    if (marker)
        fclose(marker);
    struct timespec now, end;
    clock_gettime(CLOCK_MONOTONIC, &end);
    end.tv_sec += seconds->value.shortValue;
    do
        clock_gettime(CLOCK_MONOTONIC, &now);
    while (now.tv_sec < end.tv_sec || (now.tv_sec == end.tv_sec && now.tv_nsec < end.tv_nsec));
    kvt_relrb(args);
    kvt_rett();
    return 0;
}

HOSTILE_EXPORT int hostile_crash(void) {
    volatile int* nowhere = NULL;
    *nowhere = 1;
    return 0;
}

HOSTILE_EXPORT int kvt_app_init(void) {
    kvt_printf("\nhostile init %d", ++hostile_inits);
    if (kvt_register("hostilehooks", "hostile_hooks") != 5100 ||
        kvt_register("hostilelinkedhooks", "hostile_linked_hooks") != 5100 ||
        kvt_register("hostileselfunload", "hostile_selfunload") != 5100 ||
        kvt_register("hostilebusy", "hostile_busy") != 5100 ||
        kvt_register("C:KVTCRASH", "hostile_crash") != 5100)
        return 0;
    if (getenv("KVTHOSTILE_REFUSE")) {
        kvt_adddatabasehook(print_database, NULL);
        return 0;
    }
    return 1;
}

HOSTILE_EXPORT int kvt_app_exit(void) {
    return 0;
}
