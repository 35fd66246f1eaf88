#pragma once
// The smooth curve through fit points, as drawing files define a spline by its fit data: a
// cubic spline over the chord lengths between the points, C2 at every inner point, leaving its
// ends along the given tangents or, where a tangent is the zero vector, free (no bend at the end).

#include "OdGeNurbCurve3d.h"
#include "OdGePoint3d.h"

#include <vector>

// Points along the curve, `perSpan` to each span between two fit points, the fit points among
// them. Repeated fit points count once; fewer than two distinct points give those points.
std::vector<OdGePoint3d> odGeFitCurvePoints(const std::vector<OdGePoint3d>& fitPoints,
                                            const OdGeVector3d& startTangent, const OdGeVector3d& endTangent,
                                            int perSpan = 16);

// The same curve as one cubic Bezier piece a span: points 3i to 3i + 3 are the control points of
// the span from the i-th distinct fit point to the next. Fewer than two distinct points give none.
std::vector<OdGePoint3d> odGeFitCurveBezier(const std::vector<OdGePoint3d>& fitPoints,
                                            const OdGeVector3d& startTangent, const OdGeVector3d& endTangent);

// The same curve as a cubic NURBS curve whose spans run `perSpan` units of its parameter each, so
// that the points odGeFitCurvePoints gives for `perSpan` lie at the parameters 0, 1, 2 ... An
// invalid curve where fewer than two distinct points give no curve.
OdGeNurbCurve3d odGeFitCurveNurbs(const std::vector<OdGePoint3d>& fitPoints, const OdGeVector3d& startTangent,
                                  const OdGeVector3d& endTangent, int perSpan);
