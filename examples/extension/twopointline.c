/* A complete small extension of TARVEKQT, in plain C against the installed kit.
 *
 * Build (see the README, "Writing an extension"):
 *   cc $(pkg-config --cflags --libs kvt) -shared -fPIC twopointline.c -o twopointline.so
 * Load it in the program with LOADEXT (or (loadext "twopointline.so") in LISP); then
 *   (greet "you")   gives "Hello, you!"
 *   TWOPOINTLINE    asks for two points, makes a line between them and reports how many lines the
 *                   drawing now holds. */
#include <kvt.h>

#include <stdio.h>
#include <string.h>

/* The LISP function (greet "name"): a string result built from a string argument. */
KVT_EXPORT int twopointline_greet(void) {
    kvt_resbufA* args = kvt_getargs(); /* the arguments, ours to release */
    char text[128];
    if (args && args->restype == KVT_RT_STRING && !args->next) {
        snprintf(text, sizeof text, "Hello, %s!", args->value.string);
        kvt_retstr(text);
    } else {
        kvt_retnil();
    }
    kvt_relrb(args);
    return KVT_NORM;
}

/* ERRNO of the call just made: kvt_getvar reads it before it clears anything. */
static int last_errno(void) {
    kvt_resbufA value;
    return kvt_getvar("ERRNO", &value) == KVT_NORM ? value.value.shortValue : 0;
}

/* The name of an entity's kind (group 0), copied into kind. */
static void kind_of(const int64_t* entity, char* kind, size_t size) {
    kvt_resbufA* data = kvt_entget(entity, 0);
    const kvt_resbufA* group;
    kind[0] = '\0';
    for (group = data; group; group = group->next)
        if (group->restype == 0 && group->value.string) {
            snprintf(kind, size, "%s", group->value.string);
            break;
        }
    kvt_relrb(data);
}

/* Walks the drawing from its first entity: how many entities, and how many of them are lines. */
static void count_entities(int* all, int* lines) {
    int64_t entity[2];
    int64_t next[2];
    char kind[64];
    *all = 0;
    *lines = 0;
    if (kvt_entnext(NULL, entity) != KVT_NORM)
        return;
    do {
        ++*all;
        kind_of(entity, kind, sizeof kind);
        if (strcmp(kind, "LINE") == 0)
            ++*lines;
        if (kvt_entnext(entity, next) != KVT_NORM)
            break;
        entity[0] = next[0];
        entity[1] = next[1];
    } while (1);
}

/* The command TWOPOINTLINE: two points from the user, a LINE made from a chain of DXF groups,
 * then a report on the command line. Escape at either point ends it quietly. */
KVT_EXPORT int twopointline_command(void) {
    double from[3];
    double to[3];
    kvt_resbufA* line;
    int status;
    int all;
    int lines;
    if (kvt_getpoint(NULL, "\nFirst point: ", from) != KVT_NORM ||
        kvt_getpoint(from, "\nSecond point: ", to) != KVT_NORM) {
        kvt_retvoid();
        return KVT_NORM;
    }
    /* Group 0 ends a (type, value) list, so the kind goes in as KVT_RT_DXF0. */
    line = kvt_buildlist(KVT_RT_DXF0, "LINE", 8, "0", 10, from, 11, to, 0);
    status = line ? kvt_entmake(line) : KVT_ERROR;
    if (status != KVT_NORM)
        kvt_printf("\nTWOPOINTLINE: no line made (status %d, ERRNO %d).", status, last_errno());
    kvt_relrb(line);
    count_entities(&all, &lines);
    kvt_printf("\nTWOPOINTLINE: line from (%g, %g) to (%g, %g); the drawing has %d entities, %d of them lines.",
               from[0], from[1], to[0], to[1], all, lines);
    kvt_retvoid();
    return KVT_NORM;
}

/* Called when the extension is loaded: register what it offers. Nonzero means loaded. */
KVT_EXPORT int kvt_app_init(void) {
    return kvt_register("greet", "twopointline_greet") == KVT_NORM &&
           kvt_register("C:TWOPOINTLINE", "twopointline_command") == KVT_NORM;
}

/* Called when it is unloaded (UNLOADEXT): nothing to give back here. */
KVT_EXPORT void kvt_app_exit(void) {}
