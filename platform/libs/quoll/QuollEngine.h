// The LISP engine: the least interpreter that lets LISP programs define commands, start-up files
// run and extension libraries add functions. Special forms defun, setq, progn, if and quote; the
// functions + - * / = < > strcat princ prompt command load car cdr cons list assoc loadext and
// unloadext, and the entity and dictionary functions of QuollEntities.h. Variables are
// dynamically scoped: a defined function binds its parameters and locals for the span of its
// call. A function named C:X defines the command X through the host.
#pragma once

#include "CQuollEngine.h"
#include "QuollValue.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CFxAPI;

// An extension library loaded into the engine: its full path, and its handle (null once unloaded).
// The file's device and inode tell a library loaded again under another name (a link) apart from
// a new one.
struct QuollLibrary {
    std::u16string path;
    void* handle = nullptr;
    unsigned long long device = 0;
    unsigned long long inode = 0;
};

class QuollEngine final : public CQuollEngine {
public:
    QuollEngine();
    ~QuollEngine();

    void Attach(CDaVIRIKernel* kernel) override { m_kernel = kernel; }
    void Evaluate(const CFxString& expression, OdResBufPtr& result, int flag) override;
    void Start() override { m_started = true; }
    void Stop() override { m_started = false; }
    bool LoadFile(const CFxString& file) override;
    bool IsStarted() const override { return m_started; }

    int RequestInt(int value) override;
    int ListExtensions(kvt_resbufW** result) override;
    kvt_resbufW* GetArguments() override;
    int GetSymbol(const char16_t* name, kvt_resbufW** result) override;
    int Invoke(const kvt_resbufW* arguments, kvt_resbufW** result) override;
    int LoadLisp(const char16_t* file) override;
    int LoadExtension(const char16_t* path) override;
    int UnloadExtension(const char16_t* path) override;
    int SetResult(kvt_resbufW* chain) override;
    kvt_resbufW* ListRequest() override;
    int PutSymbol(const char16_t* name, const kvt_resbufW* value) override;
    int RegisterFunction(const char16_t* lispName, const char16_t* exportName) override;
    int RegisterFunctionEx(const char16_t* lispName, const char16_t* exportName, int value) override;
    int RequestName(const char16_t* name) override;
    int RequestNameInt(const char16_t* name, int value) override;
    void* GetDialogData() override { return &m_dialogs; }
    int DialogCreated(int handle) override;
    int DialogStarted() override;
    int DialogsTerminated() override;
    void GetLoadedApplications(std::vector<CFxString>* names) override;
    std::uint64_t GetLoadedApplicationsRevision() const override { return m_librariesRevision; }

    CDaVIRIKernel* Kernel() const { return m_kernel; }
    // The host's extension-API object, which makes and frees chains; raises QuollError without one.
    CFxAPI& Api() const;
    // Reads and evaluates a file; its last value. Raises QuollError when it cannot be found.
    QuollPtr Load(const std::u16string& file);
    // Loads or unloads an extension library; its full path. Raise QuollError when it fails. The
    // value that the library's initialisation set as its result goes to initResult (null when none).
    std::u16string LoadLibrary(const std::u16string& file, QuollPtr* initResult = nullptr);
    std::u16string UnloadLibrary(const std::u16string& file);
    // The value as the command window shows it: strings quoted (or plain with plainStrings); a
    // text longer than the limit is cut there and ends with an ellipsis.
    std::u16string Show(const QuollPtr& value, bool plainStrings, size_t limit = quoll::kMaxShownLength);
    // Counts one evaluation step; every so many the host is asked whether the user asked to stop.
    void Step();

private:
    // One call of an extension function: its arguments, the value it set and its library.
    struct Frame {
        kvt_resbufW* arguments = nullptr;
        kvt_resbufW* result = nullptr;
        QuollLibrary* library = nullptr;
    };

    QuollPtr Eval(const QuollPtr& form);
    QuollPtr EvalList(const QuollPtr& form);
    QuollPtr Call(const QuollPtr& function, const QuollArgs& args, const std::u16string& name);
    QuollPtr CallExternal(const QuollPtr& function, const QuollArgs& args);
    QuollPtr EvalBody(const QuollArgs& body, size_t from);
    QuollPtr Defun(const QuollArgs& form);
    QuollPtr Setq(const QuollArgs& form);
    QuollPtr Lookup(const std::u16string& name) const;
    void Set(const std::u16string& name, QuollPtr value);
    void Report(const std::string& reason);
    void ShowInto(std::u16string& text, const QuollPtr& value, bool plainStrings, size_t limit);
    std::u16string ShowReal(double value);
    // The loaded library of the path, or of the same file under another name; null for none.
    QuollLibrary* FindLibrary(const std::u16string& path) const;
    // The path a library name stands for: the file as named, else found by the host.
    std::u16string ResolveLibrary(const std::u16string& file) const;
    // The library that registrations now belong to: the one being loaded, else the one whose
    // function runs; null outside both.
    QuollLibrary* RegisteringLibrary() const;
    int Register(const char16_t* lispName, const char16_t* exportName, int value);
    // Calls the init or exit export of the library, with the library as the registering one: the
    // value it set, and what the export answered into status when asked.
    QuollPtr CallEntry(QuollLibrary& library, const char* entry, int* status = nullptr);
    // Drops the library's functions, has the host take away what else it registered and closes it.
    void CloseLibrary(QuollLibrary& library);
    void DropFunctions(const QuollLibrary& library);
    // A revision number no engine of the process had before.
    static std::uint64_t NextLibrariesRevision();
    // Releases a chain through the host; null is ignored.
    void Release(kvt_resbufW* chain) const;

    CDaVIRIKernel* m_kernel = nullptr;
    bool m_started = false;
    int m_depth = 0;
    // Evaluation steps so far; every so many the host is asked whether the user asked to stop.
    std::uint32_t m_steps = 0;
    std::map<std::u16string, QuollPtr> m_globals;
    // Every extension library loaded so far, in order of loading; an unloaded one stays as a
    // closed record, so that a function value that outlived it fails instead of jumping into it.
    std::vector<std::unique_ptr<QuollLibrary>> m_libraries;
    // Changes whenever a library opens or closes (see GetLoadedApplicationsRevision).
    std::uint64_t m_librariesRevision = NextLibrariesRevision();
    // The extension calls in progress, the innermost last: functions, init and exit entries.
    std::vector<Frame> m_frames;
    QuollDialogRecord m_dialogs;

    friend class QuollDepthGuard;
    friend class QuollFrameScope;
};
