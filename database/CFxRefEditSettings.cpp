/*
 * Keeps three id lists in step with the drawing's events: the working set, members erased during
 * the edit and members modified by it. An erased member's id moves to the second list and returns
 * on unerase, so an object that was never a member cannot join that way.
 */
#include "CFxRefEditSettings.h"

#include "OdDbObject.h"

#include <algorithm>

bool CFxRefEditSettings::HasObject(const OdDbObjectId& id) const {
    return std::find(m_objects.begin(), m_objects.end(), id) != m_objects.end();
}

void CFxRefEditSettings::AppendObject(const OdDbObject* object, bool) {
    if (!object || object->objectId().isNull() || HasObject(object->objectId()))
        return;
    m_objects.push_back(object->objectId());
}

void CFxRefEditSettings::RemoveObject(const OdDbObjectId& id) {
    m_objects.erase(std::remove(m_objects.begin(), m_objects.end(), id), m_objects.end());
}

namespace {
bool Contains(const std::vector<OdDbObjectId>& ids, const OdDbObjectId& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void Remove(std::vector<OdDbObjectId>& ids, const OdDbObjectId& id) {
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}
} // namespace

void CFxRefEditSettings::ObjectUnAppended(const OdDbObject* object) {
    if (object)
        RemoveObject(object->objectId());
}

void CFxRefEditSettings::ObjectErased(const OdDbObject* object, bool erased) {
    if (!object)
        return;
    const OdDbObjectId id = object->objectId();
    // With members A, B, C, erasing B leaves A, C and remembers B; unerasing it gives A, C, B,
    // because it rejoins at the end.
    if (erased && HasObject(id)) {
        RemoveObject(id);
        m_erasedMembers.push_back(id);
    } else if (!erased && Contains(m_erasedMembers, id)) {
        Remove(m_erasedMembers, id);
        AppendObject(object, false);
    }
}

void CFxRefEditSettings::ObjectModified(const OdDbObject* object) {
    // An id stays in this list even when its object later leaves the working set.
    if (object && HasObject(object->objectId()) && !Contains(m_modified, object->objectId()))
        m_modified.push_back(object->objectId());
}
