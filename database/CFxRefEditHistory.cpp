/*
 * Routes a drawing's object events to the settings on top of the stack, and only while an edit is
 * named. The embedded reactor looks those settings up anew at each event, so events before naming
 * or after the name is emptied change no settings. Push the settings before naming the edit,
 * because the lock goes to whatever is on top at that moment.
 */
#include "CFxRefEditHistory.h"

#include "OdDbDatabase.h"

CFxRefEditHistory::CFxRefEditHistory(OdDbDatabase* database) : m_database(database), m_reactor(this) {
    if (m_database)
        m_database->addReactor(&m_reactor);
}

CFxRefEditHistory::~CFxRefEditHistory() {
    // Null here when the drawing went first, so a stack that outlives it does not touch it.
    if (m_database)
        m_database->removeReactor(&m_reactor);
}

CFxRefEditSettings* CFxRefEditHistory::TopSettings() {
    return IsEmpty() ? nullptr : dynamic_cast<CFxRefEditSettings*>(&Top());
}

void CFxRefEditHistory::SetRefEditName(const OdString& name) {
    m_refEditName = CFxString(name);
    if (CFxRefEditSettings* settings = TopSettings())
        settings->LockXRef(!name.isEmpty());
}

CFxRefEditSettings* CFxRefEditHistory::RunningSettings() {
    // Emptying the name is enough to stop the recording; the settings stay on the stack.
    return m_refEditName.isEmpty() ? nullptr : TopSettings();
}

void CFxRefEditHistory::Reactor::objectAppended(const OdDbDatabase*, const OdDbObject* object) {
    if (CFxRefEditSettings* settings = m_history->RunningSettings())
        settings->AppendObject(object, true);
}

void CFxRefEditHistory::Reactor::objectUnAppended(const OdDbDatabase*, const OdDbObject* object) {
    if (CFxRefEditSettings* settings = m_history->RunningSettings())
        settings->ObjectUnAppended(object);
}

void CFxRefEditHistory::Reactor::objectErased(const OdDbDatabase*, const OdDbObject* object, bool erased) {
    if (CFxRefEditSettings* settings = m_history->RunningSettings())
        settings->ObjectErased(object, erased);
}

void CFxRefEditHistory::Reactor::objectModified(const OdDbDatabase*, const OdDbObject* object) {
    if (CFxRefEditSettings* settings = m_history->RunningSettings())
        settings->ObjectModified(object);
}
