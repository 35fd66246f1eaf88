#pragma once
// A block inserted many times over a grid of columns and rows, at the given spacing along the
// reference's rotated axes. Drawing files keep it as an INSERT whose section is
// "AcDbMInsertBlock".

#include "OdDbBlockReference.h"

#define ODDB_MINSERT_FIELDS(X)                                                                               \
    X(OdUInt16, columns, setColumns, 70, 1)                                                                  \
    X(OdUInt16, rows, setRows, 71, 1)                                                                        \
    X(double, columnSpacing, setColumnSpacing, 44, 0.0)                                                      \
    X(double, rowSpacing, setRowSpacing, 45, 0.0)

class OdDbMInsertBlock : public OdDbBlockReference {
    ODRX_DECLARE_MEMBERS(OdDbMInsertBlock);

public:
    ODDB_MINSERT_FIELDS(ODDB_FIELD_ACCESSORS)

    // Every copy of the block, each with the reference's attributes; a grid of more copies than
    // are drawn (a file may ask for 32767 by 32767) draws a corner of them and the outline of
    // the whole grid, and says it drew a simpler form.
    bool worldDraw(OdGiWorldDraw* worldDraw) const override;
    void getCurveSegments(OdGeCurveSegments& segments, OdGsMarker gsMarker = 0) const override;
    // The box of one copy moved over the whole grid, also past the copies that are drawn.
    OdResult getGeomExtents(OdGeExtents3d& extents) const override;
    // A copy's size for each copy drawn.
    OdUInt64 drawnSize() const override;

protected:
    OdDbMInsertBlock() = default;
    const char* referenceMarker() const override { return "AcDbMInsertBlock"; }
    void dxfOutGridFields(OdDbDxfFiler* filer) const override;
    bool dxfInGridField(OdDbDxfFiler* filer, int code) override;

private:
    // The grid: its axes in the world, its counts (at least one each), and how many columns and
    // rows of it are drawn within the cap on copies drawn.
    struct Grid {
        OdGeMatrix3d axes;
        size_t columns, rows, drawnColumns, drawnRows;
        // The world offset of the copy at that column and row from the first.
        OdGeVector3d offset(double column, double row, double columnSpacing, double rowSpacing) const;
    };
    Grid grid() const;
    // The world offset of each copy drawn from the first, row after row.
    std::vector<OdGeVector3d> cellOffsets() const;
    // The box of the whole grid, as an outline along the world axes.
    void drawGridOutline(OdGiWorldDraw* wd, const Grid& g) const;
    // The box of the whole grid: one copy's box moved to the four corner cells.
    OdGeExtents3d boxOfGrid(const OdGeExtents3d& copy, const Grid& g) const;
    ODDB_MINSERT_FIELDS(ODDB_FIELD_MEMBER)
};

typedef OdSmartPtr<OdDbMInsertBlock> OdDbMInsertBlockPtr;
