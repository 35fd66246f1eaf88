// Commands from extensions: command input run on the wrapper's document, and commands looked up,
// undefined, redefined and named by their global and local names.

#include "CKVTWrapper.h"

#include "CDaVIRICommand.h"
#include "CFxCommand.h"
#include "CFxCommandContextImpl.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxExpressionParserData.h"
#include "CFxString.h"
#include "FxInputRefusal.h"
#include "FxKvtChains.h"
#include "FxRunCommand.h"
#include "FxSysVarByName.h"
#include "OdCodePageCodec.h"
#include "OdEdCommandStack.h"
#include "OdError.h"
#include "OdRxInit.h"
#include "kvt_resbufW.h"

#include <QString>

#include <cstring>
#include <string>

namespace {

constexpr int kKindPoint2d = 5002;
constexpr int kKindString = 5005;
constexpr int kKindPoint3d = 5009;

// The command of that name in the group (any group when empty), or null; a failing lookup finds
// nothing.
OdEdCommandPtr FindCommand(const OdString& name, int lookupFlags, const OdString& group = OdString()) {
    OdEdCommandStack* stack = odedRegCmds();
    if (!stack || name.isEmpty())
        return OdEdCommandPtr();
    try {
        return stack->lookupCmd(name, lookupFlags, group);
    } catch (const OdError&) {
        return OdEdCommandPtr();
    }
}

// The error number an extension reads for input the program refused, by the refusal's kind: a
// name or text it does not know or take (3), a command line another party's request holds (6),
// anything else it would not run (5). The command line shows the refusal's sentence.
short RefusalErrno(FxRefusal kind) {
    switch (kind) {
    case FxRefusal::EntryTooLong:
    case FxRefusal::TypedEntryTooLong:
    case FxRefusal::UnknownCommand:
    case FxRefusal::MacroExpression:
        return KVT_ERRNO_BAD_VALUE;
    case FxRefusal::CommandLineOwned:
        return KVT_ERRNO_INPUT_ELSEWHERE;
    case FxRefusal::ScriptRefused:
    case FxRefusal::OpenFailed:
    case FxRefusal::NeedsDrawing:
    case FxRefusal::DrawingClosed:
    case FxRefusal::NotTransparent:
    case FxRefusal::TooDeep:
    case FxRefusal::DuringReferenceEdit:
    case FxRefusal::BoxUnanswered:
        break;
    }
    return KVT_ERRNO_FAILED;
}

// The answer of a run: its last token's result does not tell a command cancelled or failed before
// it (the rest of an Escape that cancelled a command runs after it), so what became of the
// commands the run started decides first.
int MapRunResult(const OdResBufPtr& result, const FxRunOutcome& outcome) {
    if (outcome.cancelled)
        return CKVTWrapper::kRtCancel;
    if (outcome.failed)
        return CKVTWrapper::kRtError;
    const int type = result.isNull() ? CKVTWrapper::kRtNone : result->restype();
    if (type == CKVTWrapper::kRtNone || type == CKVTWrapper::kRtNorm)
        return CKVTWrapper::kRtNorm;
    return type == CKVTWrapper::kRtCancel ? CKVTWrapper::kRtCancel : CKVTWrapper::kRtError;
}

} // namespace

int CKVTWrapper::VCommandA(int type, va_list args) {
    ClearError();
    const CFxDocumentPtr hold(m_document);
    if (type == 0)
        return kRtNone;
    kvt_resbufA* chain = nullptr;
    const int built = BuildCommandListA(type, args, &chain);
    if (built != kRtNorm)
        return built;
    const int status = CmdA(chain);
    FreeResbufChainA(chain);
    return status;
}

int CKVTWrapper::CommandA(int type, ...) {
    va_list args;
    va_start(args, type);
    const int status = VCommandA(type, args);
    va_end(args);
    return status;
}

int CKVTWrapper::VCommandW(int type, va_list args) {
    ClearError();
    const CFxDocumentPtr hold(m_document);
    if (type == 0)
        return kRtNone;
    kvt_resbufW* chain = nullptr;
    const int built = BuildCommandListW(type, args, &chain);
    if (built != kRtNorm)
        return built;
    const int status = CmdW(chain);
    FreeResbufChainW(chain);
    return status;
}

int CKVTWrapper::CommandW(int type, ...) {
    va_list args;
    va_start(args, type);
    const int status = VCommandW(type, args);
    va_end(args);
    return status;
}

int CKVTWrapper::CmdA(const kvt_resbufA* chain) {
    ClearError();
    if (!chain)
        return kRtNone;
    const CFxDocumentPtr hold(m_document);
    kvt_resbufW* wide = ConvertToW(chain);
    if (!wide)
        return kRtError;
    const int status = CmdW(wide);
    FreeResbufChainW(wide);
    return status;
}

int CKVTWrapper::CmdW(const kvt_resbufW* chain) {
    ClearError();
    if (!chain)
        return kRtNone;
    // Each item is an entry of the command line: one longer than an entry holds is refused before
    // anything runs or changes, as the command line refuses it when typed or sent.
    int count = 0;
    for (const kvt_resbufW* rb = chain; rb; rb = rb->next) {
        if (++count > kMaxCommandItems)
            return kRtError;
        if (FxRestypeValueType(rb->restype) == kKindString && rb->value.string &&
            std::char_traits<char16_t>::length(rb->value.string) > size_t(kMaxEntryLength))
            return RefuseWith(KVT_ERRNO_BAD_VALUE);
    }
    CFxDatabase* drawing = GetDatabaseIfAny();
    // The caller's 2D points are made 3D at the drawing's elevation where they are: the chain is
    // the caller's own, built by the API's allocator.
    const double elevation = drawing ? drawing->getELEVATION() : 0.0;
    for (kvt_resbufW* rb = const_cast<kvt_resbufW*>(chain); rb; rb = rb->next) {
        if (rb->restype == kKindPoint2d) {
            rb->restype = kKindPoint3d;
            rb->value.point[2] = elevation;
        }
    }
    OdResBuf* converted = nullptr;
    if (ResbufChainToOdResBuf(chain, &converted) != kRtNorm)
        return kRtError;
    OdResBufPtr input;
    input.attach(converted);

    CFxExpressionParserData options;
    if (drawing && drawing->getCMDECHO() == 0) {
        options.Set(CFxExpressionParserData::kSuppressSystemOutput, true);
        options.Set(CFxExpressionParserData::kSuppressCommandOutput, true);
        options.Set(CFxExpressionParserData::kSuppressCommandNames, true);
    }
    const CFxDocumentPtr hold(m_document);
    // Input the program refused (an unknown command, a transparent start it does not take ...)
    // fails the call: the command line says why, and ERRNO tells the extension.
    const FxRefusalWatch refusals;
    FxRunOutcome outcome;
    int status = MapRunResult(RunCommandChain(true, m_document, &options, input, &outcome), outcome);
    if (refusals.Refused())
        status = RefuseWith(RefusalErrno(refusals.Kind()));
    if (m_document && (FxSysVarInteger(OdString("DEVOPTIONS"), 1) & 1) == 0)
        m_document->Redraw();
    return status;
}

int CKVTWrapper::SetCommandContextValue(int value) {
    ClearError();
    CFxCommandContext* context = m_document ? m_document->GetFxCommandContext() : nullptr;
    if (auto* impl = dynamic_cast<CFxCommandContextImpl*>(context))
        impl->SetCommandState(value);
    return kRtNorm;
}

int CKVTWrapper::RedefineCommandA(const char* name) {
    return RedefineCommandW(AnsiArgToString(name).c_str());
}

int CKVTWrapper::RedefineCommandW(const char16_t* name) {
    ClearError();
    const OdEdCommandPtr command = FindCommand(OdString(name ? name : u""), 3);
    if (command.isNull())
        return kRtError;
    command->undefine(false);
    return kRtNorm;
}

int CKVTWrapper::UndefineCommandA(const char* name) {
    return UndefineCommandW(AnsiArgToString(name).c_str());
}

int CKVTWrapper::UndefineCommandW(const char16_t* name) {
    ClearError();
    const OdEdCommandPtr command = FindCommand(OdString(name ? name : u""), 3);
    if (command.isNull())
        return kRtError;
    command->undefine(true);
    return kRtNorm;
}

int CKVTWrapper::GetCommandNameA(const char* name, char** result) {
    ClearError();
    if (!result)
        return kRtError;
    *result = nullptr;
    // The name is taken as UTF-8, whatever the locale, and the answer is always the global name.
    const std::u16string text =
        name ? OdCodePageCodec::decode(CP_UTF8, name, std::strlen(name)) : std::u16string();
    const OdEdCommandPtr command = FindCommand(OdString(text.c_str()), 3);
    if (command.isNull())
        return kRtError;
    const std::string global = CFxString(command->globalName()).ansi_str();
    char* copy = StrMallocA(static_cast<int>(global.size()));
    if (!copy)
        return kRtError;
    std::memcpy(copy, global.c_str(), global.size() + 1);
    *result = copy;
    return kRtNorm;
}

int CKVTWrapper::GetCommandNameW(const char16_t* name, char16_t** result) {
    ClearError();
    if (!result)
        return kRtError;
    *result = nullptr;
    const OdString text(name ? name : u"");
    OdString answer;
    OdEdCommandPtr command = FindCommand(text, OdEdCommandStack::kGlobalNames);
    if (!command.isNull()) {
        answer = command->localName();
    } else {
        command = FindCommand(text, OdEdCommandStack::kLocalNames);
        if (command.isNull())
            return kRtError;
        answer = command->globalName();
    }
    *result = StrDupW(answer.c_str());
    return *result ? kRtNorm : kRtError;
}

int CKVTWrapper::DefineCommandA(const char* name, const char* globalName, const char* localName) {
    return DefineCommandW(name ? AnsiArgToString(name).c_str() : nullptr,
                          globalName ? AnsiArgToString(globalName).c_str() : nullptr,
                          localName ? AnsiArgToString(localName).c_str() : nullptr);
}

int CKVTWrapper::DefineCommandW(const char16_t* name, const char16_t* globalName, const char16_t* localName) {
    ClearError();
    if (!name || !*name || !localName || !*localName)
        return kRtError;
    const OdString upper = CFxString(name).toQString().toUpper().toStdU16String().c_str();
    const OdEdCommandPtr command =
        FindCommand(upper, 3, CFxCommand::GetLISPGroupName(m_document).toOdString());
    auto* lisp = dynamic_cast<CDaVIRICommand*>(command.get());
    if (!lisp)
        return kRtError;
    lisp->SetNames(CFxString(globalName ? globalName : u""), CFxString(localName));
    return kRtNorm;
}
