#pragma once
// An elliptical arc: centre, the major axis as a vector from the centre (its length is the major
// radius), the normal of its plane, the ratio of minor to major radius, and the start and end
// parameters (radians; 0 to 2 pi is the whole ellipse). The minor axis is normal x major axis.

#include "OdDbCurve.h"

class OdGeEllipArc3d;

#define ODDB_ELLIPSE_FIELDS(X)                                                                               \
    X(OdGePoint3d, center, setCenter, 10, (OdGePoint3d(0.0, 0.0, 0.0)))                                      \
    X(OdGeVector3d, majorAxis, setMajorAxis, 11, (OdGeVector3d(1.0, 0.0, 0.0)))                              \
    X(OdGeVector3d, normal, setNormal, 210, (OdGeVector3d(0.0, 0.0, 1.0)))                                   \
    X(double, radiusRatio, setRadiusRatio, 40, 1.0)                                                          \
    X(double, startParam, setStartParam, 41, 0.0)                                                            \
    X(double, endParam, setEndParam, 42, 6.283185307179586)

class OdDbEllipse : public OdDbCurve {
    ODRX_DECLARE_MEMBERS(OdDbEllipse);
    ODDB_DECLARE_FIELDS(ODDB_ELLIPSE_FIELDS)

    OdString dxfName() const override { return OdString("ELLIPSE"); }

    // The ellipse as geometry, its major axis the longer one (a ratio above 1 swaps the axes, a
    // negative one runs the curve the other way round); false when its values make no ellipse
    // (see shapeFault).
    bool getGeEllipse(OdGeEllipArc3d& ellipse) const;
    // Why the values make no ellipse, in words ("a major axis of zero length"); empty when they
    // make one.
    OdString shapeFault() const;
    bool isClosed() const override;
    OdResult transformBy(const OdGeMatrix3d& xform) override;
    // Grips: the centre and the ends of both axes.
    OdResult getGripPoints(OdGePoint3dArray& gripPoints) const override;
    // The ellipse itself: its snap points lie on it, not on the chords it is drawn with.
    bool getSmoothCurve(OdGeSmoothCurve& curve) const override;

protected:
    OdDbEllipse() = default;
    // Moved by a transform that stretches it (scales its plane unevenly or shears it): the ellipse
    // its image is; eNotApplicable for one that flattens it to a line or is a perspective.
    OdResult stretchBy(const OdGeMatrix3d& xform);
    // Straight pieces along the arc, over the ellipse's own parameter.
    void buildSegments(OdGeCurveSegments& segments) const override;
};

typedef OdSmartPtr<OdDbEllipse> OdDbEllipsePtr;
