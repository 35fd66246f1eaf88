#pragma once
// The document-independent part of the extension-API object: the result-buffer chains that cross
// the boundary to extensions (built, copied, edited and released here) and the memory they use.
// Every record, string and chunk comes from the drawing SDK's allocator, so that an extension may
// free what the host made and the reverse. The parts that need a document are the wrapper's.

#include "CFxAPI.h"

class CFxDatabase;

class CFxAPIImpl : public CFxAPI {
public:
    using CFxAPI::RelRbW;

    kvt_resbufA* VBuildListA(int type, va_list args) override;
    kvt_resbufW* VBuildListW(int type, va_list args) override;
    kvt_resbufA* NewRbA(int restype) override;
    kvt_resbufW* NewRbW(int restype) override;
    int CopyResbufA(const kvt_resbufA* chain, kvt_resbufA** result) override;
    int CopyResbufW(const kvt_resbufW* chain, kvt_resbufW** result) override;
    int RelRbA(kvt_resbufA* chain) override;
    int RelRbW(kvt_resbufW* chain) override;

    char* StrMallocA(int n) override;
    char16_t* StrMallocW(int n) override;
    void StrFreeA(char* text) override;
    void StrFreeW(char16_t* text) override;
    void* Malloc(int n) override;
    void Free(void* block) override;
    // The value kind of a restype: the API value type of a DXF group code.
    int RestypeValueType(int code) override;

    int PushResbuf(kvt_resbufW** chain, int restype, const void* value) override;
    int SetResbufName(kvt_resbufW* chain, const int64_t* name) override;
    int RemoveResbufByType(kvt_resbufW** chain, int restype) override;

    // Each makes a new chain of one record holding the value: 0, or -1 on failure. After a failed
    // allocation they refuse (-1) until the next ResetMakerFailure.
    int AppendString(int restype, const char16_t* text, kvt_resbufW** result) override;
    int AppendLongString(int restype, const char16_t* text, kvt_resbufW** result) override;
    int AppendBinary(int restype, const void* bytes, int length, kvt_resbufW** result) override;
    int AppendShort(int restype, int value, kvt_resbufW** result) override;
    int AppendLong(int restype, int32_t value, kvt_resbufW** result) override;
    int AppendReal(int restype, double value, kvt_resbufW** result) override;
    int AppendPoint(int restype, const double* point, kvt_resbufW** result) override;
    int AppendName(int restype, const int64_t* name, kvt_resbufW** result) override;
    // The makers' failure flag is shared by the whole process; a conversion that uses the makers
    // resets it when it starts, so that one failed allocation does not disable every later one.
    static void ResetMakerFailure();
    static bool HasMakerFailed();

    // Appends one record to the chain, keeping one header per chain: 0, or -1 on failure. Strings
    // and chunks are copied; value points to the text, the bytes, or the value of the kind.
    int AppendResbufA(kvt_resbufA** chain, int restype, const void* value, int length);
    int AppendResbufW(kvt_resbufW** chain, int restype, const void* value, int length);
    int FreeResbufChainA(kvt_resbufA* chain);
    int FreeResbufChainW(kvt_resbufW* chain);
    char* StrDupA(const char* text);
    char16_t* StrDupW(const char16_t* text) override;

    // The drawing the object serves, or null; the document-bound wrapper knows it.
    virtual CFxDatabase* GetDatabaseIfAny() const { return nullptr; }
    // Sets the drawing's error number, when there is a drawing.
    void SetErrno(short value);
};

// The mouse hook that LISP or an extension installed: none can be installed yet.
typedef int (*FxMouseHookCallback)(const kvt_resbufW* event, kvt_resbufW** result);
FxMouseHookCallback GetMouseHookCallback();
// The hook's event mask: bit 1 left, bit 2 right, bit 4 middle button.
int GetMouseHookFlags();
