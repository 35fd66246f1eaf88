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

    // Every copy of the block, each with the reference's attributes.
    bool worldDraw(OdGiWorldDraw* worldDraw) const override;
    void getCurveSegments(OdGeCurveSegments& segments, OdGsMarker gsMarker = 0) const override;
    // A copy's size for each copy drawn.
    OdUInt64 drawnSize() const override;

protected:
    OdDbMInsertBlock() = default;
    const char* referenceMarker() const override { return "AcDbMInsertBlock"; }
    void dxfOutGridFields(OdDbDxfFiler* filer) const override;
    bool dxfInGridField(OdDbDxfFiler* filer, int code) override;

private:
    // The world offset of each copy from the first, row after row.
    std::vector<OdGeVector3d> cellOffsets() const;
    ODDB_MINSERT_FIELDS(ODDB_FIELD_MEMBER)
};

typedef OdSmartPtr<OdDbMInsertBlock> OdDbMInsertBlockPtr;
