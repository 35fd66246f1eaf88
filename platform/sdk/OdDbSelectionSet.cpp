/*
 * Keeps a list of object ids without repeats, in order of arrival; append asks isMember first and
 * passes over an id it can't take without raising an error.
 */
#include "OdDbSelectionSet.h"

#include "OdRxObjectImpl.h"

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdDbSelectionSet, OdRxObject)

OdDbSelectionSetPtr OdDbSelectionSet::createObject(OdDbDatabase* db) {
    OdDbSelectionSetPtr set = OdRxObjectImpl<OdDbSelectionSet>::createObject();
    set->m_db = db;
    return set;
}

void OdDbSelectionSet::append(const OdDbObjectId& id) {
    // A set made with a null database takes ids of any drawing.
    if (id.isNull() || (m_db && id.database() != m_db) || isMember(id))
        return;
    m_ids.append(id);
}

void OdDbSelectionSet::remove(const OdDbObjectId& id) {
    m_ids.remove(id);
}

bool OdDbSelectionSet::isMember(const OdDbObjectId& id) const {
    return m_ids.contains(id);
}
