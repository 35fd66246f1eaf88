#pragma once
// The extension-API interface of one document: what loaded extension programs reach of it. Its
// virtual operations are exactly the rows of FxApiOperations.h in their order (after the
// destructor), because the extension-side library calls them by position. The kernel implements
// the four ANSI/wide conversions itself; the program implements the rest.

#include "FxApiOperations.h"
#include "OdDbObjectId.h"
#include "OdGeMatrix3d.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"

#include <cstdarg>
#include <cstdint>

class CFxSelectionSet;

#define FX_API_DECLARE_PURE(name, kvt, result, n, ...)                                                       \
    virtual result name(FX_API_PARAMS_##n(__VA_ARGS__)) = 0;
#define FX_API_DECLARE_KERNEL(name, kvt, result, n, ...) virtual result name(FX_API_PARAMS_##n(__VA_ARGS__));

class CFxAPI {
public:
    virtual ~CFxAPI();

    // The four ANSI/wide conversions are the kernel's own, in their slots; the other operations
    // are the program's. The chain forms return a new chain made with this object's NewRb and
    // StrMalloc, so that RelRbW or RelRbA releases it, or null for null (or when out of memory).
    FX_API_OPERATIONS(FX_API_DECLARE_PURE, FX_API_DECLARE_KERNEL)

    // The first record of the chain with the restype: 5100, or -5001 when there is none.
    static int GetResBuf(kvt_resbufW* chain, int restype, kvt_resbufW*& found);

    // Entity names are {0, object id}. GetObjectId answers 5100 only for an id of a live object
    // of an open drawing: a stale or forged name gives -5001 and is never followed.
    static int GetEntityName(const OdDbObjectId& id, int64_t* name);
    static int GetObjectId(const int64_t* name, OdDbObjectId& id);
    // Selection-set names are {1, the set's name number}. GetSSName fills the name (with {0, 0}
    // for a null set, which gives -5001); GetSSPtr answers the live set the name stands for, and
    // null for a null or {0, 0} name, an entity name, or a set that no longer exists. Neither
    // asks whether the set may be used: a document's selection-set registry decides that.
    static int GetSSName(CFxSelectionSet* set, int64_t* name);
    static CFxSelectionSet* GetSSPtr(const int64_t* name);
    // Points, vectors and 4 by 4 matrices (row major) as the extension API's doubles; 5100, or
    // -5001 for a null array.
    static int GetPoint3D(const double* point, OdGePoint3d& result);
    static int GetPoint3D(const double* point, OdGeVector3d& result);
    static int GetPointKVT(const OdGePoint3d& point, double* target);
    static int GetPointKVT(const OdGeVector3d& vector, double* target);
    static int GetPointKVT(const OdGePoint2d& point, double* target);
    static int GetMatrix3D(const double (*matrix)[4], OdGeMatrix3d& result);
    static int GetMatrixKVT(const OdGeMatrix3d& matrix, double (*target)[4]);
};

#undef FX_API_DECLARE_PURE
#undef FX_API_DECLARE_KERNEL

// The extension interface of the active document, or null.
CFxAPI* FXAPI();

// The file of the extension module whose call through libKVT runs now; empty while the call comes
// from the program itself (its LISP, its commands). libKVT sets it around the calls whose effect
// belongs to their caller: an open block definition of the entity maker belongs to the module that
// opened it. libKVT gives the caller's code address, which is named (through the loader) only
// when the file is asked for; a path given instead names the module directly.
const char* FxApiCallingModule();
void FxApiSetCallingModule(const char* path);
// The code address of the caller, or null while the caller is named by path or is the program.
const void* FxApiCallingAddress();
void FxApiSetCallingAddress(const void* address);
