#pragma once
// The input point manager of a document's user input: hit testing and point calculation in the
// drawing views. Its hit-test information names the document it tests in.

class CFxDocument;

class CFxInputPointManager {
public:
    virtual ~CFxInputPointManager() = default;
    virtual CFxDocument* GetHitTestDocument() const = 0;
    virtual void SetHitTestDocument(CFxDocument* document) = 0;
};
