#pragma once
// The protocol extension through which callers treat views, viewport entities and viewport and
// view records alike: what they show, in eye coordinates, and how to zoom them.

#include "OdGeExtents3d.h"
#include "OdGeMatrix3d.h"
#include "OdRxObject.h"

class OdAbstractViewPE : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdAbstractViewPE);

public:
    // The box of what the view shows, in its eye coordinates; false when it shows nothing.
    virtual bool viewExtents(const OdRxObject* view, OdGeExtents3d& extents) const = 0;
    // From the view's eye coordinates (origin at the target, z towards the viewer) to world.
    virtual OdGeMatrix3d eyeToWorld(const OdRxObject* view) const = 0;
    // Centres the view on the box (eye coordinates; null: the view's own extents) and sizes it
    // to the box times the margin factor. False when there is nothing to zoom to.
    virtual bool zoomExtents(OdRxObject* view, const OdGeExtents3d* extents, double marginFactor) const = 0;
    // The render mode of the view (the SDK's render-mode values: -1 bounding box, 0 2D optimized,
    // 1 wireframe, ... 6 Gouraud shaded with wireframe). Views that keep no mode ignore it.
    virtual void setRenderMode(OdRxObject* /*view*/, int /*mode*/) const {}
    virtual int renderMode(const OdRxObject* /*view*/) const { return 0; }
    // The UCS the view keeps with it: its origin and axes, true; false (nothing written) for a
    // view without one.
    virtual bool getUcs(const OdRxObject* /*view*/, OdGePoint3d& /*origin*/, OdGeVector3d& /*xAxis*/,
                        OdGeVector3d& /*yAxis*/) const {
        return false;
    }
};

typedef OdSmartPtr<OdAbstractViewPE> OdAbstractViewPEPtr;
