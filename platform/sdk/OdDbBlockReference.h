#pragma once
// An insertion of a block: the block, where it stands, its scale and rotation. In drawing
// files the block is named by its name.

#include "OdDbEntity.h"

#include <vector>

class OdDbAttribute;
class OdDbObjectIterator;
typedef OdSmartPtr<OdDbObjectIterator> OdDbObjectIteratorPtr;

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

    // The attributes the reference owns, in the order they were appended.
    OdDbObjectIteratorPtr attributeIterator() const;
    // Adds the attribute to the reference's database as the reference's last attribute; the
    // reference must be in a database.
    OdDbObjectId appendAttribute(OdDbAttribute* attribute);

protected:
    OdDbBlockReference() = default;

private:
    friend std::vector<OdDbObjectId> odDbAttributeFileIds(const OdDbObject*);
    friend bool odDbAdoptAttribute(OdDbObject*, OdDbObject*);
    std::vector<OdDbObjectId> m_attributes;
    OdDbObjectId m_seqend; // the end marker after the attributes in drawing files
};

typedef OdSmartPtr<OdDbBlockReference> OdDbBlockReferencePtr;
