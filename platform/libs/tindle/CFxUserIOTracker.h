#pragma once
// The tracker of a point request: hands each cursor point to the command's drag tracker and has
// the drag tracker's drawable drawn. Without a drag tracker it draws nothing.

#include "CFxTracker.h"

#include "OdGePoint3d.h"

class CFxDWGDirectTracker;

class CFxUserIOTracker : public CFxTracker {
public:
    // The icons of DrawTrackIcon.
    enum TrackIcon {
        kSquareIcon = 0,
        kTriangleIcon = 1,
        kCircleIcon = 2,
        kCircleCrossIcon = 3,
        kDiamondIcon = 4,
        kCrossIcon = 5,
        kInsertionIcon = 6,
        kBoxedCrossIcon = 7,
        kPerpendicularIcon = 8,
        kTangentIcon = 9,
        kHourglassIcon = 10,
    };

    // The drag tracker is the command's and may be null.
    explicit CFxUserIOTracker(CFxDWGDirectTracker* dragTracker, const CFxString& name = "CFxUserIOTracker");

    void Update(CFxTrackerContext* context, CFxHitTestInfo* event) override;
    void DrawTracker(CFxTrackerContext* context, const CFxHitTestInfo* event) const override;

    CFxDWGDirectTracker* GetDragTracker() const { return m_dragTracker; }

    // Draws a snap marker of the icon's shape at a world point, size pixels across. An unknown
    // icon draws a square.
    static void DrawTrackIcon(CFxTrackerContext* context, const OdGePoint3d& point, int icon, int size);

private:
    CFxDWGDirectTracker* m_dragTracker;
};
