// The extension-dialogs object of the wrapper: made by the dialog library at the first attach,
// wired to the document at every attach, unwired and destroyed when the wrapper is detached. The
// dialog operations of the API go to it by the object's operation numbers.

#include "CKVTWrapper.h"

#include "CFxDocument.h"
#include "CFxKVTDialogs.h"
#include "CQuollEngine.h"
#include "FxAnsiArgs.h"

CKVTWrapper::~CKVTWrapper() {
    // A wrapper destroyed while attached does not leave the object behind.
    if (m_dialogs)
        DeleteKVTDialogs(m_dialogs);
}

void CKVTWrapper::WireDialogs(CFxDocument* document) {
    if (document && !m_dialogs)
        m_dialogs = CreateKVTDialogs();
    if (!m_dialogs)
        return;
    m_dialogs->SetDocument(document);
    if (document) {
        CQuollEngine* engine = document->GetLISPEngine();
        m_dialogs->SetDialogData(engine ? engine->GetDialogData() : nullptr);
        m_dialogs->SetImages(&m_images);
        m_dialogs->SetApi(this);
        return;
    }
    m_dialogs->SetDialogData(nullptr);
    m_dialogs->SetImages(nullptr);
    m_dialogs->SetApi(nullptr);
    DeleteKVTDialogs(m_dialogs);
    m_dialogs = nullptr;
}

#define FX_KVT_DEFINE_FORWARD(name, operation, n, ...)                                                       \
    int CKVTWrapper::name(FX_API_PARAMS_##n(__VA_ARGS__)) {                                                  \
        return m_dialogs ? m_dialogs->operation(FX_API_ARGS_##n(__VA_ARGS__)) : kRtError;                    \
    }
FX_KVT_DIALOGS_FORWARDS(FX_KVT_DEFINE_FORWARD)

// These convert only once the object is known to be there.
#define FX_KVT_DEFINE_ANSI_ENTRY(name, operation, n, ...)                                                    \
    int CKVTWrapper::name(FX_API_PARAMS_##n(__VA_ARGS__)) {                                                  \
        if (!m_dialogs)                                                                                      \
            return kRtError;                                                                                 \
        FxWideArgs wide;                                                                                     \
        return m_dialogs->operation(FX_DIALOG_CONVERT_##n(wide));                                            \
    }
FX_KVT_DIALOGS_ANSI_ENTRIES(FX_KVT_DEFINE_ANSI_ENTRY)

#define FX_KVT_DEFINE_ANSI_TWIN(name, wideName, n, ...)                                                      \
    int CKVTWrapper::name(FX_API_PARAMS_##n(__VA_ARGS__)) {                                                  \
        FxWideArgs wide;                                                                                     \
        return wideName(FX_DIALOG_CONVERT_##n(wide));                                                        \
    }
FX_KVT_DIALOGS_ANSI_TWINS(FX_KVT_DEFINE_ANSI_TWIN)

int CKVTWrapper::DialogsOpEighteenA(int value, const char* key, char* buffer, int size) {
    return FxAnsiBuffer(buffer, size, [&](char16_t* wide, int wideSize) {
        return DialogsOpEighteenW(value, AnsiArgToString(key).c_str(), wide, wideSize);
    });
}

int CKVTWrapper::DialogsOpTwentyFiveA(int value, char* buffer, int size) {
    return FxAnsiBuffer(buffer, size, [&](char16_t* wide, int wideSize) {
        return DialogsOpTwentyFiveW(value, wide, wideSize);
    });
}
