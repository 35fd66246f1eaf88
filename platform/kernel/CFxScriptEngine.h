#pragma once
// The script engine of a document: runs script files line by line through the document.

class CFxScriptEngine {
public:
    virtual ~CFxScriptEngine() = default;
    // Whether a script runs in the document now.
    virtual bool IsScriptActive() const = 0;
};
