// An engine object of the LISP engine library Quoll, made by the export "CreateQuoll" and
// destroyed by "DeleteQuoll". The document's LISP kernel attaches itself as the engine's host,
// starts and stops the engine and hands it expressions and files to evaluate. No operation
// throws: errors are written through the host ("; error: ...") and reported in the result.
#pragma once

#include "CFxString.h"
#include "OdResBuf.h"

class CDaVIRIKernel;

class CQuollEngine {
public:
    virtual void Attach(CDaVIRIKernel* kernel) = 0;
    // Evaluates every form of the text; the value of the last one goes to result (RTSHORT,
    // RTLONG, RTREAL, RTSTR, RTNIL, RTT, RT3DPOINT), RTERROR after an error. A zero flag means
    // the text was typed: the value is also written to the command window.
    virtual void Evaluate(const CFxString& expression, OdResBufPtr& result, int flag) = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    // Loads a LISP file: the file as named, else through the host's file search. True when it
    // was found and every form evaluated without error.
    virtual bool LoadFile(const CFxString& file) = 0;
    virtual bool IsStarted() const = 0;

protected:
    ~CQuollEngine() = default;
};

// The library's exports, looked up by the names "CreateQuoll" and "DeleteQuoll".
extern "C" typedef CQuollEngine* (*CreateQuollFunc)();
extern "C" typedef void (*DeleteQuollFunc)(CQuollEngine* engine);
