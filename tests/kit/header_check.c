/* Compiled against the installed kvt.h alone, with -std=c99 -pedantic -Werror (and as C++): the
 * header, its types and its named codes are plain, standard C. */
#include <kvt.h>

#include <stddef.h>

/* The codes keep their values: extensions compiled against an older header still agree. */
typedef char status_codes_hold[(KVT_NORM == 5100 && KVT_NONE == 5000 && KVT_ERROR == -5001 &&
                                KVT_CANCEL == -5002 && KVT_KWORD == -5005)
                                   ? 1
                                   : -1];
typedef char value_kinds_hold[(KVT_RT_REAL == 5001 && KVT_RT_POINT3D == 5009 && KVT_RT_STRING == 5005 &&
                               KVT_RT_DXF0 == 5020 && KVT_RT_BINARY == 5022)
                                  ? 1
                                  : -1];

/* Prototypes, not a macro table: their addresses have the declared types. */
int (*const getpoint)(const double*, const char*, double*) = kvt_getpoint;
kvt_resbufA* (*const buildlist)(int, ...) = kvt_buildlist;
int (*const getvar)(const char*, kvt_resbufA*) = kvt_getvar;
int (*const entmake)(const kvt_resbufA*) = kvt_entmake;

int header_check_errno(void) {
    kvt_resbufA value;
    value.next = NULL;
    if (kvt_getvar("ERRNO", &value) != KVT_NORM)
        return -1;
    return value.restype == KVT_RT_SHORT ? value.value.shortValue : -1;
}
