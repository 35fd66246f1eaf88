#pragma once
// A view of a graphics device: a camera on a drawing, drawn into a rectangle of the device.
// Devices make their own views; protocol extensions attach to this class.

#include "OdGsClientViewInfo.h"
#include "OdRxObject.h"

class OdGsView : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdGsView);

public:
    virtual void clientViewInfo(OdGsClientViewInfo& info) const = 0;
};

typedef OdSmartPtr<OdGsView> OdGsViewPtr;
