#pragma once
// The tracker of the intersection snaps that reach beyond the ends of two curves. In its first
// phase it remembers the only curve under the cursor and marks the nearest point on it; once the
// point modifier has fixed that curve (second phase), it intersects it with the curve under the
// cursor, both extended, and offers the intersection nearest the cursor on screen as the snap
// point. Mode 6 intersects in space, mode 12 as the view shows the curves.

#include "CFxTracker.h"

#include "OdDbEntity.h"
#include "OdDbSubentId.h"
#include "OdGePoint3d.h"

class CFxInputPointManagerImpl;
class CFxView;

class CFxUserIOExtendedIntersectionTracker : public CFxTracker {
public:
    // lineTracker is the request's own tracker, not owned, may be null; every call reaches it
    // first.
    CFxUserIOExtendedIntersectionTracker(CFxTracker* lineTracker, int snapMode);

    void Update(CFxTrackerContext* context, CFxHitTestInfo* event) override;
    void DrawTracker(CFxTrackerContext* context, const CFxHitTestInfo* event) const override;
    void DrawDDTracker(CFxTrackerContext* context, const CFxHitTestInfo* event) const override;

    // The work of Update for a view and the manager's primary point in it; also used for an
    // answer that was typed rather than picked.
    void UpdateInView(CFxInputPointManagerImpl& manager, const CFxView& view);

    void SetSecondPhase(bool second) { m_secondPhase = second; }
    bool IsSecondPhase() const { return m_secondPhase; }
    bool IsPointFound() const { return m_pointFound; }
    const OdGePoint3d& GetResultPoint() const { return m_resultPoint; }
    const OdDbFullSubentPath& GetFirstCurve() const { return m_firstCurve; }
    int GetSnapMode() const { return m_snapMode; }

    // The path of the only curve among the entities under the cursor in the view; empty when
    // there is none or more than one.
    static OdDbFullSubentPath FirstCurveUnderCursor(const CFxInputPointManagerImpl& manager,
                                                    const CFxView& view);
    // The entity a path names, in world coordinates: a nested one as a transformed copy, a
    // sub-entity as its own entity. Null when it cannot be opened.
    static OdDbEntityPtr OpenPathAsEntity(const OdDbFullSubentPath& path);
    // Where two curves meet when both are extended: in space (mode 6) or projected along the
    // view direction onto the plane through the origin (mode 12). False when they do not meet.
    static bool IntersectExtended(const OdDbFullSubentPath& first, const OdDbFullSubentPath& second,
                                  int snapMode, const OdGeVector3d& viewDirection, OdGePoint3dArray& points);

private:
    void UpdateSecondPhase(CFxInputPointManagerImpl& manager, const CFxView& view);

    int m_snapMode;
    CFxTracker* m_lineTracker;
    OdDbFullSubentPath m_firstCurve;
    bool m_secondPhase = false;
    bool m_pointFound = false;
    OdGePoint3d m_resultPoint;
};
