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
