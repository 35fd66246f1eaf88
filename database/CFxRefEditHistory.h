#pragma once
// Stacks of reference-edit settings. The drawing's "REFEDIT" stack holds the settings of the edit
// that runs, and is a reactor of its drawing while it lives; "REFEDITUNDO" holds the settings of
// edits that an UNDO ended, and belongs to no drawing.

#include "CFxItemHistoryStack.h"
#include "CFxRefEditSettings.h"
#include "OdDbDatabaseReactor.h"
#include "OdRxObjectImpl.h"
#include "OdString.h"

class OdDbDatabase;

class CFxRefEditHistory : public CFxItemHistoryStack {
public:
    // With a database the stack adds itself to it as a reactor; null attaches it to none.
    explicit CFxRefEditHistory(OdDbDatabase* database);
    ~CFxRefEditHistory() override;

    OdDbDatabase* GetDatabase() const { return m_database; }
    // The settings on top; null when the stack is empty or the top holds another kind of item.
    CFxRefEditSettings* TopSettings();

    // The name of the reference being edited in place (REFEDITNAME); empty while none is.
    const OdString& GetRefEditName() const { return m_refEditName; }
    void SetRefEditName(const OdString& name) { m_refEditName = name; }

private:
    // Forgets the drawing when it goes, so that a stack taken out of the registry may outlive it.
    class Reactor : public OdDbDatabaseReactor {
    public:
        explicit Reactor(CFxRefEditHistory* history) : m_history(history) {}
        void goodbye(const OdDbDatabase*) override { m_history->m_database = nullptr; }

    private:
        CFxRefEditHistory* m_history;
    };

    OdDbDatabase* m_database;
    OdString m_refEditName;
    // Owned by the stack; counting does nothing.
    OdStaticRxObject<Reactor> m_reactor;
};

class CFxRefEditHistoryForUndo : public CFxRefEditHistory {
public:
    // Never attached to a drawing: the argument is ignored.
    explicit CFxRefEditHistoryForUndo(OdDbDatabase* = nullptr) : CFxRefEditHistory(nullptr) {}
};
