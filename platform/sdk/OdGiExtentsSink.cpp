/*
 * Widens one box by each primitive received: the points of polylines and fills, the extents of
 * arcs, the corners of text outlines. A block reference is taken whole, by its block's box, when
 * that is exact or the block is large; otherwise it is declined, so that its entities arrive one
 * by one.
 */
#include "OdGiExtentsSink.h"

#include "OdGeCurveSegment.h"

namespace {
// Whether the transform takes each axis onto an axis (a move, scales, quarter turns, mirrors):
// the box of a box through it is then the box of what the box holds, exactly.
bool keepsAxes(const OdGeMatrix3d& xform) {
    if (xform.isPerspective())
        return false;
    // One bit for each world axis already taken, so that two columns cannot share a row. A quarter
    // turn about z takes rows 1, 0 and 2 and passes; an eighth of a turn has two non-zero entries
    // in its first column and fails.
    int rowsUsed = 0;
    for (int column = 0; column < 3; ++column) {
        int nonZero = 0, row = 0;
        for (int r = 0; r < 3; ++r)
            if (xform(r, column) != 0.0) {
                ++nonZero;
                row = r;
            }
        if (nonZero > 1 || (nonZero == 1 && (rowsUsed & (1 << row))))
            return false;
        rowsUsed |= nonZero ? 1 << row : 0;
    }
    return true;
}
} // namespace

void OdGiExtentsSink::polyline(const OdGePoint3d* points, OdUInt32 count, const Traits&) {
    for (OdUInt32 i = 0; i < count; ++i)
        m_box.addPoint(points[i]);
}

void OdGiExtentsSink::arc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                          const OdGeVector3d& startVector, double sweep, const Traits&) {
    OdGeCurveSegment a = OdGeCurveSegment::arc(center, normal, radius, 0.0, sweep, 0.0, 1.0);
    // The arc begins at angle 0 on its x axis, so the sweep starts in the right place only once
    // that axis is the start vector.
    a.xAxis = startVector.normal();
    a.addExtents(m_box);
}

void OdGiExtentsSink::text(const OdGePoint3d& position, const OdGeVector3d& direction,
                           const OdGeVector3d& normal, double height, double widthFactor, double oblique,
                           const OdString& msg, const Traits& traits) {
    OdGePoint3d corners[4];
    odGiTextFrame(position, direction, normal, height, widthFactor, oblique, msg, traits.font)
        .outline(corners);
    for (const OdGePoint3d& corner : corners)
        m_box.addPoint(corner);
}

void OdGiExtentsSink::fill(const OdGePoint3d* points, const OdUInt32* counts, OdUInt32 loops, const Traits&) {
    for (OdUInt32 i = 0; i < loops; points += counts[i], ++i)
        for (OdUInt32 k = 0; k < counts[i]; ++k)
            m_box.addPoint(points[k]);
}

bool OdGiExtentsSink::reference(OdDbStub*, const OdGeExtents3d& blockExtents, OdUInt64 size,
                                const OdGeMatrix3d& xform, const Traits&) {
    if (size <= kExactSize && !keepsAxes(xform))
        return false;
    OdGeExtents3d box = blockExtents;
    // A block with an invalid box adds nothing, yet its reference still counts as taken.
    if (box.isValidExtents())
        m_box.addExt(box.transformBy(xform));
    return true;
}
