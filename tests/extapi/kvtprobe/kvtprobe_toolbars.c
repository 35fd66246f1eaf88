/* LISP functions over the toolbar, menu-request and support-folder calls:
 *   (kvtloadgroup file)       loads a customization file as a partial group: the status
 *   (kvtremovetb name)        removes a toolbar (or unloads the group of that name): the status
 *   (kvtshowtb name)          shows a toolbar: the status
 *   (kvthidetb name)          hides a toolbar: the status
 *   (kvtdock name area)       docks a toolbar (area -1 to 5): the status
 *   (kvttbdock name)          the toolbar's area code, or the status when it fails
 *   (kvttbexists name)        T or nil
 *   (kvttoolbars)             the list of (uid name group) of every toolbar
 *   (kvtmenucmd request)      hands a menu-state request to the customization model: the status
 *   (kvtaddpath folder)       adds a support folder: the status
 *   (kvtrmpath folder)        removes a support folder: the status */
#include "kvt.h"

#include <stddef.h>

#define PROBE_EXPORT __attribute__((visibility("default")))

/* The call's arguments: one string, then (with want_int) one integer. */
static int string_args(kvt_resbufA* args, int want_int, const char** text, int* value) {
    if (!args || args->restype != 5005)
        return 0;
    *text = args->value.string;
    if (!want_int)
        return args->next == NULL;
    args = args->next;
    if (!args || (args->restype != 5003 && args->restype != 5010) || args->next)
        return 0;
    *value = args->restype == 5003 ? args->value.shortValue : (int)args->value.longValue;
    return 1;
}

typedef int (*text_call)(const char*);

static int run_text_call(text_call call) {
    kvt_resbufA* args = kvt_getargs();
    const char* text = NULL;
    int unused = 0;
    if (string_args(args, 0, &text, &unused))
        kvt_retint(call(text));
    else
        kvt_retnil();
    kvt_relrb(args);
    return 0;
}

PROBE_EXPORT int kvtprobe_loadgroup(void) {
    return run_text_call(kvt_loadmenugroup);
}

PROBE_EXPORT int kvtprobe_removetb(void) {
    return run_text_call(kvt_removetoolbar);
}

PROBE_EXPORT int kvtprobe_showtb(void) {
    return run_text_call(kvt_showtoolbar);
}

PROBE_EXPORT int kvtprobe_hidetb(void) {
    return run_text_call(kvt_hidetoolbar);
}

PROBE_EXPORT int kvtprobe_menucmd(void) {
    return run_text_call(kvt_menucmd);
}

PROBE_EXPORT int kvtprobe_addpath(void) {
    return run_text_call(kvt_addsupportpath);
}

PROBE_EXPORT int kvtprobe_rmpath(void) {
    return run_text_call(kvt_removesupportpath);
}

PROBE_EXPORT int kvtprobe_dock(void) {
    kvt_resbufA* args = kvt_getargs();
    const char* name = NULL;
    int area = 0;
    if (string_args(args, 1, &name, &area))
        kvt_retint(kvt_docktoolbar(name, area));
    else
        kvt_retnil();
    kvt_relrb(args);
    return 0;
}

PROBE_EXPORT int kvtprobe_tbdock(void) {
    kvt_resbufA* args = kvt_getargs();
    const char* name = NULL;
    int unused = 0;
    int area = -1;
    int status;
    if (string_args(args, 0, &name, &unused)) {
        status = kvt_gettoolbardock(name, &area);
        kvt_retint(status == 5100 ? area : status);
    } else {
        kvt_retnil();
    }
    kvt_relrb(args);
    return 0;
}

PROBE_EXPORT int kvtprobe_tbexists(void) {
    kvt_resbufA* args = kvt_getargs();
    const char* name = NULL;
    int unused = 0;
    /* A guard byte on each side: the call writes exactly one byte. */
    unsigned char bytes[3] = {0xAA, 0x55, 0xAA};
    if (string_args(args, 0, &name, &unused) && kvt_toolbarexists(name, (bool*)&bytes[1]) == 5100 &&
        bytes[0] == 0xAA && bytes[2] == 0xAA && bytes[1] == 1)
        kvt_rett();
    else
        kvt_retnil();
    kvt_relrb(args);
    return 0;
}

PROBE_EXPORT int kvtprobe_toolbars(void) {
    kvt_resbufA* list = NULL;
    if (kvt_gettoolbarlist(&list) == 5100 && list)
        kvt_retlist(list);
    else
        kvt_retnil();
    kvt_relrb(list);
    return 0;
}

/* Registers the functions above: 1 when every one was registered. */
int kvtprobe_register_toolbars(void) {
    static const char* const functions[][2] = {
        {"kvtloadgroup", "kvtprobe_loadgroup"}, {"kvtremovetb", "kvtprobe_removetb"},
        {"kvtshowtb", "kvtprobe_showtb"},       {"kvthidetb", "kvtprobe_hidetb"},
        {"kvtdock", "kvtprobe_dock"},           {"kvttbdock", "kvtprobe_tbdock"},
        {"kvttbexists", "kvtprobe_tbexists"},   {"kvttoolbars", "kvtprobe_toolbars"},
        {"kvtmenucmd", "kvtprobe_menucmd"},     {"kvtaddpath", "kvtprobe_addpath"},
        {"kvtrmpath", "kvtprobe_rmpath"},
    };
    size_t i;
    for (i = 0; i < sizeof functions / sizeof functions[0]; ++i)
        if (kvt_register(functions[i][0], functions[i][1]) != 5100)
            return 0;
    return 1;
}
