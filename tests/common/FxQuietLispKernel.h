/*
 * Answers the engine's callbacks with fixed values and keeps no state, so calls may come in any
 * order and one never changes the answer to another. The text-producing callbacks also end the
 * caller's buffer as an empty string. A derived class replaces single answers, and the rest stay
 * as they are here.
 */
#pragma once
// A host of the LISP engine that answers every callback with nothing: no window, no files, no
// commands, no output. Tests and benchmarks derive from it and override what they watch.

#include "CDaVIRIKernel.h"

class FxQuietLispKernel : public CDaVIRIKernel {
public:
    void* GetMainWindowHandle() override { return nullptr; }
    int RealToString(double, char16_t* buffer, int size) override {
        // With room for at least one character the buffer becomes an empty string, so a caller
        // that reads it finds no leftover text; with size 0 it is not touched.
        if (size > 0)
            buffer[0] = 0;
        return 0;
    }
    int FindFile(const CFxString&, CFxString&, int) override { return -1; }
    int UndefineCommand(const char16_t*, short) override { return 0; }
    int DefineCommand(const char16_t*, short) override { return 0; }
    int RemoveCommand(const char16_t*) override { return 0; }
    int SetCommandNames(const char16_t*, const char16_t*, const char16_t*) override { return -1; }
    short GetSysVarType(int, const char16_t*) override { return -1; }
    int QueryReserved() override { return 0; }
    void* LoadExtensionLibrary(const char16_t*) override { return nullptr; }
    long GetLanguage() override { return 0; }
    int GetErrno() override { return 0; }
    // Reports success but drops the value: GetErrno still answers 0 after SetErrno(5).
    bool SetErrno(int) override { return true; }
    int ExecuteCommand(kvt_resbufW*) override { return -1; }
    int CheckHelpFile(const char16_t*) override { return 1; }
    int GetSpecialPath(short, char16_t* buffer, short size) override {
        if (size > 0)
            buffer[0] = 0;
        return 0;
    }
    char GetModeCharacter() override { return '1'; }
    int WriteMessage(int, const char16_t*, int, int) override { return -1; }
    void NoOperation() override {}
    int WriteText(const char16_t*) override { return 0; }
    CQuollEngine* GetEngine() override { return nullptr; }
    CKVTWrapper* GetKVTWrapper() override { return nullptr; }
};
