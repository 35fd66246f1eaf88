#include "FxRunCommand.h"

#include "CFxCommandParser.h"
#include "CFxMacroParser.h"
#include "CFxCustomEvent.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentOutput.h"
#include "CFxExpressionParserData.h"
#include "CFxInputPointManager.h"
#include "CFxScriptEngine.h"
#include "OdGePoint3d.h"

#include <QtGlobal>

#include <memory>

namespace {

constexpr int kTextLine = OdResBuf::kDxfXdAsciiString;

OdString StringArgument(va_list& args) {
    const char16_t* text = va_arg(args, const char16_t*);
    return text ? OdString(text) : OdString();
}

// Makes the item of one (type, value) pair. known is false for a type code the chain has no row
// for; its value slot (if any) is not read.
OdResBufPtr ChainItem(int type, va_list& args, bool& known) {
    known = true;
    switch (type) {
    case kTextLine:
    case OdResBuf::kRtString:
        return OdResBuf::newRb(type, StringArgument(args));
    case OdResBuf::kRtInt16:
        return OdResBuf::newRb(type, static_cast<OdInt16>(va_arg(args, int) & 0xFFFF));
    case OdResBuf::kRtInt32:
        return OdResBuf::newRb(type, static_cast<OdInt32>(va_arg(args, int)));
    case OdResBuf::kRtPoint3d: {
        const double* point = va_arg(args, const double*);
        return OdResBuf::newRb(type, point ? OdGePoint3d(point[0], point[1], point[2]) : OdGePoint3d());
    }
    case OdResBuf::kRtPickSet: {
        OdResBufPtr item = OdResBuf::newRb(type);
        item->setPickSet(va_arg(args, OdRxObject*));
        return item;
    }
    case OdResBuf::kRtCancel:
        return OdResBuf::newRb(type);
    default:
        known = false;
        return OdResBufPtr();
    }
}

bool IsScriptRunning(CFxDocument* document) {
    CFxScriptEngine* engine = document ? document->GetFxScriptEngine() : nullptr;
    return engine && engine->IsScriptActive();
}

} // namespace

OdResBufPtr BuildResbufChainV(int firstType, va_list args) {
    va_list rest;
    va_copy(rest, args);
    OdResBufPtr head;
    OdResBufPtr tail;
    for (int type = firstType; type != OdResBuf::kRtNone && type != 0; type = va_arg(rest, int)) {
        bool known = false;
        OdResBufPtr item = ChainItem(type, rest, known);
        if (!known) {
            qWarning("Command chain: unknown type code %d; the items after it are dropped", type);
            break;
        }
        if (tail.isNull())
            head = item;
        else
            tail->setNext(item.get());
        tail = item;
    }
    va_end(rest);
    return head;
}

OdResBufPtr BuildResbufChain(int firstType, ...) {
    va_list args;
    va_start(args, firstType);
    OdResBufPtr chain = BuildResbufChainV(firstType, args);
    va_end(args);
    return chain;
}

OdResBufPtr RunCommandVa(bool ignoreMacroSymbols, CFxDocument* document,
                         const CFxExpressionParserData* options, int firstType, ...) {
    va_list args;
    va_start(args, firstType);
    OdResBufPtr chain = BuildResbufChainV(firstType, args);
    va_end(args);
    return RunCommandChain(ignoreMacroSymbols, document, options, chain);
}

namespace {

// Runs the chain; script is true for the rest of a script that started in another drawing.
OdResBufPtr RunChain(bool ignoreMacroSymbols, CFxDocument* document, const CFxExpressionParserData* options,
                     OdResBufPtr chain, bool script);

} // namespace

OdResBufPtr RunCommandChain(bool ignoreMacroSymbols, CFxDocument* document,
                            const CFxExpressionParserData* options, OdResBufPtr chain) {
    return RunChain(ignoreMacroSymbols, document, options, chain, false);
}

namespace {

OdResBufPtr RunChain(bool ignoreMacroSymbols, CFxDocument* document, const CFxExpressionParserData* options,
                     OdResBufPtr chain, bool script) {
    if (chain.isNull())
        return OdResBuf::newRb(OdResBuf::kRtNone);
    // A command may close the document it runs in; the document outlives the run.
    const CFxDocumentPtr hold(document);
    CFxInputPointManager* points = document ? document->GetFxInputPointManager() : nullptr;
    CFxExpressionParser* waiting = points ? points->GetParameterParser() : nullptr;

    // Menu macros go through the macro parser, which reads their control symbols.
    std::unique_ptr<CFxCommandParser> parser = ignoreMacroSymbols
                                                   ? std::make_unique<CFxCommandParser>(document, chain)
                                                   : std::make_unique<CFxMacroParser>(document, chain);
    parser->SetIgnoreMacroSymbols(ignoreMacroSymbols);
    parser->ApplyOptions(options);

    if (waiting && points->IsPending()) {
        // The waiting parser owns the new one from here on; the request reads its next token from it.
        waiting->SetNextParser(parser.release());
        CFxCustomEvent ready(document, CFxCustomEvent::kInputTextReady);
        CFxDocumentOutput::Get()->SendToMainWindow(&ready);
        return OdResBuf::newRb(OdResBuf::kRtNone);
    }

    script = script || IsScriptRunning(document);
    OdResBufPtr result = OdResBuf::newRb(OdResBuf::kRtNone);
    OdResBufPtr token;
    while (parser->GetToken(token)) {
        parser->ProcessToken(token, result);
        if (result.isNull()) {
            result = OdResBuf::newRb(OdResBuf::kRtError);
            break;
        }
        CFxDocument* active = ACTIVE_DOCUMENT();
        // A script that opened or switched drawings goes on in the drawing that became active; one
        // that closed the last drawing goes on without a drawing, where only the commands that need
        // none run.
        const bool closed = document && !active && !document->IsValid();
        if (script && active != document && (active || closed)) {
            OdResBufPtr rest = parser->GetBuffer();
            parser->ClearBuffer();
            result = RunChain(ignoreMacroSymbols, active, options, rest, true);
        }
    }
    return result;
}

} // namespace

bool IsCommandOutputSuppressed(CFxDocument* document) {
    CFxInputPointManager* points = document ? document->GetFxInputPointManager() : nullptr;
    CFxExpressionParser* parser = points ? points->GetParameterParser() : nullptr;
    return parser && parser->IsCommandOutputSuppressed();
}
