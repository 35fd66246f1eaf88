/* The extension-side library of the C extension API: one kvt_ function per operation of the
 * program's extension-API object, in the order of the operation list. Each call goes to the
 * object of the active document (FXAPI, exported by the program); while there is none, a call
 * answers -5001, null, or 0 without doing anything. ANSI names are the plain ones (kvt_buildlist),
 * the wide twins end in "w" (kvt_buildlistw). Chains a call returns belong to the caller, who
 * releases them with kvt_relrb / kvt_relrbw. Plain C. */
#ifndef KVT_H
#define KVT_H

#include "FxApiOperations.h"

#if defined(__GNUC__)
#define KVT_EXPORT __attribute__((visibility("default")))
#else
#define KVT_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define KVT_DECLARE(name, kvt, result, n, ...) KVT_EXPORT result kvt(FX_API_PARAMS_##n(__VA_ARGS__));
FX_API_OPERATIONS(KVT_DECLARE, KVT_DECLARE)
#undef KVT_DECLARE

/* Drag mode of the plug-in's cursor tools: no host operation serves them. Starting one answers -5001;
 * ending one does nothing. */
KVT_EXPORT int kvt_init_dragmode(int mode, const kvt_resbufA* points);
KVT_EXPORT void kvt_exit_dragmode(void);

#ifdef __cplusplus
}
#endif

#endif
