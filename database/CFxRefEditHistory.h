#pragma once
// Stacks of reference-edit settings. The drawing's "REFEDIT" stack holds the settings of the edit
// that runs, and is a reactor of its drawing while it lives: while the edit is named, the
// drawing's appends, undone appends, erasures and modifications reach the newest settings.
// "REFEDITUNDO" holds the settings of edits that an UNDO ended, and belongs to no drawing.

#include "CFxItemHistoryStack.h"
#include "CFxRefEditSettings.h"
#include "CFxString.h"
#include "OdDbDatabaseReactor.h"
#include "OdRxObjectImpl.h"

class OdDbDatabase;

class CFxRefEditHistory : public CFxItemHistoryStack {
public:
    // With a database the stack adds itself to it as a reactor; null attaches it to none.
    explicit CFxRefEditHistory(OdDbDatabase* database);
    ~CFxRefEditHistory() override;

    OdDbDatabase* GetDatabase() const { return m_database; }
    // The settings on top; null when the stack is empty or the top holds another kind of item.
    CFxRefEditSettings* TopSettings();

    // The name of the running edit; empty when none runs. Naming an edit locks the newest
    // settings' reference, an empty name unlocks it.
    OdString GetRefEditName() const { return m_refEditName.toOdString(); }
    void SetRefEditName(const OdString& name);

private:
    // Feeds the drawing's object events to the running edit, and forgets the drawing when it goes
    // so that a stack taken out of the registry may outlive it.
    class Reactor : public OdDbDatabaseReactor {
    public:
        explicit Reactor(CFxRefEditHistory* history) : m_history(history) {}
        void objectAppended(const OdDbDatabase*, const OdDbObject* object) override;
        void objectUnAppended(const OdDbDatabase*, const OdDbObject* object) override;
        void objectErased(const OdDbDatabase*, const OdDbObject* object, bool erased) override;
        void objectModified(const OdDbDatabase*, const OdDbObject* object) override;
        void goodbye(const OdDbDatabase*) override { m_history->m_database = nullptr; }

    private:
        CFxRefEditHistory* m_history;
    };

    // The newest settings while an edit is named; null otherwise.
    CFxRefEditSettings* RunningSettings();

    CFxString m_refEditName;
    OdDbDatabase* m_database;
    // Owned by the stack; counting does nothing.
    OdStaticRxObject<Reactor> m_reactor;
};

class CFxRefEditHistoryForUndo : public CFxRefEditHistory {
public:
    // Never attached to a drawing: the argument is ignored.
    explicit CFxRefEditHistoryForUndo(OdDbDatabase* = nullptr) : CFxRefEditHistory(nullptr) {}
};
