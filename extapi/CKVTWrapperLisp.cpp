// The wrapper's forwards to the LISP engine of its document.

#include "CKVTWrapper.h"

#include "CDaVIRIKernelImpl.h"
#include "CFxDocument.h"
#include "CFxExpressionParserData.h"
#include "CQuollEngine.h"
#include "FxRunCommand.h"
#include "kvt_resbufW.h"

namespace {

constexpr int kRtString = 5005;

} // namespace

// Nothing the engine or the run raises goes back to the extension that called.
#define FX_ENGINE_CALL(failure, call)                                                                        \
    CQuollEngine* engine = m_document ? m_document->GetLISPEngine() : nullptr;                               \
    if (!engine)                                                                                             \
        return failure;                                                                                      \
    try {                                                                                                    \
        return call;                                                                                         \
    } catch (...) {                                                                                          \
        return failure;                                                                                      \
    }

int CKVTWrapper::EngineRegisterFunction(const char16_t* lispName, const char16_t* exportName, int* value) {
    FX_ENGINE_CALL(kRtError, value ? engine->RegisterFunctionEx(lispName, exportName, *value)
                                   : engine->RegisterFunction(lispName, exportName))
}

int CKVTWrapper::EngineNameInt(const char16_t* name, int value) {
    FX_ENGINE_CALL(kRtError, engine->RequestNameInt(name, value))
}

int CKVTWrapper::EngineName(const char16_t* name) {
    FX_ENGINE_CALL(kRtError, engine->RequestName(name))
}

int CKVTWrapper::EngineExtension(const char16_t* path, unsigned char load) {
    FX_ENGINE_CALL(kRtError, load == 1 ? engine->LoadExtension(path) : engine->UnloadExtension(path))
}

int CKVTWrapper::EngineLoadLisp(const char16_t* file){FX_ENGINE_CALL(kRtError, engine->LoadLisp(file))}

kvt_resbufW* CKVTWrapper::EngineGetArgs() {
    FX_ENGINE_CALL(nullptr, engine->GetArguments())
}

int CKVTWrapper::EngineSetResult(kvt_resbufW* chain) {
    CQuollEngine* engine = m_document ? m_document->GetLISPEngine() : nullptr;
    if (!engine) {
        FreeResbufChainW(chain);
        return kRtError;
    }
    try {
        return engine->SetResult(chain);
    } catch (...) {
        return kRtError;
    }
}

// The forwards that hand back a chain need somewhere to put it; they do not clear the error number.
// An error of the call ends its line on the command line, ahead of what the extension prints next.
int CKVTWrapper::EngineInvoke(const kvt_resbufW* arguments, kvt_resbufW** result) {
    if (!result)
        return kRtError;
    const CDaVIRIKernelImpl::EndedLinesScope endedLines(m_document ? m_document->GetLISPKernel() : nullptr);
    FX_ENGINE_CALL(kRtError, engine->Invoke(arguments, result))
}

kvt_resbufW* CKVTWrapper::EngineListRequest() {
    FX_ENGINE_CALL(nullptr, engine->ListRequest())
}

int CKVTWrapper::EngineGetSym(const char16_t* name, kvt_resbufW** result) {
    if (!result)
        return kRtError;
    FX_ENGINE_CALL(kRtError, engine->GetSymbol(name, result))
}

int CKVTWrapper::EnginePutSym(const char16_t* name, const kvt_resbufW* value) {
    FX_ENGINE_CALL(kRtError, engine->PutSymbol(name, value))
}

int CKVTWrapper::EngineRequestInt(int value) {
    FX_ENGINE_CALL(kRtError, engine->RequestInt(value))
}

int CKVTWrapper::LispRequestInt(int value) {
    ClearError();
    return GetDatabaseIfAny() ? EngineRequestInt(value) : kRtError;
}

int CKVTWrapper::EngineEvaluate(const char16_t* expression, kvt_resbufW** result) {
    if (!result)
        return kRtError;
    *result = nullptr;
    CQuollEngine* engine = m_document ? m_document->GetLISPEngine() : nullptr;
    if (!engine || !expression)
        return kRtError;
    const CDaVIRIKernelImpl::EndedLinesScope endedLines(m_document->GetLISPKernel());
    try {
        // The expression is the extension's business: neither it nor its value is echoed on the
        // user's command line, as it would be when typed there.
        CFxExpressionParserData quiet;
        quiet.Set(CFxExpressionParserData::kSuppressSystemOutput, true);
        quiet.Set(CFxExpressionParserData::kSuppressCommandNames, true);
        const OdResBufPtr run = RunCommandVa(true, m_document, &quiet, kRtString, expression, kRtNone);
        const int type = run.isNull() ? kRtNone : run->restype();
        if (type == kRtCancel || type == kRtError)
            return type;
        if (type != kRtNone)
            ConvertFromOdResBuf(run.get(), result, true, true);
        return 0;
    } catch (...) {
        if (result && *result) {
            FreeResbufChainW(*result);
            *result = nullptr;
        }
        return kRtError;
    }
}

#undef FX_ENGINE_CALL
