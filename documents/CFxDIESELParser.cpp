#include "CFxDIESELParser.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentOutput.h"
#include "CFxHostAppServicesImpl.h"
#include "FxDieselEvaluator.h"
#include "OdError.h"

#include <exception>

namespace {

constexpr int kMenuEchoTrace = 8;

// Set while a default drawing is being made. Making one announces its variables, and a listener
// may evaluate DIESEL again (the status bar's mode macro does): that evaluation gets no drawing
// instead of making another, which would announce its variables in turn without end.
bool g_makingDefaultDrawing = false;

class FxMakingDefaultDrawing {
public:
    FxMakingDefaultDrawing() { g_makingDefaultDrawing = true; }
    ~FxMakingDefaultDrawing() { g_makingDefaultDrawing = false; }
    FxMakingDefaultDrawing(const FxMakingDefaultDrawing&) = delete;
    FxMakingDefaultDrawing& operator=(const FxMakingDefaultDrawing&) = delete;
};

// The drawing GETVAR reads: the document's, or a new default imperial one that lives as long as
// the evaluation.
OdSmartPtr<CFxDatabase> ContextDrawing(CFxDocument* document) {
    if (document)
        return OdSmartPtr<CFxDatabase>(document->GetFxDatabase());
    CFxHostAppServicesImpl* host = CFxHostAppServicesImpl::Current();
    if (!host || g_makingDefaultDrawing)
        return OdSmartPtr<CFxDatabase>();
    try {
        const FxMakingDefaultDrawing making;
        return CFxDatabase::cast(host->createDatabase(true, OdDb::kEnglish).get());
    } catch (const OdError&) {
        return OdSmartPtr<CFxDatabase>();
    }
}

short MenuEcho() {
    CFxHostAppServicesImpl* host = CFxHostAppServicesImpl::Current();
    return host ? host->getMENUECHO() : 0;
}

} // namespace

CFxDIESELParser::CFxDIESELParser(CFxDocument* document, bool noTrace)
    : CFxExpressionParser(document, OdResBufPtr()), m_noTrace(noTrace) {}

CFxString CFxDIESELParser::ParseToken(const CFxString& input, OdResBufPtr& token) {
    CFxDocument* traced = !m_noTrace && (MenuEcho() & kMenuEchoTrace) ? ACTIVE_DOCUMENT() : nullptr;
    if (traced) {
        CFxDocumentOutput::Get()->PrintLine(CFxString("$M= input:"), traced);
        CFxDocumentOutput::Get()->PrintLine(input, traced);
    }
    std::u16string output;
    try {
        const OdSmartPtr<CFxDatabase> drawing = ContextDrawing(GetFxDocument());
        output = FxDieselEvaluator(drawing.get()).Evaluate(input.str());
    } catch (const OdError&) {
        // A drawing that fails under GETVAR's feet, or memory running out: what was written so far
        // is lost, and the caller sees a failed call.
        output = u"$?";
    } catch (const std::exception&) {
        output = u"$?";
    }
    const CFxString result(output);
    if (traced)
        CFxDocumentOutput::Get()->PrintLine(CFxString("$M= output:") + result, traced);
    token = OdResBuf::newRb(OdResBuf::kRtString, result.toOdString());
    return result;
}

CFxString CFxDIESELParser::Evaluate(const CFxString& text) {
    OdResBufPtr token;
    return ParseToken(text, token);
}
