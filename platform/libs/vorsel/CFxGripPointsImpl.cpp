#include "CFxGripPointsImpl.h"

#include "OdDbEntity.h"

#include <algorithm>

void CFxGripPointsImpl::UpdateAll(const std::vector<OdDbObjectId>& ids) {
    m_grips.clear();
    for (const OdDbObjectId& id : ids)
        Add(id);
}

void CFxGripPointsImpl::Add(const OdDbObjectId& id) {
    if (std::any_of(m_grips.begin(), m_grips.end(), [&](const Grip& grip) { return grip.id == id; }))
        return;
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
    OdGePoint3dArray points;
    if (entity.isNull() || entity->getGripPoints(points) != eOk)
        return;
    for (unsigned i = 0; i < points.size(); ++i)
        m_grips.push_back({id, points[i]});
}

void CFxGripPointsImpl::Remove(const OdDbObjectId& id) {
    m_grips.erase(
        std::remove_if(m_grips.begin(), m_grips.end(), [&](const Grip& grip) { return grip.id == id; }),
        m_grips.end());
}
