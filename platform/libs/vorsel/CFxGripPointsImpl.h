#pragma once
// The grips of the selected objects: the grip points of each entity, kept in the order the
// entities were selected. The input point manager draws them as squares and tracks the hot grip.

#include "OdDbObjectId.h"
#include "OdGePoint3d.h"

#include <vector>

class CFxGripPointsImpl {
public:
    struct Grip {
        OdDbObjectId id;
        OdGePoint3d point;
    };

    // The grips of these entities in place of the ones held; stale and erased ids have none.
    void UpdateAll(const std::vector<OdDbObjectId>& ids);
    // Adds the grips of one more entity (none when it is held already, stale or erased).
    void Add(const OdDbObjectId& id);
    // Drops the grips of one entity.
    void Remove(const OdDbObjectId& id);
    void Clear() { m_grips.clear(); }
    const std::vector<Grip>& GetGrips() const { return m_grips; }
    // The entities that have grips, each once, in the order they were added.
    std::vector<OdDbObjectId> GetIds() const {
        std::vector<OdDbObjectId> ids;
        for (const Grip& grip : m_grips)
            if (ids.empty() || !(ids.back() == grip.id))
                ids.push_back(grip.id);
        return ids;
    }

private:
    std::vector<Grip> m_grips;
};
