#pragma once
// The object coordinate system of planar entities: the arbitrary-axis frame of their normal.
// Drawing files store the points of circles, arcs and 2D polylines in it; the objects keep
// world coordinates.

#include "OdGeMatrix3d.h"

inline bool odDbIsWorldNormal(const OdGeVector3d& normal) {
    return normal.x == 0.0 && normal.y == 0.0 && normal.z > 0.0;
}
inline OdGePoint3d odDbOcsToWcs(const OdGePoint3d& p, const OdGeVector3d& normal) {
    return odDbIsWorldNormal(normal) ? p : OdGeMatrix3d::planeToWorld(normal) * p;
}
inline OdGePoint3d odDbWcsToOcs(const OdGePoint3d& p, const OdGeVector3d& normal) {
    return odDbIsWorldNormal(normal) ? p : OdGeMatrix3d::worldToPlane(normal) * p;
}
inline OdGeVector3d odDbOcsToWcs(const OdGeVector3d& v, const OdGeVector3d& normal) {
    return odDbIsWorldNormal(normal) ? v : OdGeMatrix3d::planeToWorld(normal) * v;
}
inline OdGeVector3d odDbWcsToOcs(const OdGeVector3d& v, const OdGeVector3d& normal) {
    return odDbIsWorldNormal(normal) ? v : OdGeMatrix3d::worldToPlane(normal) * v;
}
// The OCS normal a transform gives a planar entity: the image of the OCS x and y axes crossed,
// so that a mirroring turns the plane over instead of mirroring what lies in it.
inline OdGeVector3d odDbTransformedNormal(const OdGeVector3d& normal, const OdGeMatrix3d& m) {
    OdGeMatrix3d frame = OdGeMatrix3d::planeToWorld(normal);
    OdGeVector3d x(frame.entry[0][0], frame.entry[1][0], frame.entry[2][0]);
    OdGeVector3d y(frame.entry[0][1], frame.entry[1][1], frame.entry[2][1]);
    return (m * x).crossProduct(m * y).normal();
}

// Field filing of planar entities whose points 10 and 11 travel in object coordinates: the
// value to write for a field of the field list, and the points to take back after reading.
template <class T> const T& odDbOcsField(int, const T& value, const OdGeVector3d&) {
    return value;
}
inline OdGePoint3d odDbOcsField(int code, const OdGePoint3d& p, const OdGeVector3d& normal) {
    return code == 10 || code == 11 ? odDbWcsToOcs(p, normal) : p;
}
#define ODDB_OCS_FIELD_OUT(Type, get, set, code, dflt)                                                       \
    odDbDxfWrite(filer, code, odDbOcsField(code, m_##get, m_normal));
#define ODDB_OCS_POINT_IN(Type, get, set, code, dflt)                                                        \
    if (code == 10 || code == 11)                                                                            \
        odDbOcsPointIn(m_##get, m_normal);

template <class T> void odDbOcsPointIn(T&, const OdGeVector3d&) {}
inline void odDbOcsPointIn(OdGePoint3d& p, const OdGeVector3d& normal) {
    p = odDbOcsToWcs(p, normal);
}
