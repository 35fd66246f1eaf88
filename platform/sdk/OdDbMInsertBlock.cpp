#include "OdDbMInsertBlock.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbDrawnCount.h"

#include "OdGiExtentsSink.h"
#include "OdGiSinkWorldDraw.h"
#include "OdGiWorldDraw.h"

#include <algorithm>
#include <cmath>

ODDB_DEFINE_MEMBERS(OdDbMInsertBlock, OdDbBlockReference)

namespace {
// Grids larger than this draw only their first cells: a bad count from a file must not stall
// the view.
constexpr size_t kMaxDrawnCells = 10000;
const OdDbDrawnCount kCells("INSERT", "copies of a grid insert");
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

OdDbMInsertBlock::Grid OdDbMInsertBlock::grid() const {
    Grid g;
    g.axes = OdGeMatrix3d::planeToWorld(normal()) * OdGeMatrix3d::rotation(rotation(), OdGeVector3d::kZAxis);
    g.columns = std::max<OdUInt16>(1, m_columns);
    g.rows = std::max<OdUInt16>(1, m_rows);
    kCells.take(size_t(g.columns) * g.rows);
    // Past the cap, a corner of the grid about as wide as high is drawn: a long single row or
    // column keeps as many copies as a square would.
    const size_t side = size_t(std::sqrt(double(kMaxDrawnCells)));
    g.drawnColumns = std::min<size_t>(g.columns, std::max(side, kMaxDrawnCells / g.rows));
    g.drawnRows = std::min<size_t>(g.rows, kMaxDrawnCells / g.drawnColumns);
    return g;
}

OdGeVector3d OdDbMInsertBlock::Grid::offset(double column, double row, double columnSpacing,
                                            double rowSpacing) const {
    return axes * OdGeVector3d(column * columnSpacing, row * rowSpacing, 0.0);
}

std::vector<OdGeVector3d> OdDbMInsertBlock::cellOffsets() const {
    const Grid g = grid();
    std::vector<OdGeVector3d> offsets;
    offsets.reserve(g.drawnRows * g.drawnColumns);
    for (size_t row = 0; row < g.drawnRows; ++row)
        for (size_t column = 0; column < g.drawnColumns; ++column)
            offsets.push_back(g.offset(double(column), double(row), m_columnSpacing, m_rowSpacing));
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
    const Grid g = grid();
    if (g.drawnRows * g.drawnColumns < g.rows * g.columns) {
        // The copies left out are shown by the outline of the whole grid, which also gives the
        // entity its extents.
        drawGridOutline(wd, g);
        wd->drewSimplified(kOdGiSimplerGrid);
    }
    return true;
}

OdResult OdDbMInsertBlock::getGeomExtents(OdGeExtents3d& extents) const {
    assertReadEnabled();
    // One copy measured as a single insert draws it: the copies are that box moved, so that the
    // box of the four corner copies holds them all. Drawing every copy would cost the grid.
    OdGiExtentsSink sink;
    OdGiSinkWorldDraw draw(&sink);
    draw.setDrawInvisible(true);
    OdDbBlockReference::worldDraw(&draw);
    if (!sink.extents().isValidExtents())
        return eInvalidExtents;
    extents = boxOfGrid(sink.extents(), grid());
    return extents.isValidExtents() ? eOk : eInvalidExtents;
}

OdGeExtents3d OdDbMInsertBlock::boxOfGrid(const OdGeExtents3d& copy, const Grid& g) const {
    OdGeExtents3d whole;
    for (int corner = 0; corner < 4; ++corner) {
        const OdGeVector3d shift =
            g.offset(corner & 1 ? double(g.columns - 1) : 0.0, corner & 2 ? double(g.rows - 1) : 0.0,
                     m_columnSpacing, m_rowSpacing);
        whole.addPoint(copy.minPoint() + shift);
        whole.addPoint(copy.maxPoint() + shift);
    }
    return whole;
}

void OdDbMInsertBlock::drawGridOutline(OdGiWorldDraw* wd, const Grid& g) const {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockTableRecord().openObject());
    const OdGeExtents3d boxOfBlock = block ? block->summary().extents : OdGeExtents3d();
    if (!boxOfBlock.isValidExtents())
        return;
    // One copy's box in world coordinates, moved to the four corner cells.
    OdGeExtents3d copy;
    const OdGeMatrix3d xform = blockTransform();
    for (int corner = 0; corner < 8; ++corner) {
        const OdGePoint3d& a = boxOfBlock.minPoint();
        const OdGePoint3d& b = boxOfBlock.maxPoint();
        copy.addPoint(OdGePoint3d(corner & 1 ? b.x : a.x, corner & 2 ? b.y : a.y, corner & 4 ? b.z : a.z)
                          .transformBy(xform));
    }
    const OdGeExtents3d whole = boxOfGrid(copy, g);
    const OdGePoint3d& a = whole.minPoint();
    const OdGePoint3d& b = whole.maxPoint();
    const OdGePoint3d outline[5] = {a, OdGePoint3d(b.x, a.y, a.z), OdGePoint3d(b.x, b.y, a.z),
                                    OdGePoint3d(a.x, b.y, a.z), a};
    wd->geometry().polyline(5, outline);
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
