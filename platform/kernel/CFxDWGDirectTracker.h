#pragma once
// A tracker of a drawing command, drawn through a drawable while a request waits: the request
// wraps it and hands it every cursor point (SetPoint); the views draw its drawable. The base
// draws nothing, belongs to no document and has no working plane of its own.

#include "OdEdInputTracker.h"
#include "OdGiDrawable.h"
#include "OdRxObjectImpl.h"

class CFxDocument;
class CFxTrackerContext;
class OdGePlane;
class OdGePoint3d;

class CFxDWGDirectTracker : public OdStaticRxObject<OdEdInputTracker> {
public:
    int addDrawables(OdGsView* /*view*/) override { return 0; }
    void removeDrawables(OdGsView* /*view*/) override {}
    // False draws it only in the view the cursor is in.
    virtual bool IsDrawInAllViewports() const { return false; }
    virtual const OdGiDrawable* drawable() const { return &m_drawable; }
    virtual void SetPoint(const OdGePoint3d& point) = 0;
    // Whether it should be drawn in the context's view: a tracker of a document draws only in that
    // document's views.
    virtual bool IsSuitableForContext(const CFxTrackerContext* context) const;
    virtual CFxDocument* GetFxDocument() const { return nullptr; }
    // The plane the tracker works in, or null for the request's own.
    virtual const OdGePlane* GetWorkingPlane() const { return nullptr; }

private:
    OdStaticRxObject<OdGiDrawableImpl<OdGiDrawable>> m_drawable;
};
