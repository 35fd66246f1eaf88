#pragma once
// The process-wide command-history store: every command and LISP expression that ran, as a tree
// of records nested as they ran, with the inputs answered to their prompts. Shared by all
// documents; the system services clear it when they shut down.

#include "CFxHistoryCommand.h"

#include <vector>

class OdEdCommand;

class CFxHistoryCommandStore {
public:
    ~CFxHistoryCommandStore();

    // The records opened while no record was running, oldest first.
    const std::vector<CFxHistoryCommand*>& GetRoots() const { return m_roots; }
    // The innermost running record, or null.
    CFxHistoryCommand* GetCurrent() const { return m_running.empty() ? nullptr : m_running.back(); }
    std::size_t GetRunningDepth() const { return m_running.size(); }

    // Opens a record as a child of the running one (or as a root) and makes it the running one.
    void Open(CFxHistoryCommand* record);
    // Ends the innermost running record; nothing when none runs.
    void Close();
    void Clear();

private:
    std::vector<CFxHistoryCommand*> m_roots;
    std::vector<CFxHistoryCommand*> m_running;
};

// The one store of the process.
CFxHistoryCommandStore* GetHistoryCommandStore();
// A command opens a record of its local and global names and flags; null ends the running one.
void PushHistoryCommand(const OdEdCommand* command);
// A non-empty text opens a record (no names, flags -1) holding the text as its input; an empty
// text ends the running one.
void PushHistoryCommandText(const CFxString& text);
CFxHistoryCommand* GetCurrentHistoryCommand();
// Deletes every record.
void ClearHistoryCommands();
