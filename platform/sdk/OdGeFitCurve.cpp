#include "OdGeFitCurve.h"

#include <algorithm>
#include <cmath>

std::vector<OdGePoint3d> odGeFitCurvePoints(const std::vector<OdGePoint3d>& fitPoints,
                                            const OdGeVector3d& startTangent, const OdGeVector3d& endTangent,
                                            int perSpan) {
    std::vector<OdGePoint3d> p;
    p.reserve(fitPoints.size());
    for (const OdGePoint3d& f : fitPoints)
        if (std::isfinite(f.x + f.y + f.z) && (p.empty() || p.back().distanceTo(f) > 0.0))
            p.push_back(f);
    // One point a span is the fit points themselves: no need to solve for the tangents.
    if (p.size() < 2 || perSpan <= 1)
        return p;
    const size_t n = p.size() - 1; // spans
    std::vector<double> h(n);
    for (size_t i = 0; i < n; ++i)
        h[i] = p[i + 1].distanceTo(p[i]);
    // The first derivatives d at the points, over a parameter that runs the chord lengths: a
    // tridiagonal system, a[i] d[i-1] + b[i] d[i] + c[i] d[i+1] = r[i], solved by elimination.
    std::vector<double> a(n + 1, 0.0), b(n + 1, 0.0), c(n + 1, 0.0);
    std::vector<OdGeVector3d> r(n + 1), d(n + 1);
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
