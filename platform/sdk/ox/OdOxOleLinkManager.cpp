/*
 * Keeps one map entry per drawing database with the plain pointers to its automation database
 * object and its document object. Each setter writes its half of the entry and then calls Forget,
 * which drops the entry once both halves are null; the getters only look up.
 */
#include "OdOxOleLinkManager.h"

void OdOxOleLinkManager::SetLinkedObject(OdDbDatabase* database, IUnknown* object) {
    if (!database)
        return;
    m_links[database].object = object;
    // The subscript above makes an entry even when null is linked to a database that had none;
    // this call removes it again.
    Forget(database);
}

IUnknown* OdOxOleLinkManager::GetLinkedObject(OdDbDatabase* database) const {
    const auto found = m_links.find(database);
    return found == m_links.end() ? nullptr : found->second.object;
}

void OdOxOleLinkManager::SetDocumentObject(OdDbDatabase* database, IDispatch* document) {
    if (!database)
        return;
    m_links[database].document = document;
    Forget(database);
}

IDispatch* OdOxOleLinkManager::GetDocumentObject(OdDbDatabase* database) const {
    const auto found = m_links.find(database);
    return found == m_links.end() ? nullptr : found->second.document;
}

// A database with no links left has no entry, so a later database at the same address starts
// without links.
void OdOxOleLinkManager::Forget(OdDbDatabase* database) {
    const auto found = m_links.find(database);
    if (found != m_links.end() && !found->second.object && !found->second.document)
        m_links.erase(found);
}

OdOxOleLinkManager* OdOxGetOleLinkManager() {
    static OdOxOleLinkManager manager;
    return &manager;
}
