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

    // Takes the block's coordinates (relative to its base point) to world coordinates: scale,
    // rotate about the normal, then move to the position.
    OdGeMatrix3d blockTransform() const;
    // Sets position, scales, rotation and normal from a transform of that form; eNotApplicable
    // for one with shear.
    OdResult setBlockTransform(const OdGeMatrix3d& xform);

    // The block's entities through the block transform, unless the geometry takes the reference
    // as a whole (OdGiWorldGeometry::takeReference). A reference inside its own block, directly
    // or through others, draws nothing.
    bool worldDraw(OdGiWorldDraw* worldDraw) const override;
    // How many primitives the reference draws, its block expanded (see OdDbBlockSummary), with
    // its attributes and itself.
    virtual OdUInt64 drawnSize() const;
    void getCurveSegments(OdGeCurveSegments& segments, OdGsMarker gsMarker = 0) const override;
    // Its insertion point and those of its attributes.
    void getInsertionPoints(OdGePoint3dArray& points) const override;
    OdResult transformBy(const OdGeMatrix3d& xform) override;
    // Grips: the position.
    OdResult getGripPoints(OdGePoint3dArray& gripPoints) const override;
    OdResult moveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;

    // The attributes the reference owns, in the order they were appended.
    OdDbObjectIteratorPtr attributeIterator() const;
    // The end marker after the attributes; null while the reference has never had one.
    OdDbObjectPtr openSequenceEnd(OdDb::OpenMode mode = OdDb::kForRead) const;
    // The id of that end marker, also when it does not open; null while it has never had one.
    const OdDbObjectId& sequenceEndId() const { return m_seqend; }
    // Adds the attribute as the reference's last attribute and returns its id. On a reference
    // that is not yet in a database the attribute waits (the id is null) and joins the database
    // with the reference, when the reference is first closed there.
    OdDbObjectId appendAttribute(OdDbAttribute* attribute);

protected:
    OdDbBlockReference() = default;
    // The subclass marker of the reference's own groups in drawing files.
    virtual const char* referenceMarker() const { return "AcDbBlockReference"; }
    // Groups that follow the reference's own in its section (a multiple insert's grid).
    virtual void dxfOutGridFields(OdDbDxfFiler*) const {}
    virtual bool dxfInGridField(OdDbDxfFiler*, int) { return false; }
    // Waiting attributes join the database with the reference.
    void subClose() override;
    // The block's entities, each a copy through the block transform; the first that cannot
    // follow the transform ends the explode with its error and nothing appended.
    OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
    // The attributes and their end marker are erased and unerased with the reference.
    OdResult subErase(bool erasing) override;

private:
    // True when at least one attribute is not erased: only then do attributes follow in files.
    bool hasLiveAttributes() const;
    // Undo snapshots carry the attribute list, so that undoing an append or an erase gives back
    // the list as it was.
    void dxfOutAttributeList(OdDbDxfFiler* filer) const;
    bool dxfInAttributeListItem(OdDbDxfFiler* filer, int code);

    friend std::vector<OdDbObjectId> odDbAttributeFileIds(const OdDbObject*);
    friend bool odDbAdoptAttribute(OdDbObject*, OdDbObject*);
    friend bool odDbRecordSequenceEnd(OdDbBlockReference*, const OdDbObjectId&);
    // Adds the end marker after the attributes, with the reference's properties.
    void addSequenceEnd(OdDbDatabase* db);
    std::vector<OdDbObjectId> m_attributes;
    std::vector<OdRxObjectPtr> m_pendingAttributes; // attributes before the reference is in a database
    OdDbObjectId m_seqend;                          // the end marker after the attributes in drawing files
};

typedef OdSmartPtr<OdDbBlockReference> OdDbBlockReferencePtr;
