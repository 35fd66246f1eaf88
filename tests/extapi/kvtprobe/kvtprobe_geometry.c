/* LISP functions over the geometry calls of the extension API, for typing at the command line:
 *   (kvtosnap point "modes")        the snap point, or nil
 *   (kvtcurve "query" ename [arg])  length, area, closed, start, end, startparam, endparam,
 *                                   pointatdist d, deriv2 p: the answer, or the status
 *   (kvtpedit ename step factor)    a curve fit through the polyline: T, or the status
 *   (kvtdecurve ename)              the fit taken away again: T, or the status
 *   (kvtosnapbits "modes")          the snap-mode bits, or the status
 *   (kvttextbox '((1 . "AB") ...))  the two corners of the text's box, or the status */
#include "kvt.h"

#include <stdlib.h>
#include <string.h>

#define PROBE_EXPORT __attribute__((visibility("default")))

static int is_number(const kvt_resbufA* rb) {
    return rb && (rb->restype == 5001 || rb->restype == 5003 || rb->restype == 5010);
}

static double number_of(const kvt_resbufA* rb) {
    return rb->restype == 5003   ? rb->value.shortValue
           : rb->restype == 5010 ? rb->value.longValue
                                 : rb->value.real;
}

static void ret_status(int status) {
    if (status == 5100)
        kvt_rett();
    else
        kvt_retint(status);
}

/* A LISP point argument: a 3D point record, or a list of two or three numbers. Returns the
 * record after it. */
static const kvt_resbufA* read_point(const kvt_resbufA* rb, double point[3], int* ok) {
    int n = 0;
    *ok = 0;
    if (rb && (rb->restype == 5009 || rb->restype == 5002)) {
        memcpy(point, rb->value.point, sizeof(double) * 3);
        if (rb->restype == 5002)
            point[2] = 0.0;
        *ok = 1;
        return rb->next;
    }
    if (!rb || rb->restype != 5016)
        return rb;
    point[0] = point[1] = point[2] = 0.0;
    for (rb = rb->next; rb && is_number(rb) && n < 3; rb = rb->next)
        point[n++] = number_of(rb);
    if (!rb || rb->restype != 5017 || n < 2)
        return rb;
    *ok = 1;
    return rb->next;
}

PROBE_EXPORT int kvtprobe_osnap(void) {
    kvt_resbufA* args = kvt_getargs();
    double point[3], result[3];
    int ok = 0;
    const kvt_resbufA* modes = read_point(args, point, &ok);
    if (!ok || !modes || modes->restype != 5005 || kvt_osnap(point, modes->value.string, result) != 5100)
        kvt_retnil();
    else
        kvt_retpoint(result);
    kvt_relrb(args);
    return 0;
}

PROBE_EXPORT int kvtprobe_osnapbits(void) {
    kvt_resbufA* args = kvt_getargs();
    short bits = 0;
    const int status = args && args->restype == 5005 ? kvt_osnapmodeflags(args->value.string, &bits) : -5001;
    kvt_retint(status == 5100 ? bits : status);
    kvt_relrb(args);
    return 0;
}

static void ret_point_or_status(int status, const double* point) {
    if (status == 5100)
        kvt_retpoint(point);
    else
        kvt_retint(status);
}

static void ret_real_or_status(int status, double value) {
    if (status == 5100)
        kvt_retreal(value);
    else
        kvt_retint(status);
}

PROBE_EXPORT int kvtprobe_curve(void) {
    kvt_resbufA* args = kvt_getargs();
    const kvt_resbufA* query = args;
    const kvt_resbufA* entity = query ? query->next : NULL;
    const kvt_resbufA* extra = entity ? entity->next : NULL;
    const char* q = query && query->restype == 5005 ? query->value.string : "";
    const int64_t* name = entity && entity->restype == 5006 ? entity->value.name : NULL;
    double value = 0.0, end = 0.0, point[3] = {0.0, 0.0, 0.0};
    int flag = 0;
    int status;
    if (!name) {
        kvt_retnil();
    } else if (strcmp(q, "length") == 0) {
        status = kvt_curvegetendparam(name, &end);
        if (status == 5100)
            status = kvt_curvegetdistatparam(name, end, &value);
        ret_real_or_status(status, value);
    } else if (strcmp(q, "area") == 0) {
        status = kvt_curvegetarea(name, &value);
        ret_real_or_status(status, value);
    } else if (strcmp(q, "startparam") == 0 || strcmp(q, "endparam") == 0) {
        status = q[0] == 's' ? kvt_curvegetstartparam(name, &value) : kvt_curvegetendparam(name, &value);
        ret_real_or_status(status, value);
    } else if (strcmp(q, "closed") == 0 || strcmp(q, "planar") == 0) {
        status = q[0] == 'c' ? kvt_curveisclosed(name, &flag) : kvt_curveisplanar(name, &flag);
        if (status == 5100)
            kvt_retint(flag);
        else
            kvt_retint(status);
    } else if (strcmp(q, "start") == 0 || strcmp(q, "end") == 0) {
        status = q[0] == 's' ? kvt_curvegetstartpoint(name, point) : kvt_curvegetendpoint(name, point);
        ret_point_or_status(status, point);
    } else if (strcmp(q, "pointatdist") == 0 && is_number(extra)) {
        ret_point_or_status(kvt_curvegetpointatdist(name, number_of(extra), point), point);
    } else if (strcmp(q, "deriv2") == 0 && is_number(extra)) {
        ret_point_or_status(kvt_curvegetsecondderiv(name, number_of(extra), point), point);
    } else {
        kvt_retnil();
    }
    kvt_relrb(args);
    return 0;
}

PROBE_EXPORT int kvtprobe_pedit(void) {
    kvt_resbufA* args = kvt_getargs();
    const kvt_resbufA* step = args ? args->next : NULL;
    const kvt_resbufA* factor = step ? step->next : NULL;
    if (!args || args->restype != 5006 || !is_number(step) || !is_number(factor))
        kvt_retnil();
    else
        ret_status(kvt_poly2catrom_2d(args->value.name, (int)number_of(step), number_of(factor)));
    kvt_relrb(args);
    return 0;
}

PROBE_EXPORT int kvtprobe_decurve(void) {
    kvt_resbufA* args = kvt_getargs();
    if (!args || args->restype != 5006)
        kvt_retnil();
    else
        ret_status(kvt_catrom2poly_2d(args->value.name));
    kvt_relrb(args);
    return 0;
}

/* Appends a copy of one record (strings copied) to the chain; 0 when out of memory. */
static int append_copy(kvt_resbufA** head, kvt_resbufA** tail, short restype, const kvt_resbufA* value,
                       const double* point) {
    kvt_resbufA* rb = kvt_newrb(restype);
    if (!rb)
        return 0;
    if (point) {
        memcpy(rb->value.point, point, sizeof(double) * 3);
    } else if (value->restype == 5005) {
        rb->value.string = kvt_strmalloc((int)strlen(value->value.string) + 1);
        if (!rb->value.string) {
            kvt_relrb(rb);
            return 0;
        }
        strcpy(rb->value.string, value->value.string);
    } else {
        /* The value kind follows the group code. */
        const int kind = kvt_restypevaluetype(restype);
        if (kind == 5001)
            rb->value.real = number_of(value);
        else if (kind == 5010)
            rb->value.longValue = (int32_t)number_of(value);
        else
            rb->value.shortValue = (short)number_of(value);
    }
    if (*tail)
        (*tail)->next = rb;
    else
        *head = rb;
    *tail = rb;
    return 1;
}

/* The DXF chain of a LISP association list: (code . value) pairs and (code x y z) points; the
 * pairs read before anything it cannot take. */
static kvt_resbufA* chain_of_alist(const kvt_resbufA* rb) {
    kvt_resbufA *head = NULL, *tail = NULL;
    if (!rb || rb->restype != 5016)
        return NULL;
    for (rb = rb->next; rb && rb->restype == 5016; rb = rb->next) {
        const kvt_resbufA* code = rb->next;
        const kvt_resbufA* value = code ? code->next : NULL;
        double point[3] = {0.0, 0.0, 0.0};
        int n = 0;
        if (!is_number(code) || !value)
            break;
        /* A dotted pair is the list begin, the code, the dot, the value and the list end. */
        if (value->restype == 5018) {
            value = value->next;
            if (!value || !value->next || value->next->restype != 5017 ||
                !append_copy(&head, &tail, (short)number_of(code), value, NULL))
                break;
            rb = value->next;
            continue;
        }
        for (; value && is_number(value) && n < 3; value = value->next)
            point[n++] = number_of(value);
        if (!value || value->restype != 5017 || n < 2 ||
            !append_copy(&head, &tail, (short)number_of(code), NULL, point))
            break;
        rb = value;
    }
    return head;
}

PROBE_EXPORT int kvtprobe_textbox(void) {
    kvt_resbufA* args = kvt_getargs();
    kvt_resbufA* chain = chain_of_alist(args);
    double lower[3], upper[3];
    const int status = chain ? kvt_textbox(chain, lower, upper) : -5001;
    if (status == 5100) {
        kvt_resbufA* corners = kvt_buildlist(5009, lower, 5009, upper, 0);
        kvt_retlist(corners);
        kvt_relrb(corners);
    } else {
        kvt_retint(status);
    }
    kvt_relrb(chain);
    kvt_relrb(args);
    return 0;
}

int kvtprobe_register_geometry(void) {
    return kvt_register("kvtosnap", "kvtprobe_osnap") == 5100 &&
           kvt_register("kvtosnapbits", "kvtprobe_osnapbits") == 5100 &&
           kvt_register("kvtcurve", "kvtprobe_curve") == 5100 &&
           kvt_register("kvtpedit", "kvtprobe_pedit") == 5100 &&
           kvt_register("kvtdecurve", "kvtprobe_decurve") == 5100 &&
           kvt_register("kvttextbox", "kvtprobe_textbox") == 5100;
}
