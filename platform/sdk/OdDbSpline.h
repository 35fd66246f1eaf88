#pragma once
// A NURBS curve: degree, knots, control points and, for a rational spline, one weight per
// control point; the fit points it was made through are kept for files. The normal is that of
// its plane when it has one.

#include "OdDbCurve.h"
#include "OdGeNurbCurve3d.h"

#include <vector>

class OdDbSpline : public OdDbCurve {
    ODRX_DECLARE_MEMBERS(OdDbSpline);

public:
    // Spline flags of drawing files.
    enum Flags { kClosed = 1, kPeriodic = 2, kRational = 4, kPlanar = 8, kLinear = 16 };

    // Sets the curve's data; weights empty for a non-rational spline. Data that does not make a
    // curve (see isValid) is kept as given: it draws nothing and has no extents.
    void setNurbsData(int degree, const std::vector<OdGePoint3d>& controlPoints,
                      const std::vector<double>& knots, const std::vector<double>& weights = {},
                      bool periodic = false);
    int degree() const;
    bool isRational() const;
    std::vector<OdGePoint3d> controlPoints() const;
    std::vector<double> knots() const;
    std::vector<double> weights() const;
    // Moves one control point (an index past the end raises eInvalidIndex). The curve then no
    // longer runs through its fit points, so they are dropped.
    void setControlPointAt(int index, const OdGePoint3d& point);
    std::vector<OdGePoint3d> fitPoints() const;
    void setFitPoints(const std::vector<OdGePoint3d>& points);
    // The directions the curve through the fit points leaves its first and ends at its last fit
    // point; the zero vector where the fit data gives none.
    OdGeVector3d startFitTangent() const;
    OdGeVector3d endFitTangent() const;
    void setFitTangents(const OdGeVector3d& start, const OdGeVector3d& end);
    OdGeVector3d normal() const;
    void setNormal(const OdGeVector3d& normal);

    // The curve's data as geometry.
    OdGeNurbCurve3d getNurbCurve() const;
    // Whether the data makes a curve (OdGeNurbCurve3d::isValid).
    bool isValid() const;
    // The point at a parameter, clamped to the range; the origin for data that makes no curve.
    OdGePoint3d evaluate(double param) const;
    // The parameter range: knots[degree] to knots[count of control points]; 0 to 0 without a curve.
    double startParameter() const;
    double endParameter() const;

    bool isClosed() const override;
    OdString dxfName() const override { return OdString("SPLINE"); }
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    OdResult transformBy(const OdGeMatrix3d& xform) override;
    // Grips: the control points, or the fit points of a spline given by them alone.
    OdResult getGripPoints(OdGePoint3dArray& gripPoints) const override;
    // Drawn through the points of samplePoints, as one polyline.
    bool worldDraw(OdGiWorldDraw* wd) const override;
    // The box of what it draws; for a spline too costly to measure on the curve
    // (OdGeSamplingBudget::measuresOnCurve), the box of its control points, which holds it.
    OdResult getGeomExtents(OdGeExtents3d& extents) const override;
    // Points along the curve and their parameters, as many as drawing it costs within
    // OdGeSamplingBudget: fewer per span for a long spline. True when the points are a simpler
    // form than the curve: its control polygon (a curve too costly to evaluate) or straight
    // pieces through its fit points.
    bool samplePoints(std::vector<OdGePoint3d>& points, std::vector<double>& params) const;
    // The curve itself over the parameters of samplePoints, also one given by fit points alone;
    // false for a spline drawn in a simpler form than itself, or one that makes no curve.
    bool getSmoothCurve(OdGeSmoothCurve& curve) const override;

protected:
    OdDbSpline() = default;
    // Straight pieces through points of the curve, over the spline's own parameter; a spline
    // given by fit points alone runs through them.
    void buildSegments(OdGeCurveSegments& segments) const override;

private:
    // The fit points, straight between them, thinned to the budget of points.
    void thinFitPoints(std::vector<OdGePoint3d>& points, std::vector<double>& params) const;

    OdInt16 m_flags = 0;
    OdInt16 m_degree = 3;
    std::vector<double> m_knots;
    std::vector<double> m_weights;
    std::vector<OdGePoint3d> m_controlPoints;
    std::vector<OdGePoint3d> m_fitPoints;
    OdGeVector3d m_startTangent, m_endTangent;
    // The knot, control point and fit tolerances a file gave (groups 42 to 44), written back.
    double m_tolerances[3] = {0.0, 0.0, 0.0};
    bool m_hasTolerance[3] = {false, false, false};
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
};

typedef OdSmartPtr<OdDbSpline> OdDbSplinePtr;
