#pragma once
// The history of a drawing's coordinate systems: one stack for model mode and one for sheet
// mode, chosen anew at each call by the drawing's mode. Pushing a record equal to the newest one
// adds nothing. Before each operation a newest record that names an erased stored coordinate
// system is repaired with its Validate, once per record and call, so that a record which cannot
// be repaired does not hold the call up.
//
// The history is a database reactor of its drawing while both live.

#include "CFxCCSInfo.h"
#include "CFxDatabaseReactor.h"
#include "CFxHistoryStack.h"
#include "OdRxObjectImpl.h"

#include <deque>
#include <memory>

class OdDbDatabase;

class CFxUCSHistory : public CFxHistoryStack {
public:
    explicit CFxUCSHistory(OdDbDatabase* database);
    ~CFxUCSHistory() override;
    CFxUCSHistory(const CFxUCSHistory&) = delete;
    CFxUCSHistory& operator=(const CFxUCSHistory&) = delete;

    OdDbDatabase* GetDatabase() const { return m_database; }

    bool IsEmpty() const override;
    // The newest record of the current stack; callers test IsEmpty first.
    CFxHistoryItem& Top() override;
    // Removes the newest record of the current stack; nothing on an empty stack.
    void Pop() override;
    // Only CFxCCSInfo records are kept; other items are ignored.
    void Push(const CFxHistoryItem& item) override;
    int GetStackDepth() const override;

private:
    typedef std::deque<std::unique_ptr<CFxCCSInfo>> Stack;

    // The stack of the drawing's current mode, its newest record repaired.
    Stack& Current() const;

    class Reactor : public CFxDatabaseReactor {
    public:
        explicit Reactor(CFxUCSHistory* history) : m_history(history) {}
        void headerSysVarWillChange(const OdDbDatabase*, const OdString&) override {}
        void goodbye(const OdDbDatabase*) override { m_history->m_database = nullptr; }

    private:
        CFxUCSHistory* m_history;
    };

    mutable Stack m_modelStack;
    mutable Stack m_sheetStack;
    OdDbDatabase* m_database;
    OdStaticRxObject<Reactor> m_reactor;
};
