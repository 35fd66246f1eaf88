#pragma once
// A viewport of a paper layout: a window on paper through which model space is seen, with the
// view it shows.

#include "OdDbEntity.h"

#define ODDB_VIEWPORT_FIELDS(X)                                                                              \
    X(OdGePoint3d, centerPoint, setCenterPoint, 10, (OdGePoint3d(0.0, 0.0, 0.0)))                            \
    X(double, width, setWidth, 40, 0.0)                                                                      \
    X(double, height, setHeight, 41, 0.0)                                                                    \
    X(OdInt16, stackOrder, setStackOrder, 68, 1)                                                             \
    X(OdInt16, number, setNumber, 69, 0)                                                                     \
    X(OdGePoint2d, viewCenter, setViewCenter, 12, (OdGePoint2d(0.0, 0.0)))                                   \
    X(OdGeVector3d, viewDirection, setViewDirection, 16, (OdGeVector3d(0.0, 0.0, 1.0)))                      \
    X(OdGePoint3d, viewTarget, setViewTarget, 17, (OdGePoint3d(0.0, 0.0, 0.0)))                              \
    X(double, viewHeight, setViewHeight, 45, 1.0)                                                            \
    X(double, twistAngle, setTwistAngle, 51, 0.0)                                                            \
    X(OdInt8, renderMode, setRenderMode, 281, 0)

class OdDbViewport : public OdDbEntity {
    ODRX_DECLARE_MEMBERS(OdDbViewport);
    ODDB_DECLARE_FIELDS(ODDB_VIEWPORT_FIELDS)

    // A viewport is on while its stack order is positive.
    bool isOn() const { return stackOrder() > 0; }

    OdString dxfName() const override { return OdString("VIEWPORT"); }

    // The viewport's border on paper.
    bool worldDraw(OdGiWorldDraw* worldDraw) const override;
    void getCurveSegments(OdGeCurveSegments& segments, OdGsMarker gsMarker = 0) const override;
    OdResult transformBy(const OdGeMatrix3d& xform) override;
    // Grips: the centre, then the corners.
    OdResult getGripPoints(OdGePoint3dArray& gripPoints) const override;
    OdResult moveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;

protected:
    OdDbViewport() = default;
};

typedef OdSmartPtr<OdDbViewport> OdDbViewportPtr;
