#pragma once
// An insertion of a block: the block, where it stands, its scale and rotation. In drawing
// files the block is named by its name.

#include "OdDbEntity.h"

#define ODDB_BLOCKREF_FIELDS(X)                                                                              \
    X(OdDbObjectId, blockTableRecord, setBlockTableRecord, 2, OdDbObjectId())                                \
    X(OdGePoint3d, position, setPosition, 10, (OdGePoint3d(0.0, 0.0, 0.0)))                                  \
    X(double, xScale, setXScale, 41, 1.0)                                                                    \
    X(double, yScale, setYScale, 42, 1.0)                                                                    \
    X(double, zScale, setZScale, 43, 1.0)                                                                    \
    X(double, rotation, setRotation, 50, 0.0)                                                                \
    X(OdGeVector3d, normal, setNormal, 210, (OdGeVector3d(0.0, 0.0, 1.0)))

class OdDbBlockReference : public OdDbEntity {
    ODRX_DECLARE_MEMBERS(OdDbBlockReference);
    ODDB_DECLARE_FIELDS(ODDB_BLOCKREF_FIELDS)

    OdString dxfName() const override { return OdString("INSERT"); }

protected:
    OdDbBlockReference() = default;
};

typedef OdSmartPtr<OdDbBlockReference> OdDbBlockReferencePtr;
