#pragma once
// The marker that shows a recalled point in the drawing while the user browses earlier answers.

#include "CFxTracker.h"
#include "OdGePoint3d.h"

class CFxLastPointTracker : public CFxTracker {
public:
    CFxLastPointTracker() : CFxTracker("CFxLastPointTracker") {}
    // A point shows the marker there; null hides it.
    void SetVertexPoint(const OdGePoint3d* point) {
        m_visible = point != nullptr;
        if (point)
            m_point = *point;
    }
    bool IsVisible() const { return m_visible; }
    const OdGePoint3d& GetVertexPoint() const { return m_point; }

private:
    OdGePoint3d m_point;
    bool m_visible = false;
};
