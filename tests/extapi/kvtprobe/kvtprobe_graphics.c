/* Temporary graphics and dragging as an extension uses them. The command KVTDRAG takes the last
 * entity into a new set and drags it so that the low corner of its box follows the cursor; the
 * picked point moves it there for good ("KVTDRAG <status> x y"). KVTVEC draws two crossing
 * temporary vectors in colour 1 (red), KVTCLEAR takes the rubber band and the vectors away, and
 * (kvtredraw) redraws the display. (kvtbbox) prints the box of every entity of the drawing as
 * "KVTBBOX x y z x y z". */
#include "kvt.h"

#define PROBE_EXPORT __attribute__((visibility("default")))

static double drag_base[3];

/* Moves the set from the base point to the cursor. */
static int drag_to_cursor(double* point, double (*matrix)[4]) {
    int i;
    for (i = 0; i < 3; ++i)
        matrix[i][3] = point[i] - drag_base[i];
    return 5100;
}

PROBE_EXPORT int kvtprobe_drag(void) {
    int64_t last[2] = {0, 0}, set[2] = {0, 0};
    double high[3], picked[3] = {0, 0, 0};
    double move[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    int status, i;
    if (kvt_entlast(last) != 5100 || kvt_ssadd(last, NULL, set) != 5100 ||
        kvt_boundingbox(last, drag_base, high) != 5100) {
        kvt_printf("\nKVTDRAG no entity");
        kvt_retvoid();
        return 0;
    }
    status = kvt_draggen(set, "Specify new place", 0, drag_to_cursor, picked);
    if (status == 5100) {
        for (i = 0; i < 3; ++i)
            move[i][3] = picked[i] - drag_base[i];
        status = kvt_xformss(set, move);
    }
    kvt_printf("\nKVTDRAG %d %g %g", status, picked[0], picked[1]);
    kvt_ssfree(set);
    kvt_retvoid();
    return 0;
}

PROBE_EXPORT int kvtprobe_vectors(void) {
    double a[3] = {0, 0, 0}, b[3] = {10, 10, 0}, c[3] = {0, 10, 0}, d[3] = {10, 0, 0};
    kvt_resbufA* chain = kvt_buildlist(5003, 1, 5009, a, 5009, b, 5009, c, 5009, d, 0);
    kvt_printf("\nKVTVEC %d", kvt_grvecs(chain, NULL));
    kvt_relrb(chain);
    kvt_retvoid();
    return 0;
}

PROBE_EXPORT int kvtprobe_clear(void) {
    kvt_printf("\nKVTCLEAR %d", kvt_grclear());
    kvt_retvoid();
    return 0;
}

PROBE_EXPORT int kvtprobe_redraw(void) {
    kvt_retint(kvt_redraw(NULL, 0));
    return 0;
}

PROBE_EXPORT int kvtprobe_bbox(void) {
    int64_t set[2] = {0, 0};
    double low[3], high[3];
    if (kvt_ssget("X", NULL, NULL, NULL, set) != 5100 || kvt_boundingbox(set, low, high) != 5100) {
        kvt_printf("\nKVTBBOX none");
    } else {
        kvt_printf("\nKVTBBOX %g %g %g %g %g %g", low[0], low[1], low[2], high[0], high[1], high[2]);
    }
    kvt_ssfree(set);
    kvt_retvoid();
    return 0;
}

int kvtprobe_register_graphics(void) {
    return kvt_register("C:KVTDRAG", "kvtprobe_drag") == 5100 &&
           kvt_register("C:KVTVEC", "kvtprobe_vectors") == 5100 &&
           kvt_register("C:KVTCLEAR", "kvtprobe_clear") == 5100 &&
           kvt_register("kvtredraw", "kvtprobe_redraw") == 5100 &&
           kvt_register("kvtbbox", "kvtprobe_bbox") == 5100;
}
