/*
 * Runs a LISP function as an SDK command. Execute reaches the parameter parser through the
 * kernel's document, hands it the call as text and turns the result buffer's type into a command
 * status. A missing kernel, document, input manager or parser ends in kRtError before anything is
 * evaluated.
 */
#include "CDaVIRICommand.h"

#include "CDaVIRIKernelImpl.h"
#include "CFxDocument.h"
#include "CFxExpressionParser.h"
#include "CFxInputPointManager.h"
#include "OdAlloc.h"

namespace {

// Gives the parser its LISP-result-wanted setting back, also when the evaluation throws.
class FxLispResultScope {
public:
    explicit FxLispResultScope(CFxExpressionParser& parser)
        : m_parser(parser), m_saved(parser.IsLispResultWanted()) {
        parser.SetLispResultWanted(false);
    }
    ~FxLispResultScope() { m_parser.SetLispResultWanted(m_saved); }
    FxLispResultScope(const FxLispResultScope&) = delete;
    FxLispResultScope& operator=(const FxLispResultScope&) = delete;

private:
    CFxExpressionParser& m_parser;
    bool m_saved;
};

} // namespace

CDaVIRICommand::CDaVIRICommand(const CFxString& name, short flags, CDaVIRIKernelImpl* kernel)
    : OdRxObjectImpl<CFxCommand>(kFlags), m_definedFlags(flags), m_name(name), m_kernel(kernel) {}

OdSmartPtr<CDaVIRICommand> CDaVIRICommand::Create(const CFxString& name, short flags,
                                                  CDaVIRIKernelImpl* kernel) {
    // Attaching takes over the reference the new object starts with instead of adding one, so the
    // command goes when its last holder lets go.
    return OdSmartPtr<CDaVIRICommand>(new CDaVIRICommand(name, flags, kernel), kOdRxObjAttach);
}

void* CDaVIRICommand::operator new(std::size_t size) {
    return odrxAlloc(size);
}

// Must stay paired with operator new above: memory from odrxAlloc goes back through odrxFree.
void CDaVIRICommand::operator delete(void* block) {
    odrxFree(block);
}

const OdString CDaVIRICommand::groupName() const {
    return CFxCommand::GetLISPGroupName(m_kernel ? m_kernel->GetDocument() : nullptr).toOdString();
}

// These names are only stored. globalName and localName keep returning m_name, so lookups on the
// command stack are not affected.
void CDaVIRICommand::SetNames(const CFxString& globalName, const CFxString& localName) {
    m_globalName = globalName;
    m_localName = localName;
}

int CDaVIRICommand::Execute(OdEdCommandContext*) {
    CFxDocument* document = m_kernel ? m_kernel->GetDocument() : nullptr;
    CFxInputPointManager* points = document ? document->GetFxInputPointManager() : nullptr;
    CFxExpressionParser* parser = points ? points->GetParameterParser() : nullptr;
    if (!parser)
        return OdResBuf::kRtError;
    OdResBufPtr result;
    {
        FxLispResultScope scope(*parser);
        const CFxString text = CFxString("(C:") + m_name + CFxString(") ");
        parser->ProcessToken(OdResBuf::newRb(OdResBuf::kRtString, text.toOdString()), result);
    }
    // A null result counts as kRtNone and so ends as kRtNorm: a function that returns nothing has
    // still run.
    const int type = result.isNull() ? OdResBuf::kRtNone : result->restype();
    if (type == OdResBuf::kRtError || type == OdResBuf::kRtCancel)
        return type;
    return OdResBuf::kRtNorm;
}
