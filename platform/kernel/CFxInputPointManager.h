#pragma once
// The input point manager of a document's user input: hit testing and point calculation in the
// drawing views. Its hit-test information names the document it tests in.

class CFxDocument;
class CFxExpressionParser;

class CFxInputPointManager {
public:
    virtual ~CFxInputPointManager() = default;
    virtual CFxDocument* GetHitTestDocument() const = 0;
    virtual void SetHitTestDocument(CFxDocument* document) = 0;

    // The parser from which the document's requests take their input; not owned, null for none.
    virtual CFxExpressionParser* GetParameterParser() const { return nullptr; }
    virtual void SetParameterParser(CFxExpressionParser*) {}
    // Whether a request of the document waits for input.
    virtual bool IsPending() const { return false; }
};
