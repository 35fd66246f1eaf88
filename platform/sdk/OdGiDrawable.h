#pragma once
// Something that can draw itself: database objects, and the transient graphics of trackers.
// worldDraw sends the geometry that is the same in every view; a drawable that needs the view
// (its answer false) is asked again through viewportDraw.

#include "OdRxObject.h"

class OdDbStub;
class OdGiDrawableTraits;
class OdGiViewportDraw;
class OdGiWorldDraw;

class OdGiDrawable : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdGiDrawable);

public:
    enum SetAttributesFlags {
        kDrawableNone = 0,
        kDrawableIsAnEntity = 1,
        kDrawableUsesNesting = 2,
        kDrawableIsCompoundObject = 4,
        kDrawableIsInvisible = 8, // hidden: shows nothing and cannot be picked
    };

    // Sets the drawable's traits (colour, layer ...) and answers its SetAttributesFlags.
    virtual OdUInt32 setAttributes(OdGiDrawableTraits* traits) const = 0;
    // True when the drawable is fully drawn; false asks for viewportDraw.
    virtual bool worldDraw(OdGiWorldDraw* worldDraw) const = 0;
    virtual void viewportDraw(OdGiViewportDraw* viewportDraw) const = 0;
    // Persistent drawables live in a database and have an id.
    virtual bool isPersistent() const = 0;
    virtual OdDbStub* id() const = 0;
};

typedef OdSmartPtr<OdGiDrawable> OdGiDrawablePtr;

// Default answers for transient drawables, which override what they draw.
template <class T = OdGiDrawable> class OdGiDrawableImpl : public T {
public:
    OdUInt32 setAttributes(OdGiDrawableTraits*) const override { return OdGiDrawable::kDrawableNone; }
    bool worldDraw(OdGiWorldDraw*) const override { return true; }
    void viewportDraw(OdGiViewportDraw*) const override {}
    bool isPersistent() const override { return false; }
    OdDbStub* id() const override { return nullptr; }
};
