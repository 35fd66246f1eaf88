#pragma once
// The script engine of a document: runs script files line by line through the document.

class CFxScriptEngine {
public:
    virtual ~CFxScriptEngine() = default;
    // Reads the file and hands its lines to the document as pending input; false when the file
    // cannot be read, in which case nothing is handed over.
    virtual bool RunScript(const char16_t* file) = 0;
    virtual void BeginScript() = 0;
    virtual void EndScript() = 0;
    // Runs the last script again; true and nothing done when no script ran yet.
    virtual bool RepeatScript() = 0;
    // Whether a script runs in the document now.
    virtual bool IsScriptActive() const = 0;
};
