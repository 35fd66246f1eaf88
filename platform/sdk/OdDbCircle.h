#pragma once
// A full circle: centre (world coordinates), radius and the normal of its plane.

#include "OdDbCircularCurve.h"

class OdDbCircle : public OdDbCircularCurve {
    ODRX_DECLARE_MEMBERS(OdDbCircle);

public:
    OdString dxfName() const override { return OdString("CIRCLE"); }
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

    bool isClosed() const override { return true; }
    bool isPeriodic() const override { return true; }
    // Grips: the centre, then the quadrant points.
    ODDB_DECLARE_EDITING

protected:
    OdDbCircle() = default;
    void buildSegments(OdGeCurveSegments& segments) const override;
};

typedef OdSmartPtr<OdDbCircle> OdDbCirclePtr;
