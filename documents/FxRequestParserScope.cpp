/*
 * Lends an empty parser to a document whose input has none; if one is already set, neither
 * constructor nor destructor changes anything.
 */
#include "FxParameterParserScope.h"

#include "CFxDocumentImpl.h"
#include "CFxDocumentOutput.h"

FxRequestParserScope::FxRequestParserScope(CFxDocument* document) {
    CFxInputPointManager* points = document ? document->GetFxInputPointManager() : nullptr;
    if (!points || points->GetParameterParser())
        return;
    m_document = document;
    CFxDocumentOutput::Get()->PrintLine(CFxString(), document);
    m_parser = std::make_unique<CFxCommandParser>(document, OdResBufPtr());
    m_scope = std::make_unique<FxParameterParserScope>(document, m_parser.get());
}

FxRequestParserScope::~FxRequestParserScope() {
    // The lent parser must leave the input manager before m_parser is destroyed.
    m_scope.reset();
    if (auto* document = dynamic_cast<CFxDocumentImpl*>(m_document))
        document->WriteIdlePrompt();
}
