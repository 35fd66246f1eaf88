#pragma once
// A straight line between two points.

#include "OdDbEntity.h"

#define ODDB_LINE_FIELDS(X)                                                                                  \
    X(OdGePoint3d, startPoint, setStartPoint, 10, (OdGePoint3d(0.0, 0.0, 0.0)))                              \
    X(OdGePoint3d, endPoint, setEndPoint, 11, (OdGePoint3d(0.0, 0.0, 0.0)))                                  \
    X(double, thickness, setThickness, 39, 0.0)                                                              \
    X(OdGeVector3d, normal, setNormal, 210, (OdGeVector3d(0.0, 0.0, 1.0)))

class OdDbLine : public OdDbEntity {
    ODRX_DECLARE_MEMBERS(OdDbLine);
    ODDB_DECLARE_FIELDS(ODDB_LINE_FIELDS)

    OdString dxfName() const override { return OdString("LINE"); }

protected:
    OdDbLine() = default;
};

typedef OdSmartPtr<OdDbLine> OdDbLinePtr;
