#include "OdGeNurbCurve3d.h"

#include <algorithm>
#include <cmath>

namespace {
bool finitePoint(const OdGePoint3d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
} // namespace

bool OdGeNurbCurve3d::isValid() const {
    if (m_degree < 1)
        return false;
    const size_t n = m_controlPoints.size(), p = static_cast<size_t>(m_degree);
    if (n < p + 1 || m_knots.size() != n + p + 1)
        return false;
    if (!m_weights.empty() && m_weights.size() != n)
        return false;
    for (size_t i = 0; i < m_knots.size(); ++i)
        if (!std::isfinite(m_knots[i]) || (i > 0 && m_knots[i] < m_knots[i - 1]))
            return false;
    for (double w : m_weights)
        if (!(w > 0.0) || !std::isfinite(w))
            return false;
    if (!std::all_of(m_controlPoints.begin(), m_controlPoints.end(), finitePoint))
        return false;
    return m_knots[n] > m_knots[p];
}

size_t OdGeNurbCurve3d::spanCount() const {
    size_t spans = 0;
    for (size_t k = static_cast<size_t>(m_degree); k < m_controlPoints.size(); ++k)
        spans += m_knots[k + 1] > m_knots[k] ? 1 : 0;
    return spans;
}

// De Boor's algorithm in homogeneous coordinates. The two points of the last level but one also
// give the derivative: the homogeneous curve's is the degree times their difference over the span.
void OdGeNurbCurve3d::evalPoint(double t, OdGePoint3d& point, OdGeVector3d& derivative) const {
    const size_t p = static_cast<size_t>(m_degree), n = m_controlPoints.size();
    t = std::clamp(t, m_knots[p], m_knots[n]);
    // The span holding t: the last k in [p, n - 1] with knots[k] <= t, found by halving, so that
    // sampling a long curve costs its samples, not its samples times its spans.
    const auto first = m_knots.begin() + std::ptrdiff_t(p + 1), last = m_knots.begin() + std::ptrdiff_t(n);
    size_t k = p + size_t(std::upper_bound(first, last, t) - first);
    // An empty last span (knots repeated at the end) gives way to the one before it.
    while (k > p && !(m_knots[k + 1] > m_knots[k]))
        --k;
    struct H {
        double x, y, z, w;
    };
    H d[64];
    std::vector<H> more;
    H* h = d;
    if (p + 1 > 64) {
        more.resize(p + 1);
        h = more.data();
    }
    for (size_t j = 0; j <= p; ++j) {
        const OdGePoint3d& c = m_controlPoints[j + k - p];
        const double w = m_weights.empty() ? 1.0 : m_weights[j + k - p];
        h[j] = {c.x * w, c.y * w, c.z * w, w};
    }
    H before = h[p - 1], after = h[p];
    for (size_t r = 1; r <= p; ++r) {
        if (r == p) {
            before = h[p - 1];
            after = h[p];
        }
        for (size_t j = p; j >= r; --j) {
            const size_t i = j + k - p;
            const double span = m_knots[i + p + 1 - r] - m_knots[i];
            const double a = span > 0.0 ? (t - m_knots[i]) / span : 0.0;
            h[j] = {(1 - a) * h[j - 1].x + a * h[j].x, (1 - a) * h[j - 1].y + a * h[j].y,
                    (1 - a) * h[j - 1].z + a * h[j].z, (1 - a) * h[j - 1].w + a * h[j].w};
        }
    }
    const H& c = h[p];
    point = OdGePoint3d(c.x / c.w, c.y / c.w, c.z / c.w);
    const double span = m_knots[k + 1] - m_knots[k];
    const double scale = span > 0.0 ? double(p) / span : 0.0;
    const H dc = {(after.x - before.x) * scale, (after.y - before.y) * scale, (after.z - before.z) * scale,
                  (after.w - before.w) * scale};
    // The rational curve's derivative from the homogeneous one's: (A' - w' P) / w.
    derivative = OdGeVector3d((dc.x - dc.w * point.x) / c.w, (dc.y - dc.w * point.y) / c.w,
                              (dc.z - dc.w * point.z) / c.w);
}

OdGePoint3d OdGeNurbCurve3d::evalPoint(double t) const {
    OdGePoint3d point;
    OdGeVector3d derivative;
    evalPoint(t, point, derivative);
    return point;
}
