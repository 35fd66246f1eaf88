/*
 * Grows a pair of corner points to take in whatever is added: addPoint does the widening, and the
 * two-point constructor, addExt and expandBy go through it. Validity is worked out from the
 * corners when asked for, not stored.
 */
#pragma once
// An axis-aligned box. A new box is invalid (minimum above maximum) until a point is added.

#include "OdGePoint3d.h"

#include <algorithm>

class OdGeMatrix3d;

class OdGeExtents3d {
public:
    // The huge reversed bounds let the first addPoint set both corners: after adding x = 5,
    // min(1e20, 5) and max(-1e20, 5) are both 5.
    OdGeExtents3d() : m_min(1e20, 1e20, 1e20), m_max(-1e20, -1e20, -1e20) {}
    OdGeExtents3d(const OdGePoint3d& a, const OdGePoint3d& b) : OdGeExtents3d() {
        addPoint(a);
        addPoint(b);
    }

    static const OdGeExtents3d kInvalid;

    const OdGePoint3d& minPoint() const { return m_min; }
    const OdGePoint3d& maxPoint() const { return m_max; }
    // Stores the corners as given, without sorting them, so swapped corners make the box invalid.
    void set(const OdGePoint3d& minPt, const OdGePoint3d& maxPt) {
        m_min = minPt;
        m_max = maxPt;
    }
    bool isValidExtents() const { return m_min.x <= m_max.x && m_min.y <= m_max.y && m_min.z <= m_max.z; }

    OdGeExtents3d& addPoint(const OdGePoint3d& p) {
        m_min.set(std::min(m_min.x, p.x), std::min(m_min.y, p.y), std::min(m_min.z, p.z));
        m_max.set(std::max(m_max.x, p.x), std::max(m_max.y, p.y), std::max(m_max.z, p.z));
        return *this;
    }
    OdGeExtents3d& addExt(const OdGeExtents3d& e) {
        // Adding an empty box's corners would stretch this one to 1e20 both ways, so it is
        // skipped.
        if (e.isValidExtents()) {
            addPoint(e.m_min);
            addPoint(e.m_max);
        }
        return *this;
    }
    OdGeExtents3d& expandBy(const OdGeVector3d& v) {
        if (isValidExtents()) {
            addPoint(m_min + v);
            addPoint(m_max + v);
        }
        return *this;
    }
    bool contains(const OdGePoint3d& p, const OdGeTol& tol = OdGeContext::gTol) const {
        double t = tol.equalPoint();
        return p.x >= m_min.x - t && p.y >= m_min.y - t && p.z >= m_min.z - t && p.x <= m_max.x + t &&
               p.y <= m_max.y + t && p.z <= m_max.z + t;
    }
    // A new box gives the origin here, since its bounds cancel, so test isValidExtents first.
    OdGePoint3d center() const {
        return OdGePoint3d((m_min.x + m_max.x) / 2, (m_min.y + m_max.y) / 2, (m_min.z + m_max.z) / 2);
    }
    // The box of the transformed corners.
    OdGeExtents3d& transformBy(const OdGeMatrix3d& m);
    bool isEqualTo(const OdGeExtents3d& e, const OdGeTol& tol = OdGeContext::gTol) const {
        return m_min.isEqualTo(e.m_min, tol) && m_max.isEqualTo(e.m_max, tol);
    }

private:
    OdGePoint3d m_min;
    OdGePoint3d m_max;
};

inline const OdGeExtents3d OdGeExtents3d::kInvalid;
