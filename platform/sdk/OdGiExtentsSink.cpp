#include "OdGiExtentsSink.h"

#include "OdGeCurveSegment.h"

void OdGiExtentsSink::polyline(const OdGePoint3d* points, OdUInt32 count, const Traits&) {
    for (OdUInt32 i = 0; i < count; ++i)
        m_box.addPoint(points[i]);
}

void OdGiExtentsSink::arc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                          const OdGeVector3d& startVector, double sweep, const Traits&) {
    OdGeCurveSegment a = OdGeCurveSegment::arc(center, normal, radius, 0.0, sweep, 0.0, 1.0);
    a.xAxis = startVector.normal();
    a.addExtents(m_box);
}

void OdGiExtentsSink::text(const OdGePoint3d& position, const OdGeVector3d& direction,
                           const OdGeVector3d& normal, double height, double widthFactor, double oblique,
                           const OdString& msg, const Traits& traits) {
    double x0, x1, y0, y1;
    odGiTextBox(msg, height, widthFactor, oblique, traits.font, x0, x1, y0, y1);
    OdGeVector3d up = normal.crossProduct(direction);
    for (double x : {x0, x1})
        for (double y : {y0, y1})
            m_box.addPoint(position + direction * x + up * y);
}

void OdGiExtentsSink::fill(const OdGePoint3d* points, const OdUInt32* counts, OdUInt32 loops, const Traits&) {
    for (OdUInt32 i = 0; i < loops; points += counts[i], ++i)
        for (OdUInt32 k = 0; k < counts[i]; ++k)
            m_box.addPoint(points[k]);
}

bool OdGiExtentsSink::reference(OdDbStub*, const OdGeExtents3d& blockExtents, OdUInt64 size,
                                const OdGeMatrix3d& xform, const Traits&) {
    if (size <= kExactSize)
        return false;
    OdGeExtents3d box = blockExtents;
    if (box.isValidExtents())
        m_box.addExt(box.transformBy(xform));
    return true;
}
