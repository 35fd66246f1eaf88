// The host interface that the program hands to the LISP engine library: the callbacks through
// which the engine reaches the application (formatting, file search, command definition,
// variables, command execution, output, special folders). The engine library and the program
// share this header; the operations keep their order, as the library calls them by slot.
//
// Strings are UTF-16 and zero-terminated. Unless an operation says otherwise it answers 0 for
// success and -1 for failure.
#pragma once

#include "CFxString.h"

class CFxAPI;
class CKVTWrapper;
class CQuollEngine;
struct kvt_resbufW;

class CDaVIRIKernel {
public:
    // The native handle of the main window, or null without one.
    virtual void* GetMainWindowHandle() = 0;
    // The number as the drawing's units show it, cut to fit size code units with the terminator.
    virtual int RealToString(double value, char16_t* buffer, int size) = 0;
    // The full path of a support file; 0 when found.
    virtual int FindFile(const CFxString& name, CFxString& path, int unused) = 0;
    // Mode 0 undefines the command, mode 1 defines it again, any other mode does nothing.
    virtual int UndefineCommand(const char16_t* name, short mode) = 0;
    // Makes the command NAME run the LISP function C:NAME; replaces an earlier one.
    virtual int DefineCommand(const char16_t* name, short flags) = 0;
    virtual int RemoveCommand(const char16_t* name) = 0;
    // Sets the global and local names of a LISP-defined command; always -1.
    virtual int SetCommandNames(const char16_t* name, const char16_t* globalName,
                                const char16_t* localName) = 0;
    // The result-buffer type of the variable's current value; -1 for no such variable.
    virtual short GetSysVarType(int unused, const char16_t* name) = 0;
    virtual int QueryReserved() = 0;
    // Loads an extension library; its handle, or null.
    virtual void* LoadExtensionLibrary(const char16_t* path) = 0;
    virtual long GetLanguage() = 0;
    virtual int GetErrno() = 0;
    virtual bool SetErrno(int value) = 0;
    // Runs the chain as command input: 0 done, -3 nothing to run, -1000 cancelled, -1 failed.
    virtual int ExecuteCommand(kvt_resbufW* chain) = 0;
    // 0 for a help file of the old kind (suffix "hlp"), 1 otherwise.
    virtual int CheckHelpFile(const char16_t* file) = 0;
    // The path of a special folder or file (kinds 0 to 10), cut to fit size; always 0.
    virtual int GetSpecialPath(short kind, char16_t* buffer, short size) = 0;
    virtual char GetModeCharacter() = 0;
    // Writes the text (the second argument) on a new line of the command window; -1.
    virtual int WriteMessage(int first, const char16_t* text, int third, int fourth) = 0;
    virtual void NoOperation() = 0;
    // Writes the text to the command window without a line break of its own.
    virtual int WriteText(const char16_t* text) = 0;
    // The document's engine object, or null.
    virtual CQuollEngine* GetEngine() = 0;
    virtual CKVTWrapper* GetKVTWrapper() = 0;
    // Whether the user asked to stop (Escape); the engine asks every so many evaluation steps
    // and ends the evaluation with "Function cancelled". Added after the operations above, so
    // that their slots stay where they are.
    virtual bool IsUserBreak() { return false; }
    // The document's extension-API object, through which the engine makes and releases the chains
    // it exchanges with extensions; null without one.
    virtual CFxAPI* GetFxAPI() { return nullptr; }
    // Whether code of the extension library (a handle of LoadExtensionLibrary) runs now, below
    // the caller: a callback of it is on the stack, and closing it would pull its code away.
    virtual bool IsExtensionRunning(void*) { return false; }
    // Takes away what the library registered with the program (hooks, notification entries,
    // windows, temporary graphics), then closes it. A host that cannot do so keeps it loaded.
    virtual void CloseExtensionLibrary(void*) {}
    // The engine runs code of the extension library (its initialisation, one of its functions or
    // commands) from the first call to the matching second: what is registered with the program
    // meanwhile belongs to that library and goes when it closes. Calls nest.
    virtual void EnterExtension(void*) {}
    virtual void LeaveExtension() {}

protected:
    ~CDaVIRIKernel() = default;
};
