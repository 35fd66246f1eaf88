#include "OdDbMInsertBlock.h"

#include "OdDbBlockTableRecord.h"

#include "OdGiWorldDraw.h"

#include <algorithm>

ODDB_DEFINE_MEMBERS(OdDbMInsertBlock, OdDbBlockReference)

namespace {
// Grids larger than this draw only their first cells: a bad count from a file must not stall
// the view.
constexpr size_t kMaxDrawnCells = 10000;
} // namespace

void OdDbMInsertBlock::dxfOutGridFields(OdDbDxfFiler* filer) const {
    filer->wrInt16(70, static_cast<OdInt16>(m_columns));
    filer->wrInt16(71, static_cast<OdInt16>(m_rows));
    filer->wrDouble(44, m_columnSpacing);
    filer->wrDouble(45, m_rowSpacing);
}

bool OdDbMInsertBlock::dxfInGridField(OdDbDxfFiler* filer, int code) {
    switch (code) {
    case 70:
        m_columns = static_cast<OdUInt16>(std::max<OdInt16>(1, filer->rdInt16()));
        return true;
    case 71:
        m_rows = static_cast<OdUInt16>(std::max<OdInt16>(1, filer->rdInt16()));
        return true;
    case 44:
        m_columnSpacing = filer->rdDouble();
        return true;
    case 45:
        m_rowSpacing = filer->rdDouble();
        return true;
    default:
        return false;
    }
}

std::vector<OdGeVector3d> OdDbMInsertBlock::cellOffsets() const {
    const OdGeMatrix3d axes =
        OdGeMatrix3d::planeToWorld(normal()) * OdGeMatrix3d::rotation(rotation(), OdGeVector3d::kZAxis);
    std::vector<OdGeVector3d> offsets;
    for (OdUInt16 row = 0; row < std::max<OdUInt16>(1, m_rows); ++row)
        for (OdUInt16 column = 0; column < std::max<OdUInt16>(1, m_columns); ++column) {
            if (offsets.size() >= kMaxDrawnCells)
                return offsets;
            offsets.push_back(axes * OdGeVector3d(column * m_columnSpacing, row * m_rowSpacing, 0.0));
        }
    return offsets;
}

bool OdDbMInsertBlock::worldDraw(OdGiWorldDraw* wd) const {
    for (const OdGeVector3d& offset : cellOffsets()) {
        if (wd->regenAbort())
            break;
        wd->geometry().pushModelTransform(OdGeMatrix3d::translation(offset));
        OdDbBlockReference::worldDraw(wd);
        wd->geometry().popModelTransform();
    }
    return true;
}

OdUInt64 OdDbMInsertBlock::drawnSize() const {
    const OdUInt64 cells = std::min<OdUInt64>(
        OdUInt64(std::max<OdUInt16>(1, m_rows)) * std::max<OdUInt16>(1, m_columns), kMaxDrawnCells);
    return odSaturatingMultiply(OdDbBlockReference::drawnSize(), cells);
}

void OdDbMInsertBlock::getCurveSegments(OdGeCurveSegments& segments, OdGsMarker marker) const {
    OdGeCurveSegments one;
    OdDbBlockReference::getCurveSegments(one, marker);
    for (const OdGeVector3d& offset : cellOffsets())
        for (const OdGeCurveSegment& s :
             OdGeCurveSegmentOps::transformed(one, OdGeMatrix3d::translation(offset)))
            segments.push_back(s);
}
