#pragma once
// A full circle: centre (world coordinates), radius and the normal of its plane.

#include "OdDbCurve.h"

class OdDbCircle : public OdDbCurve {
    ODRX_DECLARE_MEMBERS(OdDbCircle);

public:
    OdGePoint3d center() const;
    void setCenter(const OdGePoint3d& center);
    double radius() const;
    void setRadius(double radius);
    OdGeVector3d normal() const;
    void setNormal(const OdGeVector3d& normal);
    double thickness() const;
    void setThickness(double thickness);

    OdString dxfName() const override { return OdString("CIRCLE"); }
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

    bool isClosed() const override { return true; }
    bool isPeriodic() const override { return true; }
    OdResult transformBy(const OdGeMatrix3d& xform) override;
    // Grips: the centre, then the quadrant points.
    OdResult getGripPoints(OdGePoint3dArray& gripPoints) const override;
    OdResult moveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;

protected:
    OdDbCircle() = default;
    void buildSegments(OdGeCurveSegments& segments) const override;

private:
    OdGePoint3d m_center;
    double m_radius = 0.0;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    double m_thickness = 0.0;
};

typedef OdSmartPtr<OdDbCircle> OdDbCirclePtr;
