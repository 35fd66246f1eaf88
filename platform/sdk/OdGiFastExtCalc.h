#pragma once
// Measures what drawables draw without a view: every primitive they send widens one box.
// Drawables are drawn as in a world draw, nested drawables through their transforms.

#include "OdGeExtents3d.h"
#include "OdRxObject.h"

class OdGiContextForDbDatabase;
class OdGiDrawable;

class OdGiFastExtCalc : public OdRxObject {
public:
    // The drawing context of the drawables to come; the calculator keeps a reference to it.
    void setContext(OdGiContextForDbDatabase* context);
    OdGiContextForDbDatabase* context() const { return m_context.get(); }
    // Adds what the drawable draws to the box.
    void draw(const OdGiDrawable* drawable);
    // The box of everything drawn since the last reset (invalid when nothing was drawn).
    void getExtents(OdGeExtents3d& extents) const { extents = m_extents; }
    void resetExtents() { m_extents = OdGeExtents3d(); }

private:
    OdSmartPtr<OdGiContextForDbDatabase> m_context;
    OdGeExtents3d m_extents;
};

typedef OdSmartPtr<OdGiFastExtCalc> OdGiFastExtCalcPtr;
