/*
 * Chooses a pick's point from the input point manager, preferring object snap over the rubber
 * line.
 */
#include "CFxCursor.h"

#include "CFxInputPointManager.h"

OdGePoint3d CFxCursor::GetFinalPoint(const CFxInputPointManager* manager) {
    if (!manager)
        return OdGePoint3d::kOrigin;
    OdGePoint3d snapped;
    if (manager->GetOsnapPoint(snapped))
        return snapped;
    return manager->GetRubberLinePoint();
}
