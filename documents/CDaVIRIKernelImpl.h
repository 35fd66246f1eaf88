#pragma once
// The LISP kernel of a document: the host side that the document's LISP engine talks to. It
// makes the engine when the document gets its first drawing, hands itself to it as the host
// interface, and forwards evaluation, start and stop to it. Without the engine library every
// forwarding call quietly does nothing.

#include "CDaVIRIKernel.h"
#include "OdEdCommand.h"
#include "OdResBuf.h"

#include <QString>

#include <map>
#include <set>

class CDaVIRIModule;
class CFxAPI;
class CFxDocument;
class CFxSystemFiles;
class CFxUnitsFormatter;

class CDaVIRIKernelImpl : public CDaVIRIKernel {
public:
    explicit CDaVIRIKernelImpl(CFxDocument* document) : m_document(document) {}
    // Deletes the engine through the module that made it.
    virtual ~CDaVIRIKernelImpl();
    CDaVIRIKernelImpl(const CDaVIRIKernelImpl&) = delete;
    CDaVIRIKernelImpl& operator=(const CDaVIRIKernelImpl&) = delete;

    // Keeps the document's extension interface and makes the engine through the system services'
    // LISP module; a made engine is attached to this kernel.
    void AttachLispEngine(CFxAPI* api);
    // Hands the expression to the engine; without one the result stays as it was.
    void Evaluate(const CFxString& expression, OdResBufPtr& result, bool nested);
    // The error the engine reported during the last Evaluate (its "; error: " line without the
    // mark, naming the file and line of a load); empty when it reported none.
    const QString& LastError() const { return m_lastError; }
    void StartEngine();
    void StopEngine();
    // Deletes the engine, which closes the extension libraries loaded into it: called while the
    // document and its extension interface are still whole, so that what the libraries registered
    // with them can be taken away first.
    void ReleaseEngine();

    CFxDocument* GetDocument() const { return m_document; }
    CFxAPI* GetAPI() const { return m_api; }

    // For its span (an extension evaluating LISP through the API), a message the engine writes (an
    // error) ends its own line, so that what the extension prints next starts on a line of its own.
    class EndedLinesScope {
    public:
        explicit EndedLinesScope(CDaVIRIKernelImpl* kernel) : m_kernel(kernel) {
            if (m_kernel)
                ++m_kernel->m_endedLines;
        }
        ~EndedLinesScope() {
            if (m_kernel)
                --m_kernel->m_endedLines;
        }
        EndedLinesScope(const EndedLinesScope&) = delete;
        EndedLinesScope& operator=(const EndedLinesScope&) = delete;

    private:
        CDaVIRIKernelImpl* m_kernel;
    };

    // The host interface.
    void* GetMainWindowHandle() override;
    int RealToString(double value, char16_t* buffer, int size) override;
    int FindFile(const CFxString& name, CFxString& path, int unused) override;
    int UndefineCommand(const char16_t* name, short mode) override;
    int DefineCommand(const char16_t* name, short flags) override;
    int RemoveCommand(const char16_t* name) override;
    int SetCommandNames(const char16_t* name, const char16_t* globalName, const char16_t* localName) override;
    short GetSysVarType(int unused, const char16_t* name) override;
    int QueryReserved() override { return 0; }
    void* LoadExtensionLibrary(const char16_t* path) override;
    long GetLanguage() override;
    int GetErrno() override;
    bool SetErrno(int value) override;
    int ExecuteCommand(kvt_resbufW* chain) override;
    int CheckHelpFile(const char16_t* file) override;
    int GetSpecialPath(short kind, char16_t* buffer, short size) override;
    char GetModeCharacter() override { return '1'; }
    int WriteMessage(int first, const char16_t* text, int third, int fourth) override;
    void NoOperation() override {}
    int WriteText(const char16_t* text) override;
    CQuollEngine* GetEngine() override { return m_engine; }
    CKVTWrapper* GetKVTWrapper() override;
    // Asks the system services' Escape poll.
    bool IsUserBreak() override;
    CFxAPI* GetFxAPI() override { return m_api; }
    bool IsExtensionRunning(void* handle) override;
    // This document forgets the library's callbacks; when no other document holds the library,
    // every document and the program do. A library whose code still runs below stays mapped.
    void CloseExtensionLibrary(void* handle) override;
    // The program's record of the extension whose code runs.
    void EnterExtension(void* handle) override;
    void LeaveExtension() override;

    // RealToString's work on a given formatter: units mode 1 for 0 < |value| < 0.001, else 2;
    // precision 8 and suppress 8 for a value with a fraction, else precision 1 and suppress -1.
    static int FormatReal(const CFxUnitsFormatter* formatter, double value, char16_t* buffer, int size);
    // GetSpecialPath's work on given support files (may be null).
    static int SpecialPath(short kind, const CFxSystemFiles* files, char16_t* buffer, short size);
    // Copies the text, cut to size code units with the terminator; nothing for a size below 1.
    static void CopyToBuffer(const CFxString& text, char16_t* buffer, int size);

private:
    // The command of the name in the document's LISP group, or null; SDK errors count as none.
    OdEdCommandPtr FindLispCommand(const CFxString& upperName) const;
    // The kernels whose engines hold each extension library open: the library leaves the process
    // when the last one closes it.
    static std::map<void*, std::set<CDaVIRIKernelImpl*>>& ExtensionHolds();

    CFxDocument* m_document;
    CFxAPI* m_api = nullptr;
    CQuollEngine* m_engine = nullptr;
    CDaVIRIModule* m_module = nullptr;
    int m_endedLines = 0;
    QString m_lastError;
};
