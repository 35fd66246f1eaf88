#pragma once
// The graphics system's node of one drawable: what the views keep about it between paints. The
// node remembers the box of the drawable's graphics, so that a caller who needs the box can take
// it from there instead of measuring again. A change to the drawable leaves the box stale.

#include "OdGeExtents3d.h"
#include "OdRxObject.h"

class OdGsCache : public OdRxObject {
public:
    // Whether the node keeps a box at all.
    virtual bool hasExtents() const { return m_state != kNone; }
    // Whether the drawable drew nothing when the box was taken.
    virtual bool isExtentsEmpty() const { return m_state == kEmpty; }
    // Whether the box was taken after the drawable's last change.
    virtual bool isExtentsUpToDate() const { return m_upToDate; }
    // The kept box (the empty box when none is kept).
    virtual bool extents(OdGeExtents3d& extents) const {
        extents = m_extents;
        return m_state == kBox;
    }

    // The views record what they measured; an invalid box counts as empty.
    void setExtents(const OdGeExtents3d& extents) {
        m_extents = extents;
        m_state = extents.isValidExtents() ? kBox : kEmpty;
        m_upToDate = true;
    }
    // The drawable changed: the box no longer describes it.
    virtual void invalidate() { m_upToDate = false; }

private:
    enum State { kNone, kEmpty, kBox };
    OdGeExtents3d m_extents;
    State m_state = kNone;
    bool m_upToDate = false;
};

typedef OdSmartPtr<OdGsCache> OdGsCachePtr;
