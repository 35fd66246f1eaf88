#pragma once
// The extension-API interface of one document: what loaded extension programs reach of it.

#include "OdDbObjectId.h"
#include "OdGeMatrix3d.h"
#include "OdGePoint2d.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"
#include "OdResBuf.h"

#include <cstdarg>
#include <cstdint>

class CFxDocument;
class CKVTWrapper;
struct kvt_resbufA;
struct kvt_resbufW;

class CFxAPI {
public:
    virtual ~CFxAPI() = default;
    // Binds the interface to the document; null detaches it.
    virtual void AttachDocument(CFxDocument* document) = 0;
    // The object the entity walk continues from.
    virtual void SetEntWalkCursor(const OdDbObjectId& id) = 0;
    virtual OdDbObjectId GetEntWalkCursor() const = 0;
    // Runs the hooks of the database hook reactor: reason 1 modified, 2 erased, 4 appended.
    virtual void FireHooks(int reason, const OdDbObjectId& id) = 0;
    // Sends a message to every loaded extension, with a text (may be null) or a 16-bit integer.
    virtual void NotifyAppsStr(int message, const char16_t* text) = 0;
    virtual void NotifyAppsInt(int message, short value) = 0;
    // LISP through the document's LISP kernel, and extension libraries: 5100 on success, -5001
    // when it cannot be done (no engine, no such extension). The result of an evaluation goes to
    // result; RelRbW releases such a chain.
    virtual int LoadLispFileW(const char16_t* file) = 0;
    virtual int EvaluateLispW(const char16_t* expression, OdResBufPtr& result) = 0;
    virtual int RelRbW(OdResBufPtr& chain) = 0;
    virtual int LoadExtensionW(const char16_t* file) = 0;
    virtual int UnloadExtensionW(const char16_t* file) = 0;
    // Runs the chain as command input on the document: 5100 done, 5000 for an empty chain, -5002
    // cancelled, -5001 for any other failure.
    virtual int CmdW(const kvt_resbufW* chain) {
        (void)chain;
        return -5001;
    }
    // Clear the flag that an undo record was written for the running LISP evaluation: at its
    // start, and again when it ends or is cancelled.
    virtual void ResetUndoGroup() {}
    virtual void ResetUndoGroupAgain() {}
    // The program's own class behind the interface.
    virtual CKVTWrapper* GetKVTWrapper() = 0;

    // Result-buffer chains (see CFxAPIImpl, which implements them). Without an extension-API
    // host nothing can be made: null, or -5001.
    virtual kvt_resbufA* VBuildListA(int, va_list) { return nullptr; }
    virtual kvt_resbufA* BuildListA(int type, ...);
    virtual kvt_resbufW* VBuildListW(int, va_list) { return nullptr; }
    virtual kvt_resbufW* BuildListW(int type, ...);
    virtual kvt_resbufA* NewRbA(int) { return nullptr; }
    virtual kvt_resbufW* NewRbW(int) { return nullptr; }
    virtual int CopyResbufA(const kvt_resbufA*, kvt_resbufA**) { return -5001; }
    virtual int CopyResbufW(const kvt_resbufW*, kvt_resbufW**) { return -5001; }
    virtual int RelRbA(kvt_resbufA*) { return -5001; }
    virtual int RelRbW(kvt_resbufW*) { return -5001; }
    virtual char* StrMallocA(int) { return nullptr; }
    virtual char16_t* StrMallocW(int) { return nullptr; }
    virtual void StrFreeA(char*) {}
    virtual void StrFreeW(char16_t*) {}
    virtual void* Malloc(int) { return nullptr; }
    virtual void Free(void*) {}
    virtual int RestypeValueType(int code) { return code; }
    virtual int PushResbuf(kvt_resbufW**, int, const void*) { return -5001; }
    virtual int SetResbufName(kvt_resbufW*, const int64_t*) { return -5001; }
    virtual int RemoveResbufByType(kvt_resbufW**, int) { return -5001; }
    virtual int AppendString(int, const char16_t*, kvt_resbufW**) { return -1; }
    virtual int AppendLongString(int, const char16_t*, kvt_resbufW**) { return -1; }
    virtual int AppendBinary(int, const void*, int, kvt_resbufW**) { return -1; }
    virtual int AppendShort(int, int, kvt_resbufW**) { return -1; }
    virtual int AppendLong(int, int32_t, kvt_resbufW**) { return -1; }
    virtual int AppendReal(int, double, kvt_resbufW**) { return -1; }
    virtual int AppendPoint(int, const double*, kvt_resbufW**) { return -1; }
    virtual int AppendName(int, const int64_t*, kvt_resbufW**) { return -1; }
    // Sets the drawing's error number (ERRNO) to 0 without notification.
    virtual void ClearError() {}
    // A copy of the text in storage of StrMallocW; null for null.
    virtual char16_t* StrDupW(const char16_t*) { return nullptr; }

    // The first record of the chain with the restype: 5100, or -5001 when there is none.
    static int GetResBuf(kvt_resbufW* chain, int restype, kvt_resbufW*& found);
    // The four conversions between ANSI and wide records. The record forms convert one record's
    // value into the other (strings newly allocated, in the locale's code page or UTF-16); the
    // chain forms return a new chain made with this object's NewRb/StrMalloc, so that RelRbW or
    // RelRbA releases it, or null for null (or when out of memory).
    virtual int ConvertToW(const kvt_resbufA* from, kvt_resbufW* to);
    virtual kvt_resbufW* ConvertToW(const kvt_resbufA* chain);
    virtual int ConvertToA(const kvt_resbufW* from, kvt_resbufA* to);
    virtual kvt_resbufA* ConvertToA(const kvt_resbufW* chain);

    // Entity names are {0, object id}. GetObjectId answers 5100 only for an id of a live object
    // of an open drawing: a stale or forged name gives -5001 and is never followed.
    static int GetEntityName(const OdDbObjectId& id, int64_t* name);
    static int GetObjectId(const int64_t* name, OdDbObjectId& id);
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

// The extension interface of the active document, or null.
CFxAPI* FXAPI();
