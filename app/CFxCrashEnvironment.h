#pragma once
// What the crash road (the crash-report attachments and the crash-recovery save) needs from the
// running program: the open drawings, the profile's folders, the message box, the host
// variables, the memory clean-up and the waits. The defaults reach the program's services where
// they exist; tests install an environment of their own.

#include <QDate>
#include <QString>

#include <vector>

class CFxDatabase;

// One open document: its drawing (null while it is still opening) and whether it is active.
struct FxCrashDocument {
    CFxDatabase* database = nullptr;
    bool active = false;
};

class CFxCrashEnvironment {
public:
    virtual ~CFxCrashEnvironment() = default;

    // The open documents in the document manager's order.
    virtual std::vector<FxCrashDocument> Documents();
    virtual QDate Today();
    // The current profile's drawings folders, as stored.
    virtual std::vector<QString> DrawingsPaths();
    virtual QString ProgramName();
    // Through the system services; 0 (no answer) when there are none.
    virtual int MessageBox(const QString& text, const QString& caption, int flags);
    // The profile's log and temporary folders, each with a trailing separator; while the profile
    // names none (or names one that does not exist), the private folder.
    virtual QString LogFolder();
    virtual QString TempFolder();
    // A folder of the user's own, readable by nobody else, made when missing.
    static QString PrivateFolder();

    // Writes the active document's command history to the file.
    virtual void SaveHistory(const QString& fileName);
    // The process-wide command history, one text per record, formatted with the drawing's units
    // formatter; false when the drawing has no units formatter.
    virtual bool HistoryTexts(CFxDatabase* db, std::vector<QString>& texts);
    // A host variable's integer value by name (LANGUAGE, DEBUGMODE, DEVOPTIONS).
    virtual long long HostVariable(const char* name);
    virtual bool RasterPreview();
    virtual void SetRasterPreview(bool on);

    // Whether the allocator ran out of memory.
    virtual bool IsLowMemory();
    // The memory clean-up: the render library's texture cache, one drawing's undo history,
    // cached graphics and loaded images, and the allocator's pools.
    virtual void DeleteTextureCache();
    virtual void FreeDrawingMemory(CFxDatabase* db);
    virtual void ShrinkPools();
    // The system services' crash-recovery save of the open drawings.
    virtual void CrashRecoverySave();
    // Waits for the graphics-driver information file; false when it did not come.
    virtual bool WaitForGLInfoFile(int timeoutMs, bool force);

    // The installed environment; never null.
    static CFxCrashEnvironment* Get();
    // Installs an environment the caller keeps alive; null restores the default.
    static void Install(CFxCrashEnvironment* environment);
};
