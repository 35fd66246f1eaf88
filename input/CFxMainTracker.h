#pragma once
// The idle-state tracker of a document: follows the cursor while no request waits.

#include "CFxTracker.h"

class CFxDocument;

class CFxMainTracker : public CFxTracker {
public:
    explicit CFxMainTracker(CFxDocument* document) : CFxTracker("CFxMainTracker"), m_document(document) {}
    CFxDocument* GetDocument() const { return m_document; }

private:
    CFxDocument* m_document;
};
