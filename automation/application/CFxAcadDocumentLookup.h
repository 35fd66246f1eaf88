// What an application object asks of its documents collection beyond IAcadDocuments: the kernel
// document behind a document object, and the document object of a kernel document. The
// collection lives in a later folder; the application reaches it through this interface.
#pragma once

class CFxDocument;
class IAcadDocument;
class IUnknown;

class CFxAcadDocumentLookup {
public:
    // The kernel document behind a document object of this collection (compared by COM
    // identity), or null.
    virtual CFxDocument* FindKernelDocument(IUnknown* object) const = 0;
    // The collection's document object of the kernel document with a new reference; null when
    // it holds none.
    virtual IAcadDocument* DocumentObjectOf(CFxDocument* document) const = 0;

protected:
    ~CFxAcadDocumentLookup() = default;
};
