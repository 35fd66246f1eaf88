/* The answers of failing calls as an extension meets them through libKVT: each row is a call that
 * fails, and ERRNO, read with kvt_getvar right after it, gives the number the call left. The
 * first row that does not hold is described in kvtprobe_errno_report. */
#include "kvt.h"

#include <stdio.h>
#include <string.h>

#define PROBE_EXPORT __attribute__((visibility("default")))

PROBE_EXPORT char kvtprobe_errno_report[256] = "";

static int read_errno(void) {
    kvt_resbufA value;
    memset(&value, 0, sizeof value);
    if (kvt_getvar("ERRNO", &value) != KVT_NORM || value.restype != KVT_RT_SHORT)
        return -1;
    return value.value.shortValue;
}

#define ERRNO_ROW(call, expected)                                                                         \
    do {                                                                                                  \
        const int status = (call);                                                                        \
        const int found = read_errno();                                                                   \
        if (status != KVT_ERROR || found != (expected)) {                                                 \
            snprintf(kvtprobe_errno_report, sizeof kvtprobe_errno_report,                                 \
                     "%s: status %d, ERRNO %d (expected -5001 and %d)", #call, status, found, (expected)); \
            return __LINE__;                                                                              \
        }                                                                                                 \
    } while (0)

PROBE_EXPORT int kvtprobe_errno_table(void) {
    char path[260];
    double at[3] = {0, 0, 0};
    double snapped[3];
    double from[3] = {0, 0, 0};
    double to[3] = {5, 5, 0};
    int64_t set[2] = {0, 0};
    int64_t member[2];
    int64_t layer[2];
    const int64_t unknownSet[2] = {1, 999999};
    kvt_resbufA* line;
    kvt_resbufA* filter;
    kvt_resbufA* circle;
    kvt_resbufA* colour;

    line = kvt_buildlist(KVT_RT_DXF0, "LINE", 10, from, 11, to, 0);
    if (kvt_entmake(line) != KVT_NORM || read_errno() != 0) {
        strcpy(kvtprobe_errno_report, "a whole LINE chain is made and leaves ERRNO 0");
        return __LINE__;
    }
    kvt_relrb(line);
    if (kvt_ssget("X", NULL, NULL, NULL, set) != KVT_NORM) {
        strcpy(kvtprobe_errno_report, "ssget X");
        return __LINE__;
    }

    ERRNO_ROW(kvt_findfile("no-such-file.xyz", path), 57);
    ERRNO_ROW(kvt_osnap(at, "nonsense", snapped), 72);
    ERRNO_ROW(kvt_ssname(set, 99, member), 88);
    ERRNO_ROW(kvt_ssname(unknownSet, 0, member), 2);
    if (kvt_regapp("KVTPROBE_APP") != KVT_NORM) {
        strcpy(kvtprobe_errno_report, "regapp KVTPROBE_APP");
        return __LINE__;
    }
    ERRNO_ROW(kvt_regapp("KVTPROBE_APP"), 35);

    filter = kvt_buildlist(-4, "<AND", KVT_RT_DXF0, "LINE", 0);
    ERRNO_ROW(kvt_ssget("X", NULL, NULL, filter, member), 36);
    kvt_relrb(filter);

    line = kvt_buildlist(KVT_RT_DXF0, "LINE", 10, from, 0);
    ERRNO_ROW(kvt_entmake(line), 47);
    kvt_relrb(line);
    circle = kvt_buildlist(KVT_RT_DXF0, "CIRCLE", 10, from, 0);
    ERRNO_ROW(kvt_entmake(circle), 47);
    kvt_relrb(circle);
    colour = kvt_buildlist(KVT_RT_DXF0, "LINE", 62, 300, 10, from, 11, to, 0);
    ERRNO_ROW(kvt_entmake(colour), 22);
    kvt_relrb(colour);

    if (kvt_tblobjname("LAYER", "0", layer) != KVT_NORM) {
        strcpy(kvtprobe_errno_report, "tblobjname LAYER 0");
        return __LINE__;
    }
    ERRNO_ROW(kvt_ssadd(layer, set, member), 2);

    /* Failures that have no number of their own still leave one: a bad value, a null argument, or
     * the general one. */
    {
        double converted = 0;
        const double notANumber = 0.0 / 0.0;
        int32_t length = 0;
        char text[16];
        kvt_resbufA value;
        kvt_resbufA* nothing = NULL;
        ERRNO_ROW(kvt_cvunit(notANumber, "inch", "cm", &converted), KVT_ERRNO_BAD_VALUE);
        ERRNO_ROW(kvt_docktoolbar("Draw", 9), KVT_ERRNO_BAD_VALUE);
        ERRNO_ROW(kvt_setmatrixdock(-2), KVT_ERRNO_BAD_VALUE);
        ERRNO_ROW(kvt_getvar("NOSUCHVARIABLE", &value), KVT_ERRNO_BAD_VALUE);
        ERRNO_ROW(kvt_setvar("NOSUCHVARIABLE", line = kvt_buildlist(KVT_RT_SHORT, 1, 0)), KVT_ERRNO_BAD_VALUE);
        kvt_relrb(line);
        ERRNO_ROW(kvt_entmake(nothing), KVT_ERRNO_NULL_ARGUMENT);
        ERRNO_ROW(kvt_sslength(set, NULL), KVT_ERRNO_NULL_ARGUMENT);
        ERRNO_ROW(kvt_getconfstring("KvtProbeNoSection", "NoKey", NULL, text, sizeof text), KVT_ERRNO_FAILED);
        ERRNO_ROW(kvt_register("kvtnosuchentry", "kvtprobe_no_such_export"), KVT_ERRNO_FAILED);
        ERRNO_ROW(kvt_setmousehook(NULL, 0xFFF8), KVT_ERRNO_BAD_VALUE);
        (void)length;

        /* A point or a mode string that is not there; a mode no formatter knows; a buffer that
         * cannot take even the terminating zero. */
        ERRNO_ROW(kvt_osnap(NULL, "end", snapped), KVT_ERRNO_NULL_ARGUMENT);
        ERRNO_ROW(kvt_osnap(at, NULL, snapped), KVT_ERRNO_NULL_ARGUMENT);
        ERRNO_ROW(kvt_rtos(1.5, 99, 2, text, (int)sizeof text), KVT_ERRNO_BAD_VALUE);
        ERRNO_ROW(kvt_angtos(1.5, 99, 2, text, (int)sizeof text), KVT_ERRNO_BAD_VALUE);
        ERRNO_ROW(kvt_rtos(1.5, 2, 2, text, 0), KVT_ERRNO_NO_ROOM);
        ERRNO_ROW(kvt_getuistring(text, -1), KVT_ERRNO_NO_ROOM);

        /* Numbers no call can use: not finite, or out of a short's range. Nothing is made. */
        {
            int64_t before[2] = {0, 0};
            int64_t after[2] = {0, 0};
            double bad[3] = {0, 0, 0};
            bad[1] = notANumber;
            kvt_entlast(before);
            line = kvt_buildlist(KVT_RT_DXF0, "LINE", 10, from, 11, to, 0);
            line->next->next->value.point[0] = notANumber;
            ERRNO_ROW(kvt_entmake(line), KVT_ERRNO_BAD_VALUE);
            kvt_relrb(line);
            kvt_entlast(after);
            if (before[1] != after[1]) {
                strcpy(kvtprobe_errno_report, "entmake of a NaN coordinate made an entity");
                return __LINE__;
            }
            if (kvt_buildlist(KVT_RT_SHORT, 70000, 0) != NULL || read_errno() != KVT_ERRNO_BAD_VALUE) {
                strcpy(kvtprobe_errno_report, "buildlist of the short 70000: null and ERRNO 3");
                return __LINE__;
            }
            if (kvt_buildlist(KVT_RT_POINT3D, bad, 0) != NULL || read_errno() != KVT_ERRNO_BAD_VALUE) {
                strcpy(kvtprobe_errno_report, "buildlist of a NaN point: null and ERRNO 3");
                return __LINE__;
            }
            ERRNO_ROW(kvt_retint(70000), KVT_ERRNO_BAD_VALUE);
            ERRNO_ROW(kvt_getpoint(bad, "Point", snapped), KVT_ERRNO_BAD_VALUE);
        }
    }

    /* A builder that fails answers null, not a status; ERRNO still tells why. */
    if (kvt_buildlist(5011, 0) != NULL || read_errno() != 13) {
        strcpy(kvtprobe_errno_report, "buildlist 5011: null and ERRNO 13");
        return __LINE__;
    }
    /* A call that works clears it. */
    if (kvt_findfile("no-such-file.xyz", path) != KVT_ERROR || kvt_ssfree(set) != KVT_NORM || read_errno() != 0) {
        strcpy(kvtprobe_errno_report, "a call that works leaves ERRNO 0");
        return __LINE__;
    }
    return 0;
}

/* (kvtprint "text") prints the text through kvt_printf on a line of its own, (kvtprompt "text")
 * through kvt_prompt: both show it as given. */
PROBE_EXPORT int kvtprobe_print(void) {
    kvt_resbufA* args = kvt_getargs();
    if (args && args->restype == KVT_RT_STRING)
        kvt_printf("\n%s", args->value.string);
    kvt_relrb(args);
    kvt_retvoid();
    return 0;
}

PROBE_EXPORT int kvtprobe_prompt(void) {
    kvt_resbufA* args = kvt_getargs();
    if (args && args->restype == KVT_RT_STRING) {
        kvt_prompt("\n");
        kvt_prompt(args->value.string);
    }
    kvt_relrb(args);
    kvt_retvoid();
    return 0;
}

int kvtprobe_register_conventions(void) {
    return kvt_register("kvtprint", "kvtprobe_print") == KVT_NORM &&
           kvt_register("kvtprompt", "kvtprobe_prompt") == KVT_NORM;
}
