#pragma once
// Walks the open documents in the order the document manager lists them.

#include "OdRxObject.h"
#include "OdSmartPtr.h"

class CFxDocument;

class CFxDocumentIterator : public OdRxObject {
public:
    virtual bool IsDone() = 0;
    virtual void Next() = 0;
    virtual CFxDocument* GetDocument() = 0;
    // Moves to the first position that holds the document, or to the end.
    virtual void Seek(CFxDocument* document) = 0;
    virtual void Start() = 0;
};

typedef OdSmartPtr<CFxDocumentIterator> CFxDocumentIteratorPtr;
