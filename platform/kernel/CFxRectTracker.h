#pragma once
// The rubber rectangle of a corner request: drawn square to the window from the corner it is
// anchored at to the cursor.

#include "CFxTracker.h"

#include "OdGePoint3d.h"

class CFxRectTracker : public CFxTracker {
public:
    explicit CFxRectTracker(const OdGePoint3d& anchor) : CFxTracker("CFxRectTracker"), m_anchor(anchor) {}

    void DrawTracker(CFxTrackerContext* context, const CFxHitTestInfo* event) const override;
    const OdGePoint3d& GetAnchor() const { return m_anchor; }

private:
    OdGePoint3d m_anchor;
};
