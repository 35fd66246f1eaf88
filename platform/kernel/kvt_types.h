/* The plain C types and codes of the extension API that are not result buffers: status codes,
 * value kinds of result buffers, native handles, matrices, the callbacks extensions hand over and
 * the host's objects, which C code sees as opaque pointers. Extensions include it through kvt.h;
 * it is written in C99 so that it compiles under -std=c99 -pedantic. */
#ifndef KVT_TYPES_H
#define KVT_TYPES_H

#include "kvt_resbufW.h"

#include <stdarg.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

/* Status codes that operations answer. */
#define KVT_NORM 5100    /* success */
#define KVT_NONE 5000    /* nothing to do, or no value (an empty answer to an input request) */
#define KVT_NOMEM (-5000) /* the host could not allocate memory */
#define KVT_ERROR (-5001) /* failure: a bad argument, no drawing, nothing found; see ERRNO */
#define KVT_CANCEL (-5002) /* the user cancelled (Escape) */
#define KVT_REJECT (-5003) /* the request was refused */
#define KVT_FAIL (-5004)   /* the link to the host failed */
#define KVT_KWORD (-5005)  /* an input request got one of its keywords */

/* Values of ERRNO, the error number a failing call leaves in the drawing; kvt_getvar("ERRNO", ...)
 * reads it right after the call (0 after a call that worked). */
#define KVT_ERRNO_LIBRARY 1           /* the drawing library refused the change */
#define KVT_ERRNO_BAD_NAME 2          /* an entity or selection-set name that stands for nothing */
#define KVT_ERRNO_BAD_VALUE 3         /* an argument out of its range, not finite, or not known */
#define KVT_ERRNO_NULL_ARGUMENT 4     /* a null pointer where the call needs a value or an output */
#define KVT_ERRNO_FAILED 5            /* the call could not do its work for another reason */
#define KVT_ERRNO_INPUT_ELSEWHERE 6   /* another party's request holds the command line: nothing asked */
#define KVT_ERRNO_NOT_FOUND 8         /* kvt_entnext: the entity is not in the drawing's walk */
#define KVT_ERRNO_BAD_TYPE 13         /* a type in a (type, value) list that no list holds */
#define KVT_ERRNO_GROUP_RANGE 22      /* an entity group value out of its range (a radius <= 0) */
#define KVT_ERRNO_UNKNOWN_APP 33      /* extended data of an application not registered */
#define KVT_ERRNO_DUPLICATE_APP 35    /* kvt_regapp: the application is registered already */
#define KVT_ERRNO_BAD_FILTER 36       /* a selection filter that is not well formed (also 38, 41-43) */
#define KVT_ERRNO_GROUP_MISSING 47    /* an entity chain without a group its kind needs */
#define KVT_ERRNO_NO_MEMORY 52        /* the host could not allocate memory */
#define KVT_ERRNO_FILE_NOT_FOUND 57   /* kvt_findfile: no such file in the support paths */
#define KVT_ERRNO_BAD_SNAP_MODE 72    /* kvt_osnap: an object-snap mode not known */
#define KVT_ERRNO_NOT_ADDED 73        /* the drawing did not take the new record */
#define KVT_ERRNO_DUPLICATE_RECORD 77 /* kvt_tblmake: a record of that name exists */
#define KVT_ERRNO_INDEX_RANGE 88      /* kvt_ssname: an index outside the set */
#define KVT_ERRNO_HOOK_REFUSED 94     /* a select hook refused the entity */
#define KVT_ERRNO_HOOK_NESTED 95      /* the selection-set hook was called while it ran */
#define KVT_ERRNO_NO_ROOM 99          /* the value does not fit into the caller's buffer */

/* The bits of a mouse-hook mask (kvt_setmousehook) and the kind a mouse hook is called with: the
 * button whose press or release reached the drawing. */
#define KVT_MOUSE_LEFT 1
#define KVT_MOUSE_RIGHT 2
#define KVT_MOUSE_MIDDLE 4

/* Value kinds of result buffers (the restype of a kvt_resbufA or kvt_resbufW). Every other
 * restype is a DXF group code; kvt_restypevaluetype gives its value kind. In a (type, value) list
 * for kvt_buildlist or kvt_command each type takes one value by its kind: a double (REAL, ANGLE),
 * a const double* to three doubles (POINT, POINT3D, ORIENT), an int (SHORT), an int32_t (LONG), a
 * const char* or, for the wide twins, a const kvt_wchar* (STRING, DXF0, LONGSTRING), a const
 * int64_t* to a name (ENTITY, SELSET), an int length then a const char* (BINARY), and nothing for
 * the kinds without a value. */
#define KVT_RT_END 5000        /* a (type, value) list for kvt_buildlist or kvt_command ends with 0;
                                  this type ends it as well */
#define KVT_RT_REAL 5001       /* value.real */
#define KVT_RT_POINT 5002      /* value.point, a 2D point (z is 0) */
#define KVT_RT_SHORT 5003      /* value.shortValue */
#define KVT_RT_ANGLE 5004      /* value.real, in radians */
#define KVT_RT_STRING 5005     /* value.string */
#define KVT_RT_ENTITY 5006     /* value.name, an entity name */
#define KVT_RT_SELSET 5007     /* value.name, a selection-set name */
#define KVT_RT_ORIENT 5008     /* value.real, an orientation */
#define KVT_RT_POINT3D 5009    /* value.point */
#define KVT_RT_LONG 5010       /* value.longValue */
#define KVT_RT_VOID 5014       /* no value: a function that returns nothing */
#define KVT_RT_LIST_BEGIN 5016 /* no value: opens a list */
#define KVT_RT_LIST_END 5017   /* no value: closes a list */
#define KVT_RT_DOTTED_END 5018 /* no value: closes a dotted pair */
#define KVT_RT_NIL 5019        /* no value: nil */
#define KVT_RT_DXF0 5020       /* value.string, stored under group code 0 */
#define KVT_RT_T 5021          /* no value: T */
#define KVT_RT_BINARY 5022     /* value.binary, a length and the bytes */
#define KVT_RT_LONGSTRING 5023 /* value.string */

#ifdef __cplusplus
class CFxDatabase;
class CFxDocument;
class CFxImages;
class CFxUserIO;
class CFxView;
class CKVTDatabaseReactor;
class CKVTSelectReactor;
class CKVTSelectionSets;
class OdResBuf;
#else
typedef struct CFxDatabase CFxDatabase;
typedef struct CFxDocument CFxDocument;
typedef struct CFxImages CFxImages;
typedef struct CFxUserIO CFxUserIO;
typedef struct CFxView CFxView;
typedef struct CKVTDatabaseReactor CKVTDatabaseReactor;
typedef struct CKVTSelectReactor CKVTSelectReactor;
typedef struct CKVTSelectionSets CKVTSelectionSets;
typedef struct OdResBuf OdResBuf;
#endif

/* Native window and module handles. */
typedef void* kvt_hwnd;
typedef void* kvt_hinstance;
typedef double kvt_matrix[4][4];
/* Callbacks that extensions hand over: a hook on an entity name (5100 accepts), a hook on a
 * selection-set name, the mouse hook (event kind, two points), the drag transform (cursor point
 * and matrix, both writable) and the painter of an image tracker. */
typedef int (*kvt_entity_hook)(const int64_t* name);
typedef int (*kvt_selset_hook)(const int64_t* name);
typedef int (*kvt_mouse_hook)(int kind, const double* first, const double* second);
typedef int (*kvt_drag_callback)(double* point, double (*matrix)[4]);
typedef int (*kvt_image_painter)(void* tracker, void* device, int, int, int, int, double, double, double,
                                 double, double, double, double, double, int, int, int);

#endif
