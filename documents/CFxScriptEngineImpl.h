#pragma once
// The script engine of a document. Scripts run through it once script hosting arrives; until then
// no script is ever active.

#include "CFxScriptEngine.h"

class CFxDocument;

class CFxScriptEngineImpl : public CFxScriptEngine {
public:
    explicit CFxScriptEngineImpl(CFxDocument* document) : m_document(document) {}
    bool IsScriptActive() const override { return m_active; }
    void SetScriptActive(bool active) { m_active = active; }
    CFxDocument* GetDocument() const { return m_document; }

private:
    CFxDocument* m_document;
    bool m_active = false;
};
