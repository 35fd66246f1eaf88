// An engine object of the LISP engine library Quoll, made by the export "CreateQuoll" and
// destroyed by "DeleteQuoll". The document's LISP kernel attaches itself as the engine's host,
// starts and stops the engine and hands it expressions and files to evaluate. The extension-API
// host reaches the engine through the operations of the second group, whose numbers are their
// fixed places in the engine's table of operations. No operation throws: errors are written
// through the host ("; error: ...") and reported in the result.
//
// Chains handed out are made with the host's extension-API object and belong to the caller, who
// releases them with its RelRbW; chains handed in stay the caller's unless an operation says so.
#pragma once

#include "CFxString.h"
#include "OdResBuf.h"

#include <cstdint>
#include <vector>

class CDaVIRIKernel;
struct kvt_resbufW;

// What the engine records of the dialogs that extensions run: the handles created and not yet
// terminated, in order, and how many starts and terminations it was told of.
struct QuollDialogRecord {
    std::vector<int> open;
    int started = 0;
    int terminated = 0;
};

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

    // The operations of the extension-API host. Statuses are 5100 done, -5001 failed;
    // an engine without them answers as one that cannot do the work.
    // 0: a request with an integer; 5100.
    virtual int RequestInt(int) { return -5001; }
    // 1: a new chain of one string record per loaded extension library, holding its path (null
    // when none is loaded); 5100.
    virtual int ListExtensions(kvt_resbufW**) { return -5001; }
    // 2: the arguments of the extension function call in progress, as a new chain; null when the
    // call has none or no call is in progress.
    virtual kvt_resbufW* GetArguments() { return nullptr; }
    // 3: the value of a symbol as a new chain (nil for an unset one).
    virtual int GetSymbol(const char16_t*, kvt_resbufW**) { return -5001; }
    // 4: calls the function that the chain's first record names (a string) with the rest of the
    // chain as its arguments; its value as a new chain.
    virtual int Invoke(const kvt_resbufW*, kvt_resbufW**) { return -5001; }
    // 5: loads a LISP file.
    virtual int LoadLisp(const char16_t*) { return -5001; }
    // 6 and 7: loads an extension library and calls its "kvt_app_init"; calls "kvt_app_exit" of
    // a loaded one, drops the functions it registered and closes it.
    virtual int LoadExtension(const char16_t*) { return -5001; }
    virtual int UnloadExtension(const char16_t*) { return -5001; }
    // 8: takes the chain as the value of the extension function call in progress; the engine
    // owns it from here on, also on failure.
    virtual int SetResult(kvt_resbufW*) { return -5001; }
    // 9: a copy of the value set so far for the call in progress, or null.
    virtual kvt_resbufW* ListRequest() { return nullptr; }
    // 10: sets a symbol to the value of the chain.
    virtual int PutSymbol(const char16_t*, const kvt_resbufW*) { return -5001; }
    // 11 and 12: makes the LISP function call the export of the extension library that is being
    // loaded, or else of the one whose function runs; the integer is kept with the function.
    virtual int RegisterFunction(const char16_t*, const char16_t*) { return -5001; }
    virtual int RegisterFunctionEx(const char16_t*, const char16_t*, int) { return -5001; }
    // 13 and 14: whether the name is a function of the engine: 5100, else -5001.
    virtual int RequestName(const char16_t*) { return -5001; }
    virtual int RequestNameInt(const char16_t*, int) { return -5001; }
    // 17: the engine's record of the dialogs extensions run, handed to the dialog library; null
    // for an engine that keeps none.
    virtual void* GetDialogData() { return nullptr; }
    // 18: an extension created the dialog with this handle; 19: a dialog's start returned; 20:
    // the dialogs were terminated. Results are not used.
    virtual int DialogCreated(int) { return -5001; }
    virtual int DialogStarted() { return -5001; }
    virtual int DialogsTerminated() { return -5001; }
    // 24: appends the paths of the loaded extension libraries.
    virtual void GetLoadedApplications(std::vector<CFxString>*) {}
    // A number that changes whenever that list may have changed, unique among all engines of the
    // process, so that a caller keeps what it made of the list without reading it every time. 0
    // for an engine that keeps none: its list is read on every call.
    virtual std::uint64_t GetLoadedApplicationsRevision() const { return 0; }

protected:
    ~CQuollEngine() = default;
};

// The library's exports, looked up by the names "CreateQuoll" and "DeleteQuoll".
extern "C" typedef CQuollEngine* (*CreateQuollFunc)();
extern "C" typedef void (*DeleteQuollFunc)(CQuollEngine* engine);
