// The DCL bridge of the wrapper: each operation calls one function of the DCL library with the
// caller's arguments and answers its result unchanged. Besides, the document's LISP engine hears
// of each dialog made, each return of a dialog's start and each termination.

#include "CKVTWrapper.h"

#include "CFxDocument.h"
#include "CQuollEngine.h"
#include "FxAnsiArgs.h"
#include "FxDclFunctions.h"

// Passes the API's dialog calls to one function table, built on the first call and shared by the
// whole process. Macro lists generate the plain operations. Those written out by hand either tell
// the engine something after the library call or bring text back into a narrow buffer. Narrow-text
// methods take one of two routes: some convert their text and call the library themselves, others
// go through their wide counterpart, which then does the work for both.
FxDclFunctions& DclFunctions() {
    static FxDclFunctions functions;
    return functions;
}

namespace {

// The engine of the document, or null: a document has none before its first drawing, and then
// the engine is told nothing.
CQuollEngine* EngineOf(CFxDocument* document) {
    return document ? document->GetLISPEngine() : nullptr;
}

// Must run after the library call, because handle is the caller's output pointer and its value
// counts only once result is kRtNorm. A caller that passed a null handle still gets its result,
// but the engine hears nothing of that dialog.
void TellCreated(CFxDocument* document, int result, const int* handle) {
    CQuollEngine* engine = EngineOf(document);
    if (engine && result == CKVTWrapper::kRtNorm && handle)
        engine->DialogCreated(*handle);
}

} // namespace

// One row of the list makes one method. The count n is pasted onto the helper macro names, so a
// row with 2 uses FX_API_PARAMS_2 for the signature and FX_API_ARGS_2 for the call; it has to
// agree with the types that follow it.
#define FX_DCL_DEFINE_FORWARD(name, function, n, ...)                                                        \
    int CKVTWrapper::name(FX_API_PARAMS_##n(__VA_ARGS__)) {                                                  \
        return DclFunctions().function(FX_API_ARGS_##n(__VA_ARGS__));                                        \
    }
FX_DCL_FORWARDS(FX_DCL_DEFINE_FORWARD)

#define FX_DCL_DEFINE_ANSI_ENTRY(name, function, n, ...)                                                     \
    int CKVTWrapper::name(FX_API_PARAMS_##n(__VA_ARGS__)) {                                                  \
        FxWideArgs wide;                                                                                     \
        return DclFunctions().function(FX_DIALOG_CONVERT_##n(wide));                                         \
    }
FX_DCL_ANSI_ENTRIES(FX_DCL_DEFINE_ANSI_ENTRY)

#define FX_DCL_DEFINE_ANSI_TWIN(name, wideName, n, ...)                                                      \
    int CKVTWrapper::name(FX_API_PARAMS_##n(__VA_ARGS__)) {                                                  \
        FxWideArgs wide;                                                                                     \
        return wideName(FX_DIALOG_CONVERT_##n(wide));                                                        \
    }
FX_DCL_ANSI_TWINS(FX_DCL_DEFINE_ANSI_TWIN)

int CKVTWrapper::NewDialogA(const char* name, int id, intptr_t action, int* handle) {
    // Calls the library's own A function and not NewDialogW, so it reports the dialog itself;
    // going through NewDialogW as well would report it twice. The converted name is a temporary
    // that lives until the library call has returned.
    const int result = DclFunctions().dlg_new_dialogA(AnsiArgToString(name).c_str(), id, action, handle);
    TellCreated(m_document, result, handle);
    return result;
}

int CKVTWrapper::NewDialogW(const char16_t* name, int id, intptr_t action, int* handle) {
    const int result = DclFunctions().dlg_new_dialogW(name, id, action, handle);
    // The result is kept in a local first, so telling the engine cannot change what the caller
    // gets.
    TellCreated(m_document, result, handle);
    return result;
}

int CKVTWrapper::NewPositionedDialogA(const char* name, int id, intptr_t action, int x, int y, int* handle) {
    const int result =
        DclFunctions().dlg_new_positioned_dialogA(AnsiArgToString(name).c_str(), id, action, x, y, handle);
    // Only the handle is reported; the position goes to the library alone.
    TellCreated(m_document, result, handle);
    return result;
}

int CKVTWrapper::NewPositionedDialogW(const char16_t* name, int id, intptr_t action, int x, int y,
                                      int* handle) {
    const int result = DclFunctions().dlg_new_positioned_dialogW(name, id, action, x, y, handle);
    TellCreated(m_document, result, handle);
    return result;
}

int CKVTWrapper::StartDialog(int handle, intptr_t status) {
    // The engine is told once this call is back, whatever the result, so a failed start is
    // reported too. TellCreated, by contrast, reports successes only.
    const int result = DclFunctions().dlg_start_dialog(handle, status);
    // The dialog may have closed the document's drawing: the engine is looked up afresh.
    if (CQuollEngine* engine = EngineOf(m_document))
        engine->DialogStarted();
    return result;
}

// As with StartDialog, the engine is told after the library has finished and without looking at
// the result.
int CKVTWrapper::TermDialog() {
    const int result = DclFunctions().dlg_term_dialog();
    if (CQuollEngine* engine = EngineOf(m_document))
        engine->DialogsTerminated();
    return result;
}

int CKVTWrapper::GetListStringA(int handle, const char* key, char* buffer, int size, int index) {
    // FxAnsiBuffer provides the wide buffer that the lambda has GetListStringW fill. The limit to
    // pass on is wideSize, not size, since size belongs to the caller's narrow buffer.
    return FxAnsiBuffer(buffer, size, [&](char16_t* wide, int wideSize) {
        return GetListStringW(handle, AnsiArgToString(key).c_str(), wide, wideSize, index);
    });
}

int CKVTWrapper::GetAttrA(int handle, const char* key, const char* attribute, char* buffer, int size) {
    return FxAnsiBuffer(buffer, size, [&](char16_t* wide, int wideSize) {
        // Both converted texts are temporaries of this one expression, so their pointers stay
        // valid until GetAttrW returns.
        return GetAttrW(handle, AnsiArgToString(key).c_str(), AnsiArgToString(attribute).c_str(), wide,
                        wideSize);
    });
}

int CKVTWrapper::GetAttrStringA(int tile, const char* attribute, char* buffer, int size) {
    return FxAnsiBuffer(buffer, size, [&](char16_t* wide, int wideSize) {
        return GetAttrStringW(tile, AnsiArgToString(attribute).c_str(), wide, wideSize);
    });
}

int CKVTWrapper::GetTileA(int handle, const char* key, char* buffer, int size) {
    return FxAnsiBuffer(buffer, size, [&](char16_t* wide, int wideSize) {
        return GetTileW(handle, AnsiArgToString(key).c_str(), wide, wideSize);
    });
}

int CKVTWrapper::GetTileKeyA(int tile, char* buffer, int size) {
    // No text goes in here, so only the answer needs converting.
    return FxAnsiBuffer(buffer, size,
                        [&](char16_t* wide, int wideSize) { return GetTileKeyW(tile, wide, wideSize); });
}
