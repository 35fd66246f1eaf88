/* LISP functions over the environment, configuration, file and registry calls, so that a person
 * (and the end-to-end tests) can reach them from the command line:
 *   (kvtgetenv name)                  the value of an environment or special name, or nil
 *   (kvtsetconf section key value)    writes the configuration INI file: the status
 *   (kvtgetconf section key)          reads it: the text, or nil
 *   (kvtsetappdata keypath value)     writes APPDATA.INI: the status
 *   (kvtgetappdata keypath)           reads it: the text, or nil
 *   (kvtcopy source target)           copies a file: the status
 *   (kvttempname)                     a new temporary file name
 *   (kvtregset path name text)        writes a registry string value: the status
 *   (kvtregquery path name)           a registry value as (type value ...), or nil */
#include "kvt.h"

#include <stddef.h>

#define PROBE_EXPORT __attribute__((visibility("default")))

/* The texts of the call's arguments: 1 when there are exactly count of them, all strings. */
static int text_args(kvt_resbufA* args, const char** texts, int count) {
    int i = 0;
    const kvt_resbufA* rb = args;
    for (; rb && i < count; rb = rb->next, ++i) {
        if (rb->restype != 5005)
            return 0;
        texts[i] = rb->value.string;
    }
    return i == count && !rb;
}

static void ret_text_or_nil(int status, const char* text) {
    if (status == 5100)
        kvt_retstr(text);
    else
        kvt_retnil();
}

PROBE_EXPORT int kvtprobe_getenv(void) {
    kvt_resbufA* args = kvt_getargs();
    const char* texts[1];
    char value[1040];
    if (text_args(args, texts, 1))
        ret_text_or_nil(kvt_getenv(texts[0], NULL, NULL, (int)sizeof value, value), value);
    else
        kvt_retnil();
    kvt_relrb(args);
    return 0;
}

PROBE_EXPORT int kvtprobe_setconf(void) {
    kvt_resbufA* args = kvt_getargs();
    const char* texts[3];
    if (text_args(args, texts, 3))
        kvt_retint(kvt_setconfstring(texts[0], texts[1], texts[2]));
    else
        kvt_retnil();
    kvt_relrb(args);
    return 0;
}

PROBE_EXPORT int kvtprobe_getconf(void) {
    kvt_resbufA* args = kvt_getargs();
    const char* texts[2];
    char value[512];
    if (text_args(args, texts, 2))
        /* 5100 when a value was read, as for the wide twin. */
        ret_text_or_nil(kvt_getconfstring(texts[0], texts[1], "", value, (int)sizeof value),
                        value);
    else
        kvt_retnil();
    kvt_relrb(args);
    return 0;
}

PROBE_EXPORT int kvtprobe_setappdata(void) {
    kvt_resbufA* args = kvt_getargs();
    const char* texts[2];
    if (text_args(args, texts, 2))
        kvt_retint(kvt_setappdata(texts[0], texts[1]));
    else
        kvt_retnil();
    kvt_relrb(args);
    return 0;
}

PROBE_EXPORT int kvtprobe_getappdata(void) {
    kvt_resbufA* args = kvt_getargs();
    const char* texts[1];
    char value[512];
    if (text_args(args, texts, 1))
        ret_text_or_nil(kvt_getappdata(texts[0], value, (int)sizeof value), value);
    else
        kvt_retnil();
    kvt_relrb(args);
    return 0;
}

PROBE_EXPORT int kvtprobe_copy(void) {
    kvt_resbufA* args = kvt_getargs();
    const char* texts[2];
    int32_t size = 0;
    if (text_args(args, texts, 2))
        kvt_retint(kvt_copyfile(texts[0], texts[1], 0, &size));
    else
        kvt_retnil();
    kvt_relrb(args);
    return 0;
}

PROBE_EXPORT int kvtprobe_tempname(void) {
    char name[1024];
    ret_text_or_nil(kvt_tempfilename(NULL, NULL, NULL, name, (int)sizeof name), name);
    return 0;
}

PROBE_EXPORT int kvtprobe_regset(void) {
    kvt_resbufA* args = kvt_getargs();
    const char* texts[3];
    if (text_args(args, texts, 3))
        kvt_retint(kvt_regset(texts[0], texts[1], texts[2]));
    else
        kvt_retnil();
    kvt_relrb(args);
    return 0;
}

PROBE_EXPORT int kvtprobe_regquery(void) {
    kvt_resbufA* args = kvt_getargs();
    const char* texts[2];
    kvt_resbufA* value = text_args(args, texts, 2) ? kvt_regquery(texts[0], texts[1]) : NULL;
    if (value)
        kvt_retlist(value);
    else
        kvt_retnil();
    kvt_relrb(value);
    kvt_relrb(args);
    return 0;
}

/* Registers the functions above: 1 when every one was registered. */
int kvtprobe_register_environment(void) {
    static const char* const functions[][2] = {
        {"kvtgetenv", "kvtprobe_getenv"},         {"kvtsetconf", "kvtprobe_setconf"},
        {"kvtgetconf", "kvtprobe_getconf"},       {"kvtsetappdata", "kvtprobe_setappdata"},
        {"kvtgetappdata", "kvtprobe_getappdata"}, {"kvtcopy", "kvtprobe_copy"},
        {"kvttempname", "kvtprobe_tempname"},     {"kvtregset", "kvtprobe_regset"},
        {"kvtregquery", "kvtprobe_regquery"},
    };
    size_t i;
    for (i = 0; i < sizeof functions / sizeof functions[0]; ++i)
        if (kvt_register(functions[i][0], functions[i][1]) != 5100)
            return 0;
    return 1;
}
