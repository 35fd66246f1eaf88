#pragma once
// A ray: a straight line from its base point along its unit direction without end.
// It has no bounded extents; its curve runs over the distance from the base point.

#include "OdDbCurve.h"

#define ODDB_RAY_FIELDS(X)                                                                                   \
    X(OdGePoint3d, basePoint, setBasePoint, 10, (OdGePoint3d(0.0, 0.0, 0.0)))                                \
    X(OdGeVector3d, unitDir, setUnitDir, 11, (OdGeVector3d(1.0, 0.0, 0.0)))

class OdDbRay : public OdDbCurve {
    ODRX_DECLARE_MEMBERS(OdDbRay);
    ODDB_DECLARE_FIELDS(ODDB_RAY_FIELDS)

    OdString dxfName() const override { return OdString("RAY"); }
    // An unbounded line has no box.
    OdResult getGeomExtents(OdGeExtents3d& extents) const override;
    OdResult transformBy(const OdGeMatrix3d& xform) override;

protected:
    OdDbRay() = default;
    // The piece from the base point one unit along the direction, open beyond its far end.
    void buildSegments(OdGeCurveSegments& segments) const override;
};

typedef OdSmartPtr<OdDbRay> OdDbRayPtr;
