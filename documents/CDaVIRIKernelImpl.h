#pragma once
// The LISP kernel of a document: the host side that the LISP engine talks to. So far it only
// keeps whether the engine is attached; the engine itself comes with the LISP hosting.

class CFxAPI;
class CFxDocument;
class OdRxObject;

class CDaVIRIKernelImpl {
public:
    explicit CDaVIRIKernelImpl(CFxDocument* document) : m_document(document) {}

    // Hands the document's extension interface to the LISP engine.
    void AttachLispEngine(CFxAPI* api);
    void StopEngine();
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
