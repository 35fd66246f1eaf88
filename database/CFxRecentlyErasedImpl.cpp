/*
 * Remembers which objects of one drawing were erased by the last successful recorded command. The
 * object listens to the editor for commands and to the database for erasures; the command
 * callbacks all go through OnCommand, which switches m_recording, the flag that objectErased
 * checks. Ids gather in m_collected and reach m_erased only on success.
 */
#include "CFxRecentlyErasedImpl.h"

#include "OdDbDatabase.h"
#include "OdDbObject.h"
#include "OdRxInit.h"

#include <algorithm>
#include <iterator>

namespace {
// Commands whose erasures are collected, and commands that empty the list when they end.
const char16_t* const kRecorded[] = {u"_DELETE", u"_MAKEBLOCK", u"_-MAKEBLOCK", u"_EXPORTDRAWING",
                                     u"_-EXPORTDRAWING"};
const char16_t* const kClearing[] = {u"_UNDELETE", u"_CLOSECOMPONENT", u"_SAVECOMPONENT"};

template <size_t N> bool IsOneOf(const OdString& name, const char16_t* const (&names)[N]) {
    // The whole name must match, underscore included.
    return std::any_of(std::begin(names), std::end(names),
                       [&](const char16_t* candidate) { return name.str() == candidate; });
}

// The editor is requested only while the SDK is initialised, so the destructor skips it after SDK
// shutdown.
OdEditor* RunningEditor() {
    return odIsInitialized() ? odedEditor() : nullptr;
}
} // namespace

CFxRecentlyErasedImpl::CFxRecentlyErasedImpl(OdDbDatabase* database) : m_database(database) {
    if (m_database)
        m_database->addReactor(static_cast<CFxDatabaseReactor*>(this));
    if (OdEditor* editor = RunningEditor())
        editor->addReactor(static_cast<CFxEditorReactor*>(this));
}

CFxRecentlyErasedImpl::~CFxRecentlyErasedImpl() {
    if (OdEditor* editor = RunningEditor())
        editor->removeReactor(static_cast<CFxEditorReactor*>(this));
    // The database must still exist here, since the reactor is removed through it.
    if (m_database)
        m_database->removeReactor(static_cast<CFxDatabaseReactor*>(this));
}

void CFxRecentlyErasedImpl::commandWillStart(OdEdCommand* command, OdEdCommandContext*) {
    OnCommand(true, command, true);
}

void CFxRecentlyErasedImpl::commandEnded(OdEdCommand* command, OdEdCommandContext*) {
    OnCommand(false, command, true);
}

void CFxRecentlyErasedImpl::commandCancelled(OdEdCommand* command, OdEdCommandContext*) {
    OnCommand(false, command, false);
}

void CFxRecentlyErasedImpl::commandFailed(OdEdCommand* command, OdEdCommandContext*) {
    OnCommand(false, command, false);
}

void CFxRecentlyErasedImpl::OnCommand(bool started, OdEdCommand* command, bool succeeded) {
    if (!command)
        return;
    const OdString name = command->globalName();
    if (IsOneOf(name, kRecorded)) {
        m_recording = started;
        // If _DELETE erases two objects and ends, those two ids replace the earlier list; if it is
        // cancelled, the earlier list stays. A successful command that erased nothing leaves the
        // list empty.
        if (!started && succeeded)
            m_erased = m_collected;
        m_collected.clear();
    } else if (!started && IsOneOf(name, kClearing)) {
        // Cancelled and failed commands clear the list too, as success is not tested here.
        m_erased.clear();
    }
}

void CFxRecentlyErasedImpl::objectErased(const OdDbDatabase* database, const OdDbObject* object,
                                         bool erased) {
    // A notice with erased false reports an object brought back and adds nothing.
    if (m_recording && erased && database == m_database && object)
        m_collected.push_back(object->objectId());
}
