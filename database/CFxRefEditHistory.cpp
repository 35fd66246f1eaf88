#include "CFxRefEditHistory.h"

#include "OdDbDatabase.h"

CFxRefEditHistory::CFxRefEditHistory(OdDbDatabase* database) : m_database(database), m_reactor(this) {
    if (m_database)
        m_database->addReactor(&m_reactor);
}

CFxRefEditHistory::~CFxRefEditHistory() {
    if (m_database)
        m_database->removeReactor(&m_reactor);
}

CFxRefEditSettings* CFxRefEditHistory::TopSettings() {
    return IsEmpty() ? nullptr : dynamic_cast<CFxRefEditSettings*>(&Top());
}
