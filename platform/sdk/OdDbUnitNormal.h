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
