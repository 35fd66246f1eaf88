#pragma once
// The idle-state tracker of a document: follows the cursor while no request waits, and turns the
// cancel key into a cancel of whatever the document runs or waits for.

#include "CFxTracker.h"

class CFxDocument;

class CFxMainTracker : public CFxTracker {
public:
    explicit CFxMainTracker(CFxDocument* document) : CFxTracker("CFxMainTracker"), m_document(document) {}
    CFxDocument* GetDocument() const { return m_document; }

    // Escape: ends a repeating macro and sends a cancel to the document; at the idle prompt it
    // prints the cancel text and starts a new quiet state.
    void Update(CFxTrackerContext* context, CFxHitTestInfo* event) override;

private:
    CFxDocument* m_document;
};
