// An engine object of the LISP engine library Quoll, made by the export "CreateQuoll" and
// destroyed by "DeleteQuoll". The document's LISP kernel attaches itself as the engine's host,
// starts and stops the engine and hands it expressions to evaluate.
#pragma once

#include "OdResBuf.h"
#include "OdString.h"

class CDaVIRIKernel;

class CQuollEngine {
public:
    virtual void Attach(CDaVIRIKernel* kernel) = 0;
    // Evaluates the expression; the engine fills the result, or leaves it as it was when the
    // expression gives no value.
    virtual void Evaluate(const OdString& expression, OdResBufPtr& result, int flag) = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool IsStarted() const = 0;
    // The number of expressions handed to Evaluate.
    virtual int EvaluationCount() const = 0;

protected:
    ~CQuollEngine() = default;
};

// The library's exports, looked up by the names "CreateQuoll" and "DeleteQuoll".
extern "C" typedef CQuollEngine* (*CreateQuollFunc)();
extern "C" typedef void (*DeleteQuollFunc)(CQuollEngine* engine);
