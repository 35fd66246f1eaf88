#pragma once
// A NURBS curve in space: degree, knots, control points and, when rational, one weight per
// control point. Spline entities and the curve functions share its evaluation.

#include "OdGePoint3d.h"

#include <vector>

class OdGeNurbCurve3d {
public:
    OdGeNurbCurve3d() = default;
    OdGeNurbCurve3d(int degree, std::vector<double> knots, std::vector<OdGePoint3d> controlPoints,
                    std::vector<double> weights)
        : m_degree(degree), m_knots(std::move(knots)), m_controlPoints(std::move(controlPoints)),
          m_weights(std::move(weights)) {}

    int degree() const { return m_degree; }
    const std::vector<double>& knots() const { return m_knots; }
    const std::vector<OdGePoint3d>& controlPoints() const { return m_controlPoints; }
    const std::vector<double>& weights() const { return m_weights; }

    // Whether the data makes a curve: degree at least 1, at least degree + 1 control points, as
    // many knots as control points plus degree plus 1, ascending, a non-empty parameter range,
    // positive weights (none, or one per control point), and every number finite.
    bool isValid() const;
    // The parameter range: knots[degree] to knots[count of control points]. Valid curves only.
    double startParam() const { return m_knots[static_cast<size_t>(m_degree)]; }
    double endParam() const { return m_knots[m_controlPoints.size()]; }
    // How many of its knot spans are not empty: what sampling it costs goes by them. Valid curves only.
    size_t spanCount() const;
    // The point at a parameter, clamped to the range. Valid curves only.
    OdGePoint3d evalPoint(double param) const;
    // The point and the first derivative at a parameter, clamped to the range. Valid curves only.
    void evalPoint(double param, OdGePoint3d& point, OdGeVector3d& derivative) const;

private:
    int m_degree = 0;
    std::vector<double> m_knots;
    std::vector<OdGePoint3d> m_controlPoints;
    std::vector<double> m_weights;
};
