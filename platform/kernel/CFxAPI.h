#pragma once
// The extension-API interface of one document: what loaded extension programs reach of it.

#include "OdDbObjectId.h"
#include "OdGePoint3d.h"
#include "OdResBuf.h"

#include <cstdarg>

class CFxDocument;
class CKVTWrapper;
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

    // Chains and texts for the extension side, from (type, value) pairs ended by the type 0 (see
    // CFxAPIImpl::BuildListW). Null when they cannot be made; without an extension-API host
    // nothing can be.
    virtual kvt_resbufW* BuildListV(int type, va_list args) {
        (void)type;
        (void)args;
        return nullptr;
    }
    kvt_resbufW* BuildListW(int type, ...) {
        va_list args;
        va_start(args, type);
        kvt_resbufW* chain = BuildListV(type, args);
        va_end(args);
        return chain;
    }
    virtual char16_t* StrDupW(const char16_t*) { return nullptr; }
    // A point as the extension API's three doubles; 5100 (RTNORM), or -5001 without a target.
    static int GetPointKVT(const OdGePoint3d& point, double* target);
};

// The extension interface of the active document, or null.
CFxAPI* FXAPI();
