#pragma once
// The LISP kernel of a document: the host side that the LISP engine talks to. So far it only
// keeps whether the engine is attached; the engine itself comes with the LISP hosting.

#include "OdResBuf.h"

class CFxAPI;
class CFxString;
class CFxDocument;
class OdRxObject;

class CDaVIRIKernelImpl {
public:
    explicit CDaVIRIKernelImpl(CFxDocument* document) : m_document(document) {}

    // Hands the document's extension interface to the LISP engine.
    void AttachLispEngine(CFxAPI* api);
    void StopEngine();
    // Evaluates the expression; the value goes to result when nested (the value answers a waiting
    // request). Without an engine nothing is evaluated and the result is RTERROR.
    void Evaluate(const CFxString& expression, OdResBufPtr& result, bool nested);
    // The engine object; null while no engine runs.
    OdRxObject* GetEngine() const { return nullptr; }

    CFxDocument* GetDocument() const { return m_document; }
    bool IsAttached() const { return m_api != nullptr; }
    int GetAttachCount() const { return m_attachCount; }

private:
    CFxDocument* m_document;
    CFxAPI* m_api = nullptr;
    int m_attachCount = 0;
};
