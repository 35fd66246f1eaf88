/* A test extension written in plain C against kvt.h, as third-party extensions are: it builds,
 * copies, edits and frees chains only through kvt_ calls. Each entry point answers 0 when every
 * step gave what it should, or the number of the first step that did not. */
#include "kvt.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#define PROBE_EXPORT __attribute__((visibility("default")))

static int same_text(const char* a, const char* b) {
    return a && b && strcmp(a, b) == 0;
}

/* A chain of a string, a short, a real and a point: built, copied, grown by a hand-made record
 * and released, the copy independent of the original. */
PROBE_EXPORT int kvtprobe_chains(void) {
    double point[3] = {1.0, 2.0, 3.0};
    kvt_resbufA* list = kvt_buildlist(5005, "probe", 5003, 7, 5001, 2.5, 5009, point, 0);
    kvt_resbufA* copy = NULL;
    kvt_resbufA* tail;
    kvt_resbufA* extra;
    if (!list)
        return 1;
    if (!same_text(list->value.string, "probe") || list->next->value.shortValue != 7 ||
        list->next->next->value.real != 2.5 || list->next->next->next->value.point[2] != 3.0)
        return 2;
    if (kvt_copyresbuf(list, &copy) != 5100 || !copy || copy == list)
        return 3;
    list->value.string[0] = 'P';
    if (!same_text(copy->value.string, "probe"))
        return 4;
    extra = kvt_newrb(5005);
    if (!extra)
        return 5;
    extra->value.string = kvt_strmalloc(4);
    if (!extra->value.string)
        return 6;
    strcpy(extra->value.string, "tail");
    for (tail = copy; tail->next; tail = tail->next)
        ;
    tail->next = extra;
    if (kvt_relrb(list) != 5100 || kvt_relrb(copy) != 5100)
        return 7;
    return 0;
}

/* The wide twins and the error paths: a null chain is refused, a builder with a type it cannot
 * take gives null, a reserved operation answers what it always answers. */
PROBE_EXPORT int kvtprobe_wide_and_errors(void) {
    static const kvt_wchar text[] = {'w', 'i', 'd', 'e', 0};
    kvt_resbufW* wide = kvt_buildlistw(5005, text, 5010, (int32_t)70000, 0);
    kvt_resbufA* none = NULL;
    if (!wide || wide->value.string[0] != 'w' || wide->next->value.longValue != 70000)
        return 1;
    if (kvt_relrbw(wide) != 5100)
        return 2;
    if (kvt_copyresbuf(NULL, &none) != -5001 || none)
        return 3;
    if (kvt_reservedcommandqueryw(text, text) != 0xFFFF)
        return 4;
    if (kvt_buildlist(5011, 0) != NULL)
        return 5;
    return 0;
}

/* Without an active document every call answers its failure value and does nothing. */
PROBE_EXPORT int kvtprobe_without_api(void) {
    kvt_resbufA* copy = NULL;
    if (kvt_buildlist(5005, "x", 0) != NULL || kvt_newrb(5005) != NULL)
        return 1;
    if (kvt_relrb(NULL) != -5001 || kvt_copyresbuf(NULL, &copy) != -5001)
        return 2;
    if (kvt_gethandle(NULL, NULL) != -5001 || kvt_getdocument() != NULL)
        return 3;
    return 0;
}

/* As a loaded extension it adds LISP functions: (kvtadd a b) gives the sum of two numbers,
 * (kvtecho ...) gives its arguments back unchanged. */
static int is_integer(const kvt_resbufA* rb) {
    return rb && (rb->restype == 5003 || rb->restype == 5010);
}

static double number_of(const kvt_resbufA* rb) {
    return rb->restype == 5003   ? rb->value.shortValue
           : rb->restype == 5010 ? rb->value.longValue
                                 : rb->value.real;
}

static int is_number(const kvt_resbufA* rb) {
    return is_integer(rb) || (rb && rb->restype == 5001);
}

PROBE_EXPORT int kvtprobe_add(void) {
    kvt_resbufA* args = kvt_getargs();
    const kvt_resbufA* b = args ? args->next : NULL;
    if (!is_number(args) || !is_number(b) || b->next) {
        kvt_retnil();
    } else if (is_integer(args) && is_integer(b)) {
        const long long sum = (long long)number_of(args) + (long long)number_of(b);
        if (sum >= -32768 && sum <= 32767) {
            kvt_retint((int)sum);
        } else {
            kvt_resbufA* value = kvt_buildlist(5010, (int32_t)sum, 0);
            kvt_retval(value);
            kvt_relrb(value);
        }
    } else {
        kvt_retreal(number_of(args) + number_of(b));
    }
    kvt_relrb(args);
    return 0;
}

PROBE_EXPORT int kvtprobe_echo(void) {
    kvt_resbufA* args = kvt_getargs();
    if (args)
        kvt_retval(args);
    else
        kvt_retnil();
    kvt_relrb(args);
    return 0;
}

/* (kvtself) calls itself through the host without end: the host has to stop it. */
PROBE_EXPORT int kvtprobe_self(void) {
    kvt_resbufA* call = kvt_buildlist(5005, "kvtself", 0);
    kvt_resbufA* result = NULL;
    if (kvt_invoke(call, &result) == 5100 && result)
        kvt_retval(result);
    else
        kvt_retnil();
    kvt_relrb(call);
    kvt_relrb(result);
    return 0;
}

/* (kvtfail "text") prints the text as an error line. */
PROBE_EXPORT int kvtprobe_fail(void) {
    kvt_resbufA* args = kvt_getargs();
    kvt_fail(args && args->restype == 5005 ? args->value.string : NULL);
    kvt_relrb(args);
    kvt_retvoid();
    return 0;
}

/* The command KVTLINE draws a line from (1, 2) to (4, 6) through kvt_command with 2D points: the
 * host places them at the current elevation. */
PROBE_EXPORT int kvtprobe_line(void) {
    double from[2] = {1.0, 2.0};
    double to[2] = {4.0, 6.0};
    int status = kvt_command(5005, "_LINE", 5002, from, 5002, to, 5005, "", 0);
    if (status == 5100)
        kvt_retvoid();
    else
        kvt_retint(status);
    return 0;
}

/* The command KVTWALK reads every entity of the drawing as an extension does (kvt_entnext, then
 * kvt_entget and kvt_relrb of each) and prints "KVTWALK <entities> entities, <lines> lines in <ms>
 * ms". */
PROBE_EXPORT int kvtprobe_walk(void) {
    int64_t entity[2];
    int entities = 0;
    int lines = 0;
    struct timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    int status = kvt_entnext(NULL, entity);
    while (status == 5100) {
        kvt_resbufA* data = kvt_entget(entity, 0);
        const kvt_resbufA* group;
        ++entities;
        for (group = data; group; group = group->next)
            if (group->restype == 0) {
                lines += same_text(group->value.string, "LINE");
                break;
            }
        kvt_relrb(data);
        status = kvt_entnext(entity, entity);
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    kvt_printf("\nKVTWALK %d entities, %d lines in %ld ms", entities, lines,
               (long)((end.tv_sec - start.tv_sec) * 1000 + (end.tv_nsec - start.tv_nsec) / 1000000));
    kvt_retvoid();
    return 0;
}

/* The command KVTASK asks a point, a distance from it, one of the keywords "Yes No" (Enter
 * refused) and a text with blanks, printing each answer as "KVTASK <what> <value>"; a request that
 * ends otherwise prints "KVTASK <status>" and ends the command. */
static int ask_ended(int status) {
    if (status == 5100)
        return 0;
    kvt_printf("\nKVTASK %d", status);
    kvt_retvoid();
    return 1;
}

PROBE_EXPORT int kvtprobe_ask(void) {
    double point[3] = {0.0, 0.0, 0.0};
    double distance = 0.0;
    char keyword[32] = "";
    char text[128] = "";
    kvt_initget(1, "Yes No");
    if (ask_ended(kvt_getpoint(NULL, "Point", point)))
        return 0;
    kvt_printf("\nKVTASK point %g %g %g", point[0], point[1], point[2]);
    if (ask_ended(kvt_getdist(point, "Distance", &distance)))
        return 0;
    kvt_printf("\nKVTASK distance %g", distance);
    kvt_initget(1, "Yes No");
    if (ask_ended(kvt_getkword("Answer [Yes/No]", keyword, (int)sizeof keyword)))
        return 0;
    kvt_printf("\nKVTASK keyword %s", keyword);
    if (ask_ended(kvt_getstring(1, "Text", text, (int)sizeof text)))
        return 0;
    kvt_printf("\nKVTASK string %s", text);
    kvt_retvoid();
    return 0;
}

/* (kvtcvunit value "from" "to") gives the converted value, or the failing status. */
PROBE_EXPORT int kvtprobe_cvunit(void) {
    kvt_resbufA* args = kvt_getargs();
    const kvt_resbufA* from = args ? args->next : NULL;
    const kvt_resbufA* to = from ? from->next : NULL;
    double result = 0.0;
    int status;
    if (!is_number(args) || !from || from->restype != 5005 || !to || to->restype != 5005) {
        kvt_retnil();
    } else {
        status = kvt_cvunit(number_of(args), from->value.string, to->value.string, &result);
        if (status == 5100)
            kvt_retreal(result);
        else
            kvt_retint(status);
    }
    kvt_relrb(args);
    return 0;
}

/* (kvtrtos value mode precision) gives the value as text in the drawing's units formatter. */
PROBE_EXPORT int kvtprobe_rtos(void) {
    kvt_resbufA* args = kvt_getargs();
    const kvt_resbufA* mode = args ? args->next : NULL;
    const kvt_resbufA* precision = mode ? mode->next : NULL;
    char text[64] = "";
    int status;
    if (!is_number(args) || !is_integer(mode) || !is_integer(precision))
        kvt_retnil();
    else if ((status = kvt_rtos(number_of(args), (int)number_of(mode), (int)number_of(precision), text,
                                (int)sizeof text)) == 5100)
        kvt_retstr(text);
    else
        kvt_retint(status);
    kvt_relrb(args);
    return 0;
}

/* (kvtfindfile "name") gives the full path of a support file, or nil. */
PROBE_EXPORT int kvtprobe_findfile(void) {
    kvt_resbufA* args = kvt_getargs();
    char path[260] = "";
    if (args && args->restype == 5005 && kvt_findfile(args->value.string, path) == 5100)
        kvt_retstr(path);
    else
        kvt_retnil();
    kvt_relrb(args);
    return 0;
}

/* (kvtaci index) gives the index's palette colour as 0xRRGGBB. */
PROBE_EXPORT int kvtprobe_aci(void) {
    kvt_resbufA* args = kvt_getargs();
    if (is_integer(args)) {
        kvt_resbufA* value = kvt_buildlist(5010, (int32_t)kvt_acitorgb((int)number_of(args)), 0);
        kvt_retval(value);
        kvt_relrb(value);
    } else {
        kvt_retnil();
    }
    kvt_relrb(args);
    return 0;
}

/* (kvtcolordialog index) lets the user pick a colour, starting at the index: the index chosen
 * (256 ByLayer, 0 ByBlock; a true colour gives the starting index back), or the status. */
PROBE_EXPORT int kvtprobe_colordialog(void) {
    kvt_resbufA* args = kvt_getargs();
    int chosen = is_integer(args) ? (int)number_of(args) : 7;
    const int status = kvt_colordialog(0, chosen, 1, &chosen);
    kvt_retint(status == 5100 ? chosen : status);
    kvt_relrb(args);
    return 0;
}

/* Notifications: the ANSI entry keeps the last message and its value and appends them to the
 * file named by KVTPROBE_NOTIFY_LOG ("message value" lines); the wide entry only counts, as the
 * host is to call the ANSI entry of an extension that exports both. */
PROBE_EXPORT int kvtprobe_notice_count = 0;
PROBE_EXPORT int kvtprobe_wide_notice_count = 0;
PROBE_EXPORT int kvtprobe_last_notice = 0;
PROBE_EXPORT char kvtprobe_last_notice_value[256] = "";

PROBE_EXPORT void kvt_notify_app(int message, kvt_resbufA* chain) {
    const char* log = getenv("KVTPROBE_NOTIFY_LOG");
    ++kvtprobe_notice_count;
    kvtprobe_last_notice = message;
    if (!chain)
        strcpy(kvtprobe_last_notice_value, "none");
    else if (chain->restype == 5005 && chain->value.string)
        snprintf(kvtprobe_last_notice_value, sizeof kvtprobe_last_notice_value, "\"%s\"",
                 chain->value.string);
    else if (chain->restype == 5003)
        snprintf(kvtprobe_last_notice_value, sizeof kvtprobe_last_notice_value, "%d",
                 chain->value.shortValue);
    else
        snprintf(kvtprobe_last_notice_value, sizeof kvtprobe_last_notice_value, "type %d", chain->restype);
    if (log && *log) {
        FILE* file = fopen(log, "a");
        if (file) {
            fprintf(file, "%d %s\n", message, kvtprobe_last_notice_value);
            fclose(file);
        }
    }
}

PROBE_EXPORT void kvt_notify_appW(int message, const kvt_resbufW* chain) {
    (void)message;
    (void)chain;
    ++kvtprobe_wide_notice_count;
}

int kvtprobe_register_environment(void);
int kvtprobe_register_dialogs(void);
int kvtprobe_register_geometry(void);
int kvtprobe_register_toolbars(void);
int kvtprobe_register_modeless(void);
int kvtprobe_register_graphics(void);
int kvtprobe_register_documents(void);
int kvtprobe_register_conventions(void);
int kvtprobe_register_header(void);
int kvtprobe_register_hooks(void);
int kvtprobe_register_commands(void);

/* With KVTPROBE_LOAD_LOG set, start-up asks for a word at the command line (as an extension that
 * asks the user at start-up does) and appends "status ERRNO word" to that file: the file shows
 * whether the start-up code ran and what its request was told. */
static void ask_at_start(void) {
    const char* log = getenv("KVTPROBE_LOAD_LOG");
    char word[64] = "";
    kvt_resbufA errno_value;
    int status;
    FILE* file;
    if (!log || !*log)
        return;
    status = kvt_getstring(0, "Probe start: ", word, (int)sizeof word);
    errno_value.value.shortValue = -1;
    kvt_getvar("ERRNO", &errno_value);
    file = fopen(log, "a");
    if (file) {
        fprintf(file, "%d %d %s\n", status, errno_value.value.shortValue, word);
        fclose(file);
    }
}

PROBE_EXPORT int kvt_app_init(void) {
    ask_at_start();
    if (!kvtprobe_register_environment() || !kvtprobe_register_dialogs() || !kvtprobe_register_geometry())
        return 0;
    if (kvt_register("kvtadd", "kvtprobe_add") != 5100 || kvt_register("kvtecho", "kvtprobe_echo") != 5100 ||
        kvt_register("kvtself", "kvtprobe_self") != 5100 || kvt_register("kvtfail", "kvtprobe_fail") != 5100 ||
        kvt_register("C:KVTLINE", "kvtprobe_line") != 5100 ||
        kvt_register("kvthooks", "kvtprobe_hooks") != 5100 || kvt_register("kvtmouse", "kvtprobe_mouse") != 5100)
        return 0;
    if (kvt_register("C:KVTASK", "kvtprobe_ask") != 5100 || kvt_register("C:KVTWALK", "kvtprobe_walk") != 5100)
        return 0;
    if (kvt_register("kvtcvunit", "kvtprobe_cvunit") != 5100)
        return 0;
    if (kvt_register("kvtrtos", "kvtprobe_rtos") != 5100 || kvt_register("kvtaci", "kvtprobe_aci") != 5100)
        return 0;
    if (kvt_register("kvtfindfile", "kvtprobe_findfile") != 5100)
        return 0;
    if (!kvtprobe_register_toolbars() || !kvtprobe_register_modeless() || !kvtprobe_register_graphics())
        return 0;
    if (!kvtprobe_register_documents() || kvt_register("kvtcolordialog", "kvtprobe_colordialog") != 5100)
        return 0;
    if (!kvtprobe_register_conventions() || !kvtprobe_register_header() || !kvtprobe_register_hooks())
        return 0;
    if (!kvtprobe_register_commands())
        return 0;
    return 1;
}

void kvtprobe_close_modeless(void);

PROBE_EXPORT int kvt_app_exit(void) {
    kvtprobe_close_modeless();
    return 0;
}
