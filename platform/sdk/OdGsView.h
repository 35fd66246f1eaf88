#pragma once
// A view of a graphics device: a camera on a drawing, drawn into a rectangle of the device.
// Devices make their own views; protocol extensions attach to this class.

#include "OdGsClientViewInfo.h"
#include "OdRxObject.h"

class OdGiDrawable;
class OdGsModel;

class OdGsView : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdGsView);

public:
    virtual void clientViewInfo(OdGsClientViewInfo& info) const = 0;
    // Shows a transient drawable (a tracker's) in the view until it is erased; the drawable stays
    // its owner's. False where the view shows none.
    virtual bool add(OdGiDrawable* drawable, OdGsModel* model) {
        (void)drawable, (void)model;
        return false;
    }
    virtual bool erase(OdGiDrawable* drawable) {
        (void)drawable;
        return false;
    }
};

typedef OdSmartPtr<OdGsView> OdGsViewPtr;
