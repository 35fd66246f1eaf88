#include "OdGeFitCurve.h"

#include <algorithm>
#include <cmath>

namespace {
// The curve's Hermite data: the distinct fit points, the chord lengths between them and the
// first derivatives at the points over a parameter that runs the chord lengths.
struct FitSpans {
    std::vector<OdGePoint3d> p;
    std::vector<double> h;
    std::vector<OdGeVector3d> d;
};

// The fit points that are numbers, each once where it repeats the one before.
std::vector<OdGePoint3d> distinctFitPoints(const std::vector<OdGePoint3d>& fitPoints) {
    std::vector<OdGePoint3d> p;
    p.reserve(fitPoints.size());
    for (const OdGePoint3d& f : fitPoints)
        if (std::isfinite(f.x + f.y + f.z) && (p.empty() || p.back().distanceTo(f) > 0.0))
            p.push_back(f);
    return p;
}

// The chord lengths and derivatives of spans.p, which holds at least two distinct points.
void solveFitSpans(const OdGeVector3d& startTangent, const OdGeVector3d& endTangent, FitSpans& spans) {
    const std::vector<OdGePoint3d>& p = spans.p;
    const size_t n = p.size() - 1; // spans
    std::vector<double>& h = spans.h;
    h.resize(n);
    for (size_t i = 0; i < n; ++i)
        h[i] = p[i + 1].distanceTo(p[i]);
    // The first derivatives d at the points, over a parameter that runs the chord lengths: a
    // tridiagonal system, a[i] d[i-1] + b[i] d[i] + c[i] d[i+1] = r[i], solved by elimination.
    std::vector<double> a(n + 1, 0.0), b(n + 1, 0.0), c(n + 1, 0.0);
    std::vector<OdGeVector3d> r(n + 1);
    std::vector<OdGeVector3d>& d = spans.d;
    d.resize(n + 1);
    const bool clampStart = !startTangent.isZeroLength(), clampEnd = !endTangent.isZeroLength();
    if (clampStart) {
        b[0] = 1.0;
        r[0] = startTangent.normal();
    } else {
        b[0] = 2.0;
        c[0] = 1.0;
        r[0] = (p[1] - p[0]) * (3.0 / h[0]);
    }
    for (size_t i = 1; i < n; ++i) {
        a[i] = h[i];
        b[i] = 2.0 * (h[i - 1] + h[i]);
        c[i] = h[i - 1];
        r[i] = (p[i] - p[i - 1]) * (3.0 * h[i] / h[i - 1]) + (p[i + 1] - p[i]) * (3.0 * h[i - 1] / h[i]);
    }
    if (clampEnd) {
        b[n] = 1.0;
        r[n] = endTangent.normal();
    } else {
        a[n] = 1.0;
        b[n] = 2.0;
        r[n] = (p[n] - p[n - 1]) * (3.0 / h[n - 1]);
    }
    for (size_t i = 1; i <= n; ++i) {
        const double m = a[i] / b[i - 1];
        b[i] -= m * c[i - 1];
        r[i] -= r[i - 1] * m;
    }
    d[n] = r[n] * (1.0 / b[n]);
    for (size_t i = n; i-- > 0;)
        d[i] = (r[i] - d[i + 1] * c[i]) * (1.0 / b[i]);
}
} // namespace

std::vector<OdGePoint3d> odGeFitCurvePoints(const std::vector<OdGePoint3d>& fitPoints,
                                            const OdGeVector3d& startTangent, const OdGeVector3d& endTangent,
                                            int perSpan) {
    FitSpans spans;
    spans.p = distinctFitPoints(fitPoints);
    // One point a span is the fit points themselves: no need to solve for the tangents.
    if (spans.p.size() < 2 || perSpan <= 1)
        return spans.p;
    solveFitSpans(startTangent, endTangent, spans);
    const std::vector<OdGePoint3d>& p = spans.p;
    const std::vector<double>& h = spans.h;
    const std::vector<OdGeVector3d>& d = spans.d;
    const size_t n = p.size() - 1;
    const int steps = std::max(1, perSpan);
    std::vector<OdGePoint3d> out;
    out.reserve(n * size_t(steps) + 1);
    for (size_t i = 0; i < n; ++i)
        for (int k = 0; k < steps; ++k) {
            const double s = double(k) / steps, s2 = s * s, s3 = s2 * s;
            const double h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2,
                         h11 = s3 - s2;
            out.push_back(p[i] + (p[i] - OdGePoint3d::kOrigin) * (h00 - 1.0) +
                          (p[i + 1] - OdGePoint3d::kOrigin) * h01 + d[i] * (h10 * h[i]) +
                          d[i + 1] * (h11 * h[i]));
        }
    out.push_back(p[n]);
    return out;
}

std::vector<OdGePoint3d> odGeFitCurveBezier(const std::vector<OdGePoint3d>& fitPoints,
                                            const OdGeVector3d& startTangent,
                                            const OdGeVector3d& endTangent) {
    FitSpans spans;
    spans.p = distinctFitPoints(fitPoints);
    if (spans.p.size() < 2)
        return {};
    solveFitSpans(startTangent, endTangent, spans);
    const size_t n = spans.p.size() - 1;
    std::vector<OdGePoint3d> out;
    out.reserve(3 * n + 1);
    for (size_t i = 0; i < n; ++i) {
        const double third = spans.h[i] / 3.0;
        out.push_back(spans.p[i]);
        out.push_back(spans.p[i] + spans.d[i] * third);
        out.push_back(spans.p[i + 1] - spans.d[i + 1] * third);
    }
    out.push_back(spans.p[n]);
    return out;
}

OdGeNurbCurve3d odGeFitCurveNurbs(const std::vector<OdGePoint3d>& fitPoints, const OdGeVector3d& startTangent,
                                  const OdGeVector3d& endTangent, int perSpan) {
    std::vector<OdGePoint3d> bezier = odGeFitCurveBezier(fitPoints, startTangent, endTangent);
    if (bezier.size() < 4 || perSpan < 1)
        return OdGeNurbCurve3d();
    const size_t pieces = (bezier.size() - 1) / 3;
    std::vector<double> knots(4, 0.0);
    for (size_t i = 1; i <= pieces; ++i)
        knots.insert(knots.end(), i == pieces ? 4 : 3, double(i * size_t(perSpan)));
    return OdGeNurbCurve3d(3, std::move(knots), std::move(bezier), {});
}
