// The extension-dialogs object of the dialog library: one per document, made by CreateKVTDialogs
// and destroyed only by DeleteKVTDialogs. The program wires it to its document (operations 1 to
// 4) and forwards the extension API's dialog operations to operations 5 to 39, which answer a
// status. Operations are reached by their position in this interface, the first counting as 0, so
// the order of the virtual functions below is fixed and nothing may be inserted before them.
//
// The library's own dialogs behind these operations are its affair. This library shows none: each
// operation records its call (see FxKVTDialogsHook) and answers 5100. The texts given to it are
// kept, and the operations with a text buffer (18 and 25) hand back the last one, truncated to
// the buffer with its terminating zero; a null buffer of some size answers -5001.
#pragma once

#include "FxApiOperations.h"

#include <string>
#include <vector>

class CFxAPI;
class CFxDocument;
class CFxImages;

// The operations 5 to 39: X(name, position, argument count, argument types...). Strings are
// UTF-16; a text buffer is followed by its size in characters.
#define FX_KVT_DIALOGS_OPERATIONS(X)                                                                         \
    X(OpFive, 5, 2, const char16_t*, int)                                                                    \
    X(OpSix, 6, 1, int)                                                                                      \
    X(OpSeven, 7, 4, const char16_t*, int, int, int)                                                         \
    X(OpEight, 8, 4, const char16_t*, int, int, int)                                                         \
    X(OpNine, 9, 6, const char16_t*, int, int, int, int, int)                                                \
    X(OpTen, 10, 6, const char16_t*, int, int, int, int, int)                                                \
    X(OpEleven, 11, 3, int, int, int)                                                                        \
    X(OpTwelve, 12, 2, int, int)                                                                             \
    X(OpThirteen, 13, 4, int, int, int, int)                                                                 \
    X(OpFourteen, 14, 0)                                                                                     \
    X(OpFifteen, 15, 3, int, const char16_t*, int)                                                           \
    X(OpSixteen, 16, 3, int, const char16_t*, int)                                                           \
    X(OpSeventeen, 17, 3, int, const char16_t*, const char16_t*)                                             \
    X(OpEighteen, 18, 4, int, const char16_t*, char16_t*, int)                                               \
    X(OpNineteen, 19, 3, int, const char16_t*, int)                                                          \
    X(OpTwenty, 20, 3, int, const char16_t*, int)                                                            \
    X(OpTwentyOne, 21, 4, int, const char16_t*, int, int)                                                    \
    X(OpTwentyTwo, 22, 3, int, const char16_t*, int)                                                         \
    X(OpTwentyThree, 23, 4, int, const char16_t*, int, int)                                                  \
    X(OpTwentyFour, 24, 1, const char16_t*)                                                                  \
    X(OpTwentyFive, 25, 3, int, char16_t*, int)                                                              \
    X(OpTwentySix, 26, 0)                                                                                    \
    X(OpTwentySeven, 27, 3, int, const char16_t*, const char16_t*)                                           \
    X(OpTwentyEight, 28, 3, int, const char16_t*, const char16_t*)                                           \
    X(OpTwentyNine, 29, 7, int, const char16_t*, int, int, int, int, int)                                    \
    X(OpThirty, 30, 7, int, const char16_t*, int, int, int, int, int)                                        \
    X(OpThirtyOne, 31, 2, int, const char16_t*)                                                              \
    X(OpThirtyTwo, 32, 0)                                                                                    \
    X(OpThirtyThree, 33, 5, int, int, int, int, int)                                                         \
    X(OpThirtyFour, 34, 5, int, int, int, int, int)                                                          \
    X(OpThirtyFive, 35, 5, int, int, int, int, const char16_t*)                                              \
    X(OpThirtySix, 36, 5, int, int, int, int, const char16_t*)                                               \
    X(OpThirtySeven, 37, 5, int, int, int, int, const char16_t*)                                             \
    X(OpThirtyEight, 38, 5, int, int, int, int, const char16_t*)                                             \
    X(OpThirtyNine, 39, 6, int, int, int, int, const char16_t*, const char16_t*)

#define FX_KVT_DIALOGS_DECLARE(name, position, n, ...) virtual int name(FX_API_PARAMS_##n(__VA_ARGS__)) = 0;

class CFxKVTDialogs {
public:
    // 0: the version of this interface.
    virtual int Version() const = 0;
    // 1: the document the object works for, null when it is detached.
    virtual void SetDocument(CFxDocument* document) = 0;
    // 2: what the document's LISP engine keeps of the dialogs of extensions, or null.
    virtual void SetDialogData(void* data) = 0;
    // 3: the extension-API object of the document, or null.
    virtual void SetApi(CFxAPI* api) = 0;
    // 4: the image list of that API object, or null.
    virtual void SetImages(CFxImages* images) = 0;
    FX_KVT_DIALOGS_OPERATIONS(FX_KVT_DIALOGS_DECLARE)

protected:
    ~CFxKVTDialogs() = default;
};

#undef FX_KVT_DIALOGS_DECLARE

// The library's factory and destructor: null when the object cannot be made.
CFxKVTDialogs* CreateKVTDialogs();
void DeleteKVTDialogs(CFxKVTDialogs* dialogs);

// A recorder that tests install in the library: every factory call, destruction and operation is
// appended to `calls` as one line ("create", "delete", "1 document", "2 null", "5 \"text\" 3",
// "18 4 \"key\" buffer 10" ...), and the factory fails when asked to.
struct FxKVTDialogsHook {
    std::vector<std::string> calls;
    bool failCreate = false;
};

// Installs the hook (null removes it); the hook is not owned.
void SetKVTDialogsHook(FxKVTDialogsHook* hook);
