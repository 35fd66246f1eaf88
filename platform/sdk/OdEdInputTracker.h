#pragma once
// Trackers a command hands to an input request so that the views can show what the answer would
// do while the user moves the cursor. A point tracker hears each cursor position.

#include "OdRxObject.h"

class OdGePoint3d;

class OdEdInputTracker : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdEdInputTracker);
};

class OdEdPointTracker : public OdEdInputTracker {
    ODRX_DECLARE_MEMBERS(OdEdPointTracker);

public:
    virtual void setValue(const OdGePoint3d& value) = 0;
};

typedef OdSmartPtr<OdEdInputTracker> OdEdInputTrackerPtr;
typedef OdSmartPtr<OdEdPointTracker> OdEdPointTrackerPtr;
