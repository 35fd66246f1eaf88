#pragma once
// Copies entities from one drawing into another together with what they refer to: the layers,
// line types, text and dimension styles, registered applications and blocks (with their
// entities) they name. Records the target already has under the same name are used as they
// are; the rest are copied once. References to other objects are dropped.

#include "OdDbEntity.h"

#include <map>

class OdDbDeepCloner {
public:
    OdDbDeepCloner(OdDbDatabase* source, OdDbDatabase* target) : m_source(source), m_target(target) {}

    // The target's object for a source object; null when it is not of a kind that is copied.
    OdDbObjectId mapped(const OdDbObjectId& sourceId);
    // A copy of the entity (and of its vertices) appended to the target block.
    OdDbObjectId cloneEntity(const OdDbEntity* entity, const OdDbObjectId& targetBlockId);

private:
    OdDbObjectPtr copyOf(const OdDbObject* source);
    OdDbObjectId copyRecord(const OdDbObject* record);

    OdDbDatabase* m_source;
    OdDbDatabase* m_target;
    std::map<OdDbStub*, OdDbObjectId> m_map;
};
