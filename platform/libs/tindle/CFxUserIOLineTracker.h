#pragma once
// The tracker of a point request with a base point: the drag tracker's drawing plus a rubber
// band from the base point to the cursor.

#include "CFxUserIOTracker.h"

class CFxUserIOLineTracker : public CFxUserIOTracker {
public:
    // dashed draws the band dashed; toFinalPoint ends it at the final point (object snap
    // applied) instead of the rubber-line point.
    CFxUserIOLineTracker(CFxDWGDirectTracker* dragTracker, const OdGePoint3d& basePoint, bool dashed,
                         bool toFinalPoint);

    void DrawTracker(CFxTrackerContext* context, const CFxHitTestInfo* event) const override;

    const OdGePoint3d& GetBasePoint() const { return m_basePoint; }
    // Where the band ends for the context's input point manager.
    OdGePoint3d GetLineEnd(const CFxTrackerContext* context) const;
    bool IsDashed() const { return m_dashed; }

private:
    OdGePoint3d m_basePoint;
    bool m_dashed;
    bool m_toFinalPoint;
};
