#pragma once
// The input point manager of a document's user input: the document its hit test works in, whether
// a request waits, and the parameter parser from which requests take queued answers.

#include "CFxInputPointManager.h"

class CFxExpressionParser;

class CFxInputPointManagerImpl : public CFxInputPointManager {
public:
    CFxDocument* GetHitTestDocument() const override { return m_hitTestDocument; }
    void SetHitTestDocument(CFxDocument* document) override { m_hitTestDocument = document; }

    // The parser that feeds the document's requests; not owned, null when none is set.
    CFxExpressionParser* GetParameterParser() const { return m_parameterParser; }
    void SetParameterParser(CFxExpressionParser* parser) { m_parameterParser = parser; }

    bool IsPending() const { return m_pending; }
    void SetPending(bool pending) { m_pending = pending; }

private:
    CFxDocument* m_hitTestDocument = nullptr;
    CFxExpressionParser* m_parameterParser = nullptr;
    bool m_pending = false;
};
