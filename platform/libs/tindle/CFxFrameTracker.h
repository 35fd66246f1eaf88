#pragma once
// The frame of an area request, from its vertices to the cursor: frame mode 0 is the rectangle
// from the first corner to the cursor, 1 the closed polygon of the vertices and the cursor, 2 the
// open line through them (a fence). The colour mode tells how it looks: 1 window (solid), 2
// crossing (dashed), -1 dashed, -2 solid, 0 by direction (a window to the right of the first
// corner, a crossing to its left).

#include "CFxTracker.h"

#include "OdArray.h"
#include "OdGePoint3d.h"

#include <vector>

class CFxFrameTracker : public CFxTracker {
public:
    enum FrameMode { kRectangle = 0, kPolygon = 1, kFence = 2 };

    // The vertices are copied; a request makes a new tracker when they change.
    CFxFrameTracker(int frameMode, int colourMode, const OdArray<OdGePoint3d>& vertices);
    // A rectangle from the first corner, coloured by direction.
    explicit CFxFrameTracker(const OdGePoint3d& firstCorner);

    void DrawTracker(CFxTrackerContext* context, const CFxHitTestInfo* event) const override;

    // The outline drawn for the context: world points joined in order, closed for the rectangle
    // and the polygon. Empty without a view or vertices.
    std::vector<OdGePoint3d> GetOutline(const CFxTrackerContext* context) const;
    bool IsClosed() const { return m_frameMode != kFence; }
    bool IsDashed(const CFxTrackerContext* context) const;

private:
    int m_frameMode;
    int m_colourMode;
    std::vector<OdGePoint3d> m_vertices;
};
