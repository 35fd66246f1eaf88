/*
 * Delivers notifications to registered reactors through a few walking helpers. A fire method wraps
 * one virtual call in a lambda and gives it to a walk, which visits the registrations in order;
 * toEditorReactor, walkMixin and walkCommandStackReactors narrow the visit to reactors with the
 * wanted interface. The two member lists are parallel: index i in m_commandStackSides belongs to
 * index i in m_reactors, so they change together under m_mutex. Callbacks run on the sender's
 * thread with that mutex held, so a slow reactor holds up other threads that register or send.
 */
#include "OdEditorImpl.h"

#include "OdRxClass.h"
#include "OdRxObjectImpl.h"

#include <vector>

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdRxEvent, OdRxObject)
ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdEditor, OdRxEvent)
ODRX_BUILTIN_CONS_DEFINE_MEMBERS(OdEditorImpl, OdEditor, OdRxObjectImpl<OdEditorImpl>::createObject())
ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdRxEventReactor, OdRxObject)
ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdEditorReactor, OdRxEventReactor)

void OdEditorImpl::addReactor(OdRxEventReactor* reactor) {
    // A null reactor is dropped here, so the walks can call through the stored pointers without a
    // null test.
    if (!reactor)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_reactors.append(OdRxEventReactorPtr(reactor));
    // An entry is pushed even when the cast gives null, to keep both lists at the same length and
    // index. The raw pointer adds no reference of its own; it relies on the registration in
    // m_reactors.
    m_commandStackSides.push_back(dynamic_cast<OdEdCommandStackReactor*>(reactor));
}

// A reactor that is not registered is ignored without an error. One that was added twice needs two
// calls to disappear from the list.
void OdEditorImpl::removeReactor(OdRxEventReactor* reactor) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    OdArray<OdRxEventReactorPtr>::size_type at = 0;
    if (!m_reactors.find(OdRxEventReactorPtr(reactor), at))
        return;
    m_reactors.removeAt(at);
    // The same index has to go from both lists. With A, B, C registered, removing B finds at = 1
    // and leaves A, C on both sides; without this step C would be paired with B's command side.
    m_commandStackSides.erase(m_commandStackSides.begin() + std::ptrdiff_t(at));
}

OdArray<OdRxEventReactorPtr> OdEditorImpl::reactors() const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_reactors;
}

namespace {

// Keeps a counted reactor alive through its own callback, also when it removes itself there. A
// reactor whose owner decides its lifetime (counting does nothing) is not held: its owner may
// destroy it during the callback, and it must not be touched afterwards.
class FxReactorHold {
public:
    explicit FxReactorHold(OdRxObject* reactor) : m_reactor(reactor) {
        // Counting is detected by trying it: a count that goes from 1 to 2 shows a real reference,
        // which the destructor gives back. If the count stays the same, m_reactor becomes null and
        // the destructor leaves the object alone.
        const long before = reactor->numRefs();
        reactor->addRef();
        if (reactor->numRefs() == before)
            m_reactor = nullptr;
    }
    ~FxReactorHold() {
        if (m_reactor)
            m_reactor->release();
    }
    // A copy would release the single added reference twice.
    FxReactorHold(const FxReactorHold&) = delete;
    FxReactorHold& operator=(const FxReactorHold&) = delete;

private:
    OdRxObject* m_reactor;
};

} // namespace

// Compares addresses and never dereferences the argument, so the walks can ask about a pointer
// whose object may be gone. The caller must hold m_mutex, since the scan does not lock.
bool OdEditorImpl::isRegistered(const OdRxEventReactor* reactor) const {
    for (const OdRxEventReactorPtr& registered : m_reactors)
        if (registered.get() == reactor)
            return true;
    return false;
}

// The walk takes no references of its own: a reactor that an earlier callback removed, and whose
// owner may then have destroyed it, is never touched again, not even to be released.
template <class Callback> void OdEditorImpl::walk(Callback callback) {
    // The mutex is recursive because a callback may add or remove reactors on this same thread,
    // which would deadlock with a plain mutex.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<OdRxEventReactor*> snapshot;
    snapshot.reserve(m_reactors.size());
    for (const OdRxEventReactorPtr& reactor : m_reactors)
        snapshot.push_back(reactor.get());
    for (OdRxEventReactor* reactor : snapshot) {
        // The test is by reactor, not by registration. If A is registered twice and its first
        // callback removes one entry, the other still matches and A is called a second time in
        // this walk.
        if (!isRegistered(reactor))
            continue;
        const FxReactorHold hold(reactor);
        callback(reactor);
    }
}

// Passes over reactors without the Mixin side. The mixin need not derive from OdRxEventReactor, as
// dynamic_cast can cross between bases of the same object.
template <class Mixin, class Callback> void OdEditorImpl::walkMixin(Callback callback) {
    walk([&](OdRxEventReactor* reactor) {
        if (Mixin* m = dynamic_cast<Mixin*>(reactor))
            callback(m);
    });
}

template <class Callback> void OdEditorImpl::walkCommandStackReactors(Callback callback) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<std::pair<OdRxEventReactor*, OdEdCommandStackReactor*>> snapshot;
    snapshot.reserve(m_reactors.size());
    // Registrations without a command side are left out before the walk starts. With sides {null,
    // b} for reactors A and B, the snapshot holds the single pair (B, b).
    for (size_t i = 0; i < m_commandStackSides.size(); ++i)
        if (m_commandStackSides[i])
            snapshot.emplace_back(m_reactors[OdArray<OdRxEventReactorPtr>::size_type(i)].get(),
                                  m_commandStackSides[i]);
    for (const auto& [reactor, commands] : snapshot) {
        // The check uses the reactor pointer because commands may be a different address within
        // the same object.
        if (!isRegistered(reactor))
            continue;
        const FxReactorHold hold(reactor);
        callback(commands);
    }
}

namespace {

template <class Callback> void toEditorReactor(OdRxEventReactor* reactor, Callback callback) {
    OdEditorReactorPtr editorReactor = OdEditorReactor::cast(reactor);
    if (!editorReactor.isNull())
        callback(editorReactor.get());
}

} // namespace

void OdEditorImpl::fire_sysVarWillChange(OdDbDatabase* db, const OdString& name) {
    walk([&](OdRxEventReactor* r) {
        toEditorReactor(r, [&](OdEditorReactor* e) { e->sysVarWillChange(db, name); });
    });
}

void OdEditorImpl::fire_sysVarChanged(OdDbDatabase* db, const OdString& name) {
    walk([&](OdRxEventReactor* r) {
        toEditorReactor(r, [&](OdEditorReactor* e) { e->sysVarChanged(db, name); });
    });
}

// beginSave belongs to OdRxEventReactor itself, so the call goes straight to the reactor without a
// cast.
void OdEditorImpl::fire_beginSave(OdDbDatabase* db, const OdString& intendedName) {
    walk([&](OdRxEventReactor* r) { r->beginSave(db, intendedName); });
}

void OdEditorImpl::fire_saveComplete(OdDbDatabase* db, const OdString& actualName) {
    walk([&](OdRxEventReactor* r) { r->saveComplete(db, actualName); });
}

void OdEditorImpl::fire_abortSave(OdDbDatabase* db) {
    walk([&](OdRxEventReactor* r) { r->abortSave(db); });
}

void OdEditorImpl::fire_dwgFileOpened(OdDbDatabase* db, const OdString& fileName) {
    walk([&](OdRxEventReactor* r) { r->dwgFileOpened(db, fileName); });
}

void OdEditorImpl::fire_initialDwgFileOpenComplete(OdDbDatabase* db) {
    walk([&](OdRxEventReactor* r) { r->initialDwgFileOpenComplete(db); });
}

void OdEditorImpl::fire_databaseConstructed(OdDbDatabase* db) {
    walk([&](OdRxEventReactor* r) { r->databaseConstructed(db); });
}

void OdEditorImpl::fire_databaseToBeDestroyed(OdDbDatabase* db) {
    walk([&](OdRxEventReactor* r) { r->databaseToBeDestroyed(db); });
}

void OdEditorImpl::fire_beginDwgOpen(const OdString& fileName) {
    walk([&](OdRxEventReactor* r) {
        toEditorReactor(r, [&](OdEditorReactor* e) { e->beginDwgOpen(fileName); });
    });
}

void OdEditorImpl::fire_endDwgOpen(const OdString& fileName) {
    walk([&](OdRxEventReactor* r) {
        toEditorReactor(r, [&](OdEditorReactor* e) { e->endDwgOpen(fileName); });
    });
}

void OdEditorImpl::fire_beginAttach(OdDbDatabase* toDb, const OdString& fileName, OdDbDatabase* fromDb) {
    walk([&](OdRxEventReactor* r) {
        toEditorReactor(r, [&](OdEditorReactor* e) { e->beginAttach(toDb, fileName, fromDb); });
    });
}

void OdEditorImpl::fire_otherAttach(OdDbDatabase* toDb, OdDbDatabase* fromDb) {
    walk([&](OdRxEventReactor* r) {
        toEditorReactor(r, [&](OdEditorReactor* e) { e->otherAttach(toDb, fromDb); });
    });
}

void OdEditorImpl::fire_abortAttach(OdDbDatabase* fromDb) {
    walk([&](OdRxEventReactor* r) {
        toEditorReactor(r, [&](OdEditorReactor* e) { e->abortAttach(fromDb); });
    });
}

void OdEditorImpl::fire_endAttach(OdDbDatabase* toDb) {
    walk([&](OdRxEventReactor* r) { toEditorReactor(r, [&](OdEditorReactor* e) { e->endAttach(toDb); }); });
}

void OdEditorImpl::fire_beginClose(OdDbDatabase* db) {
    walk([&](OdRxEventReactor* r) { toEditorReactor(r, [&](OdEditorReactor* e) { e->beginClose(db); }); });
}

void OdEditorImpl::fire_modelessOperationWillStart(const OdString& contextStr) {
    walk([&](OdRxEventReactor* r) {
        toEditorReactor(r, [&](OdEditorReactor* e) { e->modelessOperationWillStart(contextStr); });
    });
}

void OdEditorImpl::fire_modelessOperationEnded(const OdString& contextStr) {
    walk([&](OdRxEventReactor* r) {
        toEditorReactor(r, [&](OdEditorReactor* e) { e->modelessOperationEnded(contextStr); });
    });
}

void OdEditorImpl::fire_commandWillStart(OdEdCommand* command, OdEdCommandContext* context) {
    walkCommandStackReactors([&](OdEdCommandStackReactor* r) { r->commandWillStart(command, context); });
}

OdEdCommandPtr OdEditorImpl::fire_unknownCommand(const OdString& name, OdEdCommandContext* context) {
    OdEdCommandPtr supplied;
    walkCommandStackReactors([&](OdEdCommandStackReactor* r) {
        // Later reactors are still visited after one has supplied a command, but are not asked. If
        // the second of three supplies it, the third's unknownCommand does not run; if none does,
        // the result is null.
        if (supplied.isNull())
            supplied = r->unknownCommand(name, context);
    });
    return supplied;
}

void OdEditorImpl::fire_commandEnded(OdEdCommand* command, OdEdCommandContext* context) {
    walkCommandStackReactors([&](OdEdCommandStackReactor* r) { r->commandEnded(command, context); });
}

void OdEditorImpl::fire_commandCancelled(OdEdCommand* command, OdEdCommandContext* context) {
    walkCommandStackReactors([&](OdEdCommandStackReactor* r) { r->commandCancelled(command, context); });
}

void OdEditorImpl::fire_commandFailed(OdEdCommand* command, OdEdCommandContext* context) {
    walkCommandStackReactors([&](OdEdCommandStackReactor* r) { r->commandFailed(command, context); });
}

// The LISP side is not stored at registration as the command side is, so walkMixin casts anew for
// each LISP notification.
void OdEditorImpl::fire_lispWillStart(OdEdCommandContext* context, const OdString& expression) {
    walkMixin<OdEdLispEngineReactor>(
        [&](OdEdLispEngineReactor* r) { r->lispWillStart(context, expression); });
}

void OdEditorImpl::fire_lispEnded(OdEdCommandContext* context) {
    walkMixin<OdEdLispEngineReactor>([&](OdEdLispEngineReactor* r) { r->lispEnded(context); });
}

void OdEditorImpl::fire_lispCancelled(OdEdCommandContext* context) {
    walkMixin<OdEdLispEngineReactor>([&](OdEdLispEngineReactor* r) { r->lispCancelled(context); });
}
