#pragma once
// The SDK's editor: keeps the event reactors in registration order and sends them notifications.
//
// Each notification walks a snapshot of the reactor list under a re-entrant lock held for the
// whole walk. A reactor that an earlier callback of the same walk removed is skipped and never
// touched again, since its owner may have destroyed it; one that a callback added first hears the
// next notification, and one registered twice is called twice. An exception from a reactor ends
// the walk, releases the lock and reaches the sender.

#include "OdArray.h"
#include "OdEdCommandStackReactor.h"
#include "OdEdLispEngineReactor.h"
#include "OdEditor.h"
#include "OdEditorReactor.h"

#include <mutex>
#include <vector>

class OdEditorImpl : public OdEditor {
    ODRX_DECLARE_MEMBERS(OdEditorImpl);

public:
    // Appends the reactor; the editor holds a reference to it.
    void addReactor(OdRxEventReactor* reactor) override;
    // Removes the first registration of the reactor.
    void removeReactor(OdRxEventReactor* reactor) override;
    OdArray<OdRxEventReactorPtr> reactors() const;

    // Variable notifications reach the reactors that are OdEditorReactors; the database is null
    // for variables that do not belong to a drawing.
    void fire_sysVarWillChange(OdDbDatabase* db, const OdString& name);
    void fire_sysVarChanged(OdDbDatabase* db, const OdString& name);
    // Save notifications reach every reactor.
    void fire_beginSave(OdDbDatabase* db, const OdString& intendedName);
    void fire_saveComplete(OdDbDatabase* db, const OdString& actualName);
    void fire_abortSave(OdDbDatabase* db);

    // Application events reach every reactor.
    void fire_dwgFileOpened(OdDbDatabase* db, const OdString& fileName);
    void fire_initialDwgFileOpenComplete(OdDbDatabase* db);
    void fire_databaseConstructed(OdDbDatabase* db);
    void fire_databaseToBeDestroyed(OdDbDatabase* db);
    // Opening and attaching events reach the OdEditorReactors.
    void fire_beginDwgOpen(const OdString& fileName);
    void fire_endDwgOpen(const OdString& fileName);
    void fire_beginAttach(OdDbDatabase* toDb, const OdString& fileName, OdDbDatabase* fromDb);
    void fire_otherAttach(OdDbDatabase* toDb, OdDbDatabase* fromDb);
    void fire_abortAttach(OdDbDatabase* fromDb);
    void fire_endAttach(OdDbDatabase* toDb);
    // Closing reaches the OdEditorReactors.
    void fire_beginClose(OdDbDatabase* db);
    // The start and end of a change made outside any command reach the OdEditorReactors.
    void fire_modelessOperationWillStart(const OdString& contextStr);
    void fire_modelessOperationEnded(const OdString& contextStr);

    // Command and LISP notifications reach the reactors that are also command-stack or LISP-engine
    // reactors.
    void fire_commandWillStart(OdEdCommand* command, OdEdCommandContext* context);
    void fire_commandEnded(OdEdCommand* command, OdEdCommandContext* context);
    void fire_commandCancelled(OdEdCommand* command, OdEdCommandContext* context);
    void fire_commandFailed(OdEdCommand* command, OdEdCommandContext* context);
    // Asks the command-stack reactors for a command of an unknown name; the first one supplied wins.
    OdEdCommandPtr fire_unknownCommand(const OdString& name, OdEdCommandContext* context);
    void fire_lispWillStart(OdEdCommandContext* context, const OdString& expression);
    void fire_lispEnded(OdEdCommandContext* context);
    void fire_lispCancelled(OdEdCommandContext* context);

protected:
    // Calls the callback for each reactor of the snapshot that is still registered.
    template <class Callback> void walk(Callback callback);
    bool isRegistered(const OdRxEventReactor* reactor) const;
    template <class Mixin, class Callback> void walkMixin(Callback callback);
    // The same walk over the reactors that are also command-stack reactors.
    template <class Callback> void walkCommandStackReactors(Callback callback);

    mutable std::recursive_mutex m_mutex;
    OdArray<OdRxEventReactorPtr> m_reactors;
    // The command-stack side of each registration (null for none), found once when it is added:
    // a cross cast per reactor at every command's start and end costs more than most reactors'
    // own work.
    std::vector<OdEdCommandStackReactor*> m_commandStackSides;
};

typedef OdSmartPtr<OdEditorImpl> OdEditorImplPtr;
