#pragma once
// The normal of a planar entity is kept as a unit vector. A caller that sets a zero normal made a
// mistake; a file that holds one is read as the world z axis so that the drawing still opens.

#include "OdError.h"
#include "OdGeVector3d.h"

// The unit normal for a setter; throws eInvalidInput for a zero vector.
inline OdGeVector3d odDbCheckedUnitNormal(const OdGeVector3d& normal) {
    if (normal.isZeroLength())
        throw OdError(eInvalidInput);
    return normal.normal();
}

// The unit normal for a value read from a file; a zero vector falls back to the z axis.
inline OdGeVector3d odDbReadUnitNormal(const OdGeVector3d& normal) {
    return normal.isZeroLength() ? OdGeVector3d::kZAxis : normal.normal();
}

// The accessors of a planar entity's elevation, thickness and unit normal (members m_elevation,
// m_thickness and m_normal), for the entities that keep them outside a field list.
#define ODDB_PLANE_ACCESSORS                                                                                 \
    double elevation() const {                                                                               \
        assertReadEnabled();                                                                                 \
        return m_elevation;                                                                                  \
    }                                                                                                        \
    void setElevation(double elevation) {                                                                    \
        assertWriteEnabled();                                                                                \
        m_elevation = elevation;                                                                             \
    }                                                                                                        \
    double thickness() const {                                                                               \
        assertReadEnabled();                                                                                 \
        return m_thickness;                                                                                  \
    }                                                                                                        \
    void setThickness(double thickness) {                                                                    \
        assertWriteEnabled();                                                                                \
        m_thickness = thickness;                                                                             \
    }                                                                                                        \
    OdGeVector3d normal() const {                                                                            \
        assertReadEnabled();                                                                                 \
        return m_normal;                                                                                     \
    }                                                                                                        \
    void setNormal(const OdGeVector3d& normal) {                                                             \
        OdGeVector3d unit = odDbCheckedUnitNormal(normal);                                                   \
        assertWriteEnabled();                                                                                \
        m_normal = unit;                                                                                     \
    }
