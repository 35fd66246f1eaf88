#pragma once
// Names a part of an entity: the chain of ids from the outermost block reference to the entity,
// and which piece of the entity (for a polyline, edge n is its n-th segment, counted from 1).

#include "OdDbObjectId.h"
#include "OdGeMatrix3d.h"

typedef OdInt64 OdGsMarker;

namespace OdDb {
enum SubentType {
    kNullSubentType = 0,
    kFaceSubentType = 1,
    kEdgeSubentType = 2,
    kVertexSubentType = 3,
};
} // namespace OdDb

class OdDbSubentId {
public:
    OdDbSubentId() = default;
    OdDbSubentId(OdDb::SubentType type, OdGsMarker index) : m_type(type), m_index(index) {}

    OdDb::SubentType type() const { return m_type; }
    void setType(OdDb::SubentType type) { m_type = type; }
    OdGsMarker index() const { return m_index; }
    void setIndex(OdGsMarker index) { m_index = index; }
    bool operator==(const OdDbSubentId& o) const { return m_type == o.m_type && m_index == o.m_index; }
    bool operator!=(const OdDbSubentId& o) const { return !(*this == o); }

private:
    OdDb::SubentType m_type = OdDb::kNullSubentType;
    OdGsMarker m_index = 0;
};

class OdDbFullSubentPath {
public:
    OdDbFullSubentPath() = default;
    OdDbFullSubentPath(const OdDbObjectId& id, OdDb::SubentType type, OdGsMarker index)
        : m_subentId(type, index) {
        m_ids.append(id);
    }
    OdDbFullSubentPath(const OdDbObjectIdArray& ids, const OdDbSubentId& subentId)
        : m_ids(ids), m_subentId(subentId) {}

    const OdDbObjectIdArray& objectIds() const { return m_ids; }
    OdDbObjectIdArray& objectIds() { return m_ids; }
    const OdDbSubentId& subentId() const { return m_subentId; }
    OdDbSubentId& subentId() { return m_subentId; }
    bool isEmpty() const { return m_ids.isEmpty(); }
    bool operator==(const OdDbFullSubentPath& o) const {
        if (m_subentId != o.m_subentId || m_ids.size() != o.m_ids.size())
            return false;
        for (unsigned i = 0; i < m_ids.size(); ++i)
            if (m_ids[i] != o.m_ids[i])
                return false;
        return true;
    }
    bool operator!=(const OdDbFullSubentPath& o) const { return !(*this == o); }

    // The product of the block transforms of the block references on the path (all ids but the
    // last), which takes the last entity to world coordinates.
    OdGeMatrix3d blockTransform() const;

private:
    OdDbObjectIdArray m_ids;
    OdDbSubentId m_subentId;
};
