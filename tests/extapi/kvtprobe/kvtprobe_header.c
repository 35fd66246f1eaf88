/* The calls whose names and comments in kvt.h were once wrong, each made as the header now
 * describes it: (kvtheader "folder/") works in the given folder on the open drawing and answers
 * "ok", or the first promise that did not hold. (kvtquiet) evaluates and invokes LISP through the
 * API, which must print nothing on the command line, and answers the two values. */
#define _POSIX_C_SOURCE 200809L
#include "kvt.h"

#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <utime.h>

/* Default visibility keeps these functions exported even when the library is built with hidden
   symbols. kvt_register is given their names as strings, so each one has to be found by name. */
#define PROBE_EXPORT __attribute__((visibility("default")))

/* Shared by all the promise functions: kvtprobe_header sets it to "ok", PROMISE overwrites it with
   the first failure, and the caller hands it to LISP. snprintf cuts longer texts at 255
   characters. */
static char report[256];

/* Returns 0 from the enclosing function on failure, so it fits only functions where 0 means "did
   not hold", and nothing after it runs. Whatever must be released in every case has to be released
   before it, as null_input_promises does by keeping its outcome in a flag. The do/while makes it
   one statement, and __LINE__ gives the line of the use. */
#define PROMISE(condition, text)                                                                             \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            snprintf(report, sizeof report, "line %d: %s", __LINE__, text);                                  \
            return 0;                                                                                        \
        }                                                                                                    \
    } while (0)

/* Reads the host's ERRNO variable, not C's errno, and gives -1 when it cannot be read or is not a
   short. The checks call it straight after the failing call, behind &&, so that no other tested
   call comes between. */
static int read_errno(void) {
    kvt_resbufA value;
    memset(&value, 0, sizeof value);
    return kvt_getvar("ERRNO", &value) == KVT_NORM && value.restype == KVT_RT_SHORT ? value.value.shortValue
                                                                                    : -1;
}

/* Replaces any old content. fputs writes no terminating zero, so "abc" gives exactly 3 bytes, the
   number copy_promises expects. The result of fclose counts because buffered bytes may reach the
   disk only then. */
static int write_file(const char* path, const char* text) {
    FILE* file = fopen(path, "wb");
    if (!file)
        return 0;
    fputs(text, file);
    return fclose(file) == 0;
}

/* Reads at most 63 bytes and ends them with a zero, so the expected text must be shorter than
   that. A file that cannot be opened counts as different. */
static int file_is(const char* path, const char* text) {
    char content[64] = "";
    FILE* file = fopen(path, "rb");
    size_t length;
    if (!file)
        return 0;
    length = fread(content, 1, sizeof content - 1, file);
    fclose(file);
    content[length] = 0;
    return strcmp(content, text) == 0;
}

/* copyfile: append 0 makes the target equal to the source and refuses an existing target;
 * append 1 adds the source at the end. */
static int copy_promises(const char* folder) {
    char from[512], to[512];
    int32_t copied = 0;
    /* The folder is put directly before the name, so it must end with its separator: "/tmp/" gives
       "/tmp/hdr-source.txt". */
    snprintf(from, sizeof from, "%shdr-source.txt", folder);
    snprintf(to, sizeof to, "%shdr-target.txt", folder);
    /* A target left by an earlier run would make the first copy with append 0 fail. The result is
       ignored because usually there is nothing to remove. */
    remove(to);
    PROMISE(write_file(from, "abc"), "source written");
    PROMISE(kvt_copyfile(from, to, 0, &copied) == KVT_NORM && copied == 3, "copyfile append 0 copies");
    PROMISE(file_is(to, "abc"), "copyfile append 0: the target equals the source");
    /* Same arguments as the copy that just worked; only the target's existence differs, so that
       alone explains the refusal. */
    PROMISE(kvt_copyfile(from, to, 0, &copied) == KVT_ERROR && read_errno() != 0,
            "copyfile append 0 refuses an existing target with ERRNO");
    PROMISE(file_is(to, "abc"), "a refused copy leaves the target whole");
    /* The count is of the bytes copied by this call, 3, not the 6 the target then holds. */
    PROMISE(kvt_copyfile(from, to, 1, &copied) == KVT_NORM && copied == 3, "copyfile append 1");
    PROMISE(file_is(to, "abcabc"), "copyfile append 1 adds the source at the end");
    return 1;
}

/* getfiledate: the day and the weekday of a file written on Friday 2024-03-15. */
static int date_promises(const char* folder) {
    char path[512];
    struct tm when;
    struct utimbuf times;
    int32_t year = 0, month = 0, weekday = -1, day = 0, hour = 0, minute = 0, second = 0, milliseconds = 0;
    snprintf(path, sizeof path, "%shdr-dated.txt", folder);
    PROMISE(write_file(path, "x"), "dated file written");
    memset(&when, 0, sizeof when);
    /* struct tm counts years from 1900 and months from 0, so this stores 124, and the month 2
       below is March. getfiledate is expected to give the plain values 2024 and 3. */
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 15;
    when.tm_hour = 12;
    /* -1 lets mktime find out whether daylight saving time applies. A fixed value could shift the
       hour, and the check for 12 would fail in some time zones. */
    when.tm_isdst = -1;
    /* mktime reads the fields as local time, so the hour expected back from getfiledate is local
       too. */
    times.actime = times.modtime = mktime(&when);
    /* Must come after write_file, since writing sets the modification time to now. */
    PROMISE(utime(path, &times) == 0, "file dated");
    PROMISE(kvt_getfiledate(path, &year, &month, &weekday, &day, &hour, &minute, &second, &milliseconds) ==
                KVT_NORM,
            "getfiledate");
    PROMISE(year == 2024 && month == 3 && day == 15 && hour == 12, "getfiledate: 2024-03-15 12h");
    PROMISE(weekday == 5, "getfiledate: the weekday of 2024-03-15 is 5 (Friday)");
    /* Only the year pointer is null; the rest repeats the call that succeeded, so the refusal can
       only come from it. */
    PROMISE(kvt_getfiledate(path, NULL, &month, &weekday, &day, &hour, &minute, &second, &milliseconds) ==
                    KVT_ERROR &&
                read_errno() == KVT_ERRNO_NULL_ARGUMENT,
            "getfiledate: a null output is refused with ERRNO 4");
    return 1;
}

/* Written by count_hook and read by hook_promises. They are static because the hook receives only
   an entity name and has no other way to hand results back. The count is set to 0 before each
   group of checks. */
static int hook_calls;
static int hook_reason;
static int count_hook(const int64_t* name) {
    (void)name;
    ++hook_calls;
    /* Read while the hook runs and kept, because the check is made only after entmake has
       returned. */
    hook_reason = kvt_gethookreason();
    return KVT_NORM;
}
/* Does nothing with the events; setmousehook just needs a function while the masks are tried. */
static int quiet_mouse(int kind, const double* first, const double* second) {
    (void)kind;
    (void)first;
    (void)second;
    return KVT_NORM;
}

/* The hooks' second argument is an application name: a hook added with one sees the entities that
 * carry its extended data, and the remove call removes it. The mouse mask keeps the known kinds. */
static int hook_promises(void) {
    const double from[3] = {0, 0, 0}, to[3] = {3, 4, 0};
    /* The list is pairs of type and value ended by a plain 0, which is why the entity type goes in
       as KVT_RT_DXF0. The chain stays the caller's after entmake and is freed below. */
    kvt_resbufA* plain = kvt_buildlist(KVT_RT_DXF0, "LINE", 10, from, 11, to, 0);
    /* The same line with extended data: -3 opens it, 1001 names the application and 1000 holds a
       string. Only this part sets it apart from the plain chain, so it alone decides whether the
       hook fires. */
    kvt_resbufA* marked =
        kvt_buildlist(KVT_RT_DXF0, "LINE", 10, from, 11, to, -3, 1001, "KVTHDRAPP", 1000, "x", 0);
    int made;
    PROMISE(plain && marked, "chains built");
    /* Extended data belongs to a registered application name, so this comes before marked is made.
       The result is not checked, so a name already registered by an earlier run does not end the
       test. */
    kvt_regapp("KVTHDRAPP");
    PROMISE(kvt_adddatabasehook(count_hook, "KVTHDRAPP") == KVT_NORM, "adddatabasehook with an application");
    hook_calls = 0;
    made = kvt_entmake(plain) == KVT_NORM;
    PROMISE(made && hook_calls == 0, "a hook with an application skips entities without its data");
    /* The count is still 0 from the plain line, so exactly 1 means one call for this entity. */
    PROMISE(kvt_entmake(marked) == KVT_NORM && hook_calls == 1, "... and sees those with it");
    PROMISE(hook_reason == 4, "... told once, as added (reason 4), when the entity is whole");
    PROMISE(kvt_removedatabasehook(count_hook) == KVT_NORM, "removedatabasehook removes it");
    /* KVT_NONE, not KVT_ERROR: removing a hook that is not there is told apart from a failing
       call. */
    PROMISE(kvt_removedatabasehook(count_hook) == KVT_NONE, "... and then finds none");
    hook_calls = 0;
    /* The chain is used a second time and makes another entity. A full run leaves three lines in
       the drawing: one plain and two marked. */
    PROMISE(kvt_entmake(marked) == KVT_NORM && hook_calls == 0, "a removed hook fires no more");
    PROMISE(kvt_addselecthook(count_hook, "KVTHDRAPP") == KVT_NORM &&
                kvt_removeselecthook(count_hook) == KVT_NORM,
            "removeselecthook removes a hook added with an application");
    kvt_relrb(plain);
    kvt_relrb(marked);
    PROMISE(kvt_adddatabasehook(NULL, NULL) == KVT_ERROR && read_errno() == KVT_ERRNO_NULL_ARGUMENT,
            "adddatabasehook(NULL) fails with ERRNO 4");

    PROMISE(kvt_setmousehook(quiet_mouse, KVT_MOUSE_LEFT | KVT_MOUSE_MIDDLE) == KVT_NORM &&
                kvt_getmousehookmask() == (KVT_MOUSE_LEFT | KVT_MOUSE_MIDDLE),
            "setmousehook keeps the bits");
    /* Unknown bits are dropped, not refused, as long as a known one remains: 0xFFFF & 7 is 7. The
       mask 8 below has none of them, 8 & 7 being 0, and is refused. */
    PROMISE(kvt_setmousehook(quiet_mouse, 0xFFFF) == KVT_NORM && kvt_getmousehookmask() == 7,
            "setmousehook 0xFFFF selects every known kind");
    PROMISE(kvt_setmousehook(quiet_mouse, 8) == KVT_ERROR && read_errno() == KVT_ERRNO_BAD_VALUE,
            "setmousehook refuses a mask of no known kind");
    /* Takes quiet_mouse out again, so that the later checks run without a mouse hook. */
    kvt_clearmousehook();
    return 1;
}

/* The long parameter list is the painter type createimagetracker takes. The tracker is deleted
   right after it is made, so the painter has nothing to draw. */
static int kvtheader_dummy_painter(void* tracker, void* device, int a, int b, int c, int d, double e,
                                   double f, double g, double h, double i, double j, double k, double l,
                                   int m, int n, int o) {
    (void)tracker, (void)device, (void)a, (void)b, (void)c, (void)d, (void)e, (void)f, (void)g, (void)h;
    (void)i, (void)j, (void)k, (void)l, (void)m, (void)n, (void)o;
    return 0;
}

/* The view and viewport calls, and the temporary graphics, with their arguments as named. */
static int view_promises(void) {
    /* Both start at -1, so an output the call leaves unwritten fails the checks that follow. */
    short document = -1, viewport = -1;
    const double direction[3] = {0, 0, 1}, up[3] = {0, 1, 0}, at[3] = {0, 0, 0};
    const double corner1[3] = {0, 0, 0}, corner2[3] = {10, 10, 0};
    kvt_resbufA* points;
    kvt_resbufA value;
    void* tracker;
    PROMISE(kvt_getcurrentviewport(&document, &viewport) == KVT_NORM && document >= 0,
            "getcurrentviewport gives the document number");
    /* Holds only with the model tab current, so (kvtheader) has to be run from there. */
    PROMISE(viewport == 2, "getcurrentviewport gives CVPORT, 2 in the model tab");
    /* This viewport argument is not a CVPORT value: 0 is passed here, and CVPORT must then read 2. */
    PROMISE(kvt_setcurrentviewport(document, 0) == KVT_NORM, "setcurrentviewport(document, 0)");
    memset(&value, 0, sizeof value);
    PROMISE(kvt_getvar("CVPORT", &value) == KVT_NORM && value.value.shortValue == 2,
            "viewport 0 of the model tab is CVPORT 2");
    PROMISE(kvt_set3dview(document, 0, direction, up, at, 40.0) == KVT_NORM, "set3dview answers KVT_NORM");
    memset(&value, 0, sizeof value);
    /* The height of 40 is compared within 0.1 because the value read back is a real. It must be
       read before getdrawingextents zooms and changes it. */
    PROMISE(kvt_getvar("VIEWSIZE", &value) == KVT_NORM && value.value.real > 39.9 && value.value.real < 40.1,
            "set3dview: the view height is the height argument");
    PROMISE(kvt_set3dview(document, 1, direction, up, at, 40.0) == KVT_ERROR && read_errno() != 0,
            "set3dview: only view 0");
    PROMISE(kvt_getdrawingextents(document, 0) == KVT_NORM, "getdrawingextents(document, unused) zooms");
    points = kvt_buildlist(KVT_RT_POINT3D, corner1, KVT_RT_POINT3D, corner2, 0);
    /* grclear runs only when the polyline was drawn, and takes it off the screen again. The points
       still belong to this function. */
    PROMISE(kvt_grpolyline(1, points) == KVT_NORM && kvt_grclear() == KVT_NORM, "grpolyline(mode, points)");
    kvt_relrb(points);
    tracker = kvt_createimagetracker(0, 0, 10, 10, 0, kvtheader_dummy_painter, 0);
    PROMISE(tracker != NULL, "createimagetracker(x1, y1, x2, y2, unused, painter, data)");
    PROMISE(kvt_deleteimagetracker(tracker) == KVT_NORM, "deleteimagetracker");
    return 1;
}

/* A NULL where a call needs a value or writes its answer fails with ERRNO 4 (KVT_ERRNO_NULL_ARGUMENT). */
static int null_input_promises(short document, const double* direction, const double* up) {
    /* A complete call, (+ 1), so that in invoke(call, NULL) only the missing result pointer can be
       the cause of the failure. */
    kvt_resbufA* call = kvt_buildlist(KVT_RT_STRING, "+", KVT_RT_SHORT, 1, 0);
    kvt_resbufA* result = NULL;
    kvt_resbufA value;
    int invoked;
    /* The outcome is kept in a flag so that the chain can be freed before PROMISE may return. */
    invoked = kvt_invoke(NULL, &result) == KVT_ERROR && read_errno() == KVT_ERRNO_NULL_ARGUMENT &&
              kvt_invoke(call, NULL) == KVT_ERROR && read_errno() == KVT_ERRNO_NULL_ARGUMENT;
    kvt_relrb(call);
    PROMISE(invoked, "invoke(NULL, ...) and invoke(call, NULL) fail with ERRNO 4");
    PROMISE(kvt_regapp(NULL) == KVT_ERROR && read_errno() == KVT_ERRNO_NULL_ARGUMENT,
            "regapp(NULL): ERRNO 4");
    PROMISE(kvt_getvar(NULL, &value) == KVT_ERROR && read_errno() == KVT_ERRNO_NULL_ARGUMENT,
            "getvar(NULL, ...): ERRNO 4");
    PROMISE(kvt_getvar("CLAYER", NULL) == KVT_ERROR && read_errno() == KVT_ERRNO_NULL_ARGUMENT,
            "getvar(name, NULL): ERRNO 4");
    PROMISE(kvt_set3dview(document, 0, direction, up, NULL, 40.0) == KVT_ERROR &&
                read_errno() == KVT_ERRNO_NULL_ARGUMENT,
            "set3dview without a point: ERRNO 4");
    PROMISE(kvt_wcmatch(NULL, "a*") == KVT_ERROR && read_errno() == KVT_ERRNO_NULL_ARGUMENT,
            "wcmatch(NULL, pattern): ERRNO 4");
    PROMISE(kvt_wcmatch("abc", NULL) == KVT_ERROR && read_errno() == KVT_ERRNO_NULL_ARGUMENT,
            "wcmatch(text, NULL): ERRNO 4");
    return 1;
}

/* What fails, fails at once with the ERRNO the header names; a "no" answer leaves ERRNO 0. */
static int failure_promises(const char* folder) {
    char missing[512];
    int32_t size = 7;
    /* An entity name that no call handed out, used to tell an unknown name (ERRNO 2) from a null
       pointer (ERRNO 4). */
    int64_t madeUp[2] = {0, 123456789};
    double low[3], high[3];
    /* The point is off the origin and its x and y differ, so a centre left at 0,0 or with swapped
       coordinates fails the VIEWCTR check. */
    const double direction[3] = {0, 0, -1}, up[3] = {0, 1, 0}, at[3] = {50, 60, 0};
    short document = -1, viewport = -1;
    kvt_resbufA* result = NULL;
    kvt_resbufA value;
    snprintf(missing, sizeof missing, "%shdr-missing.txt", folder);
    remove(missing);
    PROMISE(kvt_evaluatelisp("", &result) == KVT_ERROR && read_errno() == KVT_ERRNO_BAD_VALUE,
            "evaluatelisp(\"\") fails with ERRNO 3 and runs nothing");
    PROMISE(kvt_evaluatelisp(NULL, &result) == KVT_ERROR && read_errno() == KVT_ERRNO_NULL_ARGUMENT,
            "evaluatelisp(NULL) fails with ERRNO 4");
    PROMISE(kvt_evaluatelisp("LINE", &result) == KVT_ERROR && read_errno() == KVT_ERRNO_BAD_VALUE,
            "evaluatelisp of a command name runs no command");
    /* car needs a list, so this text reads well but fails while it is evaluated. The exact ERRNO
       is left open. */
    PROMISE(kvt_evaluatelisp("(car 1)", &result) == KVT_ERROR && read_errno() != 0,
            "evaluatelisp of a failing expression answers KVT_ERROR");
    kvt_relrb(result);
    PROMISE(kvt_getfilesize(missing, &size) == KVT_ERROR && read_errno() == KVT_ERRNO_FILE_NOT_FOUND,
            "getfilesize of a missing file fails with ERRNO 57");
    PROMISE(kvt_textbox(NULL, low, high) == KVT_ERROR && read_errno() == KVT_ERRNO_NULL_ARGUMENT,
            "textbox(NULL) fails with ERRNO 4");
    /* entget returns a chain and not a status, so failure shows as NULL and only ERRNO gives the
       reason. */
    PROMISE(kvt_entget(madeUp, 0) == NULL && read_errno() == KVT_ERRNO_BAD_NAME,
            "entget of a made-up name gives NULL with ERRNO 2");
    PROMISE(kvt_entdel(NULL) == KVT_ERROR && read_errno() == KVT_ERRNO_NULL_ARGUMENT,
            "entdel(NULL): ERRNO 4");
    PROMISE(kvt_entdel(madeUp) == KVT_ERROR && read_errno() == KVT_ERRNO_BAD_NAME,
            "entdel of no entity: ERRNO 2");
    PROMISE(kvt_setvar("USERI1", NULL) == KVT_ERROR && read_errno() == KVT_ERRNO_NULL_ARGUMENT,
            "setvar(name, NULL) fails with ERRNO 4");
    PROMISE(kvt_register(NULL, "kvtprobe_header") == KVT_ERROR && read_errno() == KVT_ERRNO_NULL_ARGUMENT,
            "register(NULL, ...) fails with ERRNO 4");
    PROMISE(kvt_wcmatch("abc", "a*") == KVT_NORM, "wcmatch answers KVT_NORM for a match");
    /* No match and a bad argument both answer KVT_ERROR; only ERRNO tells them apart, 0 here and 4
       for a null argument in null_input_promises. */
    PROMISE(kvt_wcmatch("abc", "x*") == KVT_ERROR && read_errno() == 0,
            "wcmatch answers KVT_ERROR for no match, leaving ERRNO 0");
    PROMISE(kvt_getcurrentviewport(&document, &viewport) == KVT_NORM, "getcurrentviewport");
    /* A plain return, because the helper's own PROMISE has already filled the report. */
    if (!null_input_promises(document, direction, up))
        return 0;
    PROMISE(kvt_set3dview(document, 0, direction, up, at, 40.0) == KVT_NORM, "set3dview at a point");
    memset(&value, 0, sizeof value);
    PROMISE(kvt_getvar("VIEWCTR", &value) == KVT_NORM && value.value.point[0] > 49.9 &&
                value.value.point[0] < 50.1 && value.value.point[1] > 59.9 && value.value.point[1] < 60.1,
            "set3dview: the view's centre is the point");
    /* Differs from the call that just succeeded only in the height, so the 0 is what gets refused. */
    PROMISE(kvt_set3dview(document, 0, direction, up, at, 0.0) == KVT_ERROR &&
                read_errno() == KVT_ERRNO_BAD_VALUE,
            "set3dview refuses a height of 0 with ERRNO 3");
    return 1;
}

/* definecommand names the command a LISP "C:" function defines. */
static int command_promises(void) {
    kvt_resbufA* result = NULL;
    PROMISE(kvt_evaluatelisp("(defun C:KVTHDRCMD () (princ))", &result) == KVT_NORM, "C:KVTHDRCMD defined");
    kvt_relrb(result);
    /* The command is named without the "C:" of its LISP function, which must be defined first; the
       next check shows the failure when there is none. */
    PROMISE(kvt_definecommand("KVTHDRCMD", "KVTHDRCMD", "KVTHDRLOCAL") == KVT_NORM,
            "definecommand(command, globalName, localName)");
    PROMISE(kvt_definecommand("KVTNOSUCHCMD", "A", "B") == KVT_ERROR && read_errno() != 0,
            "definecommand of no LISP command fails with ERRNO");
    return 1;
}

PROBE_EXPORT int kvtprobe_header(void) {
    kvt_resbufA* args = kvt_getargs();
    /* Points into the args chain, which is therefore freed only after the promises have run. */
    const char* folder = args && args->restype == KVT_RT_STRING ? args->value.string : NULL;
    /* The buffer keeps its text between calls, so without this a failure from an earlier run would
       be reported again. The && chain below stops at the first group that fails, and the result of
       command_promises needs no test because the report already carries it. */
    strcpy(report, "ok");
    if (!folder)
        strcpy(report, "(kvtheader \"folder/\")");
    else if (copy_promises(folder) && date_promises(folder) && hook_promises() && view_promises() &&
             failure_promises(folder))
        command_promises();
    kvt_relrb(args);
    kvt_retstr(report);
    return 0;
}

/* "!name" gives the symbol's value, nil when it is unbound. */
static int symbol_values(void) {
    kvt_resbufA* unbound = NULL;
    kvt_resbufA* set = NULL;
    kvt_resbufA* bound = NULL;
    /* An unbound symbol may come back as no chain or as a nil entry; both are accepted. The &&
       chain stops at the first failure, so the three pointers start as NULL for the calls never
       reached. The setq must come before the second "!" lookup, which then has to give the short
       7. */
    const int answered = kvt_evaluatelisp("!y2k", &unbound) == KVT_NORM &&
                         (!unbound || unbound->restype == KVT_RT_NIL) &&
                         kvt_evaluatelisp("(setq kvtquietsym 7)", &set) == KVT_NORM &&
                         kvt_evaluatelisp("! kvtquietsym", &bound) == KVT_NORM && bound &&
                         bound->restype == KVT_RT_SHORT && bound->value.shortValue == 7;
    kvt_relrb(unbound);
    kvt_relrb(set);
    kvt_relrb(bound);
    return answered;
}

/* Evaluates and invokes through the API: the values as "<evaluated> <invoked> symbols" ("no
 * symbols" when "!name" did not give the symbols' values). */
PROBE_EXPORT int kvtprobe_quiet(void) {
    kvt_resbufA* value = NULL;
    /* The function's name comes first as a string, then its arguments: (+ 17 4) gives 21. With 42
       from the evaluated text the full answer is "42 21 symbols". */
    kvt_resbufA* call = kvt_buildlist(KVT_RT_STRING, "+", KVT_RT_SHORT, 17, KVT_RT_SHORT, 4, 0);
    kvt_resbufA* invoked = NULL;
    /* Stays "?" when either call fails or gives no value, and the symbols are then not tried. */
    char answer[64] = "?";
    if (kvt_evaluatelisp("(+ 40 2)", &value) == KVT_NORM && kvt_invoke(call, &invoked) == KVT_NORM && value &&
        invoked)
        snprintf(answer, sizeof answer, "%d %d %s", value->value.shortValue, invoked->value.shortValue,
                 symbol_values() ? "symbols" : "no symbols");
    kvt_relrb(value);
    kvt_relrb(invoked);
    kvt_relrb(call);
    kvt_retstr(answer);
    return 0;
}

/* (kvtview height) looks straight down at the origin of the active drawing with a view of that
 * height, through kvt_set3dview; its answer. */
PROBE_EXPORT int kvtprobe_view(void) {
    kvt_resbufA* args = kvt_getargs();
    const double direction[3] = {0, 0, -1}, up[3] = {0, 1, 0}, at[3] = {0, 0, 0};
    short document = -1, viewport = -1;
    /* Used when the argument is missing or not a number. LISP may pass a whole number as a short
       or a real, and both are taken. */
    double height = 100;
    if (args && (args->restype == KVT_RT_SHORT || args->restype == KVT_RT_REAL))
        height = args->restype == KVT_RT_SHORT ? args->value.shortValue : args->value.real;
    kvt_relrb(args);
    kvt_getcurrentviewport(&document, &viewport);
    kvt_retint(kvt_set3dview(document, 0, direction, up, at, height));
    return 0;
}

/* (kvterrline) evaluates a failing expression through the API, then prints "after": the error's
 * line must end before it, so that "after" stands on a line of its own. */
PROBE_EXPORT int kvtprobe_error_line(void) {
    kvt_resbufA* value = NULL;
    /* The same failing expression as in failure_promises, run here for what it prints. The status
       is kept and returned to LISP. */
    const int status = kvt_evaluatelisp("(car 1)", &value);
    kvt_relrb(value);
    /* Printed without the leading newline the other probes use, because the line break has to come
       from the error message itself. */
    kvt_printf("after");
    kvt_retint(status);
    return 0;
}

/* Gives 1 only when every registration succeeds and stops at the first that fails. The second
   string must match the exported function's name exactly. The first has no "C:" prefix, so these
   are called as LISP functions, not typed as commands. */
int kvtprobe_register_header(void) {
    return kvt_register("kvtheader", "kvtprobe_header") == KVT_NORM &&
           kvt_register("kvtquiet", "kvtprobe_quiet") == KVT_NORM &&
           kvt_register("kvtview", "kvtprobe_view") == KVT_NORM &&
           kvt_register("kvterrline", "kvtprobe_error_line") == KVT_NORM;
}
