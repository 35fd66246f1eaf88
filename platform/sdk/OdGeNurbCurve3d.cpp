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

// De Boor's algorithm in homogeneous coordinates.
OdGePoint3d OdGeNurbCurve3d::evalPoint(double t) const {
    const size_t p = static_cast<size_t>(m_degree), n = m_controlPoints.size();
    t = std::clamp(t, m_knots[p], m_knots[n]);
    // The span holding t: the last k in [p, n - 1] with knots[k] <= t, found by halving, so that
    // sampling a long curve costs its samples, not its samples times its spans.
    const auto first = m_knots.begin() + std::ptrdiff_t(p + 1), last = m_knots.begin() + std::ptrdiff_t(n);
    const size_t k = p + size_t(std::upper_bound(first, last, t) - first);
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
    for (size_t r = 1; r <= p; ++r)
        for (size_t j = p; j >= r; --j) {
            const size_t i = j + k - p;
            const double span = m_knots[i + p + 1 - r] - m_knots[i];
            const double a = span > 0.0 ? (t - m_knots[i]) / span : 0.0;
            h[j] = {(1 - a) * h[j - 1].x + a * h[j].x, (1 - a) * h[j - 1].y + a * h[j].y,
                    (1 - a) * h[j - 1].z + a * h[j].z, (1 - a) * h[j - 1].w + a * h[j].w};
        }
    return OdGePoint3d(h[p].x / h[p].w, h[p].y / h[p].w, h[p].z / h[p].w);
}
