#pragma once
// A tracker that a command hands to a user-input request: it adds its transient drawables to the
// views while the request waits and takes them away afterwards, so that the views show what the
// answer would do. A point tracker also hears of each cursor point.

#include "OdGePoint3d.h"
#include "OdRxObject.h"

class OdGsView;

class OdEdInputTracker : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdEdInputTracker);

public:
    // Answers how many drawables were added.
    virtual int addDrawables(OdGsView* view) = 0;
    virtual void removeDrawables(OdGsView* view) = 0;
};

class OdEdPointTracker : public OdEdInputTracker {
    ODRX_DECLARE_MEMBERS(OdEdPointTracker);

public:
    virtual void setValue(const OdGePoint3d& value) = 0;
};

typedef OdSmartPtr<OdEdInputTracker> OdEdInputTrackerPtr;
typedef OdSmartPtr<OdEdPointTracker> OdEdPointTrackerPtr;
