/* The helper library of the hostile test extension: hooks whose code lies outside the extension
 * itself, in a shared library it links. The library goes out of memory with the extension, so a
 * hook of it left behind would call into nothing. hostile_helper_hooks sets a database hook, a
 * selection hook and the mouse hook, each printing when called, and answers the database hook's
 * status. */
#include "kvt.h"

#define HELPER_EXPORT __attribute__((visibility("default")))

static int helper_database(const int64_t* name) {
    (void)name;
    kvt_printf("\nhelper database hook");
    return 5100;
}

static int helper_select(const int64_t* name) {
    (void)name;
    kvt_printf("\nhelper select hook");
    return 5100;
}

static int helper_mouse(int kind, const double* first, const double* second) {
    (void)first;
    (void)second;
    kvt_printf("\nhelper mouse %d", kind);
    return 5100;
}

HELPER_EXPORT int hostile_helper_hooks(void) {
    const int status = kvt_adddatabasehook(helper_database, NULL);
    kvt_addselecthook(helper_select, NULL);
    kvt_setmousehook(helper_mouse, 7);
    return status;
}
