/*
 * Keeps the command history as a tree of records together with a stack of those still running. The
 * push functions open a record under the top of the stack, or pop that top when given null or an
 * empty text, so each opening needs its own closing call.
 */
#include "CFxHistoryCommandStore.h"

#include "OdEdCommand.h"

CFxHistoryCommandStore::~CFxHistoryCommandStore() {
    Clear();
}

void CFxHistoryCommandStore::Open(CFxHistoryCommand* record) {
    // The parent is looked up before the record goes on the stack; afterwards the record would
    // find itself as its parent.
    if (CFxHistoryCommand* parent = GetCurrent())
        parent->AddChild(record);
    else
        m_roots.push_back(record);
    m_running.push_back(record);
}

void CFxHistoryCommandStore::Close() {
    if (!m_running.empty())
        m_running.pop_back();
}

// A record owns its children, so deleting the roots deletes the whole tree.
void CFxHistoryCommandStore::Clear() {
    for (CFxHistoryCommand* root : m_roots)
        delete root;
    m_roots.clear();
    // The stack holds plain pointers to the records just deleted, so it must be emptied as well.
    m_running.clear();
}

CFxHistoryCommandStore* GetHistoryCommandStore() {
    static CFxHistoryCommandStore store;
    return &store;
}

void PushHistoryCommand(const OdEdCommand* command) {
    CFxHistoryCommandStore* store = GetHistoryCommandStore();
    if (!command) {
        store->Close();
        return;
    }
    store->Open(CFxHistoryCommand::Create(CFxString(command->localName()), CFxString(command->globalName()),
                                          command->flags()));
}

void PushHistoryCommandText(const CFxString& text) {
    CFxHistoryCommandStore* store = GetHistoryCommandStore();
    if (text.isEmpty()) {
        store->Close();
        return;
    }
    CFxHistoryCommand* record = CFxHistoryCommand::Create(CFxString(), CFxString(), -1);
    record->AddInput(OdResBuf::newRb(5005, text.toOdString()));
    store->Open(record);
}

CFxHistoryCommand* GetCurrentHistoryCommand() {
    return GetHistoryCommandStore()->GetCurrent();
}

void ClearHistoryCommands() {
    GetHistoryCommandStore()->Clear();
}
