#pragma once
// A point entity: a position with a thickness, a plane and the angle of its x axis.

#include "OdDbEntity.h"

#define ODDB_POINT_FIELDS(X)                                                                                 \
    X(OdGePoint3d, position, setPosition, 10, (OdGePoint3d(0.0, 0.0, 0.0)))                                  \
    X(double, thickness, setThickness, 39, 0.0)                                                              \
    X(OdGeVector3d, normal, setNormal, 210, (OdGeVector3d(0.0, 0.0, 1.0)))                                   \
    X(double, ecsRotation, setEcsRotation, 50, 0.0)

class OdDbPoint : public OdDbEntity {
    ODRX_DECLARE_MEMBERS(OdDbPoint);
    ODDB_DECLARE_FIELDS(ODDB_POINT_FIELDS)

    OdString dxfName() const override { return OdString("POINT"); }
    // The mark the drawing's point style gives it.
    bool worldDraw(OdGiWorldDraw* wd) const override;
    // Its position.
    void getNodePoints(OdGePoint3dArray& points) const override;

protected:
    OdDbPoint() = default;
};

typedef OdSmartPtr<OdDbPoint> OdDbPointPtr;
