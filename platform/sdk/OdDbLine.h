#pragma once
// A straight line between two points.

#include "OdDbCurve.h"

#define ODDB_LINE_FIELDS(X)                                                                                  \
    X(OdGePoint3d, startPoint, setStartPoint, 10, (OdGePoint3d(0.0, 0.0, 0.0)))                              \
    X(OdGePoint3d, endPoint, setEndPoint, 11, (OdGePoint3d(0.0, 0.0, 0.0)))                                  \
    X(double, thickness, setThickness, 39, 0.0)                                                              \
    X(OdGeVector3d, normal, setNormal, 210, (OdGeVector3d(0.0, 0.0, 1.0)))

class OdDbLine : public OdDbCurve {
    ODRX_DECLARE_MEMBERS(OdDbLine);
    ODDB_DECLARE_FIELDS(ODDB_LINE_FIELDS)

    OdString dxfName() const override { return OdString("LINE"); }

    // Grips: the start, the middle and the end.
    ODDB_DECLARE_EDITING

protected:
    OdDbLine() = default;
    // The parameter of a line is the distance from its start.
    void buildSegments(OdGeCurveSegments& segments) const override;
};

typedef OdSmartPtr<OdDbLine> OdDbLinePtr;
