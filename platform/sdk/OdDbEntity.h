#pragma once
// Base of the objects a block holds: layer, colour index, line type, line weight, visibility and
// hyperlink. The owner of an entity is its block table record.

#include "OdCmColor.h"
#include "OdDbFieldIo.h"
#include "OdDbObject.h"
#include "OdDbSubentId.h"
#include "OdGeCurveSegment.h"

#include <vector>

class OdGePlane;
class OdGeSmoothCurve;
class OdDbEntity;
typedef OdSmartPtr<OdDbEntity> OdDbEntityPtr;
typedef OdArray<int> OdIntArray;
typedef OdArray<OdRxObjectPtr> OdRxObjectPtrArray;

namespace OdDb {
// Object snap modes.
enum OsnapMode {
    kOsModeEnd = 1,
    kOsModeMid = 2,
    kOsModeCen = 3,
    kOsModeNode = 4,
    kOsModeQuad = 5,
    kOsModeIntersec = 6,
    kOsModeIns = 7,
    kOsModePerp = 8,
    kOsModeTan = 9,
    kOsModeNear = 10,
    kOsModeApint = 11,
    kOsModePar = 12,
    kOsModeStart = 13,
};
// Which operands of an intersection may be extended beyond their ends.
enum Intersect { kOnBothOperands = 0, kExtendThis = 1, kExtendArg = 2, kExtendBoth = 3 };
} // namespace OdDb

// Colour indices with a meaning of their own.
enum { kOdColorByBlock = 0, kOdColorByLayer = 256 };

// The colour (groups 62 and 420) is filed between the layer and the line type, by hand: setting
// its index drops a true colour.
#define ODDB_ENTITY_LAYER_FIELD(X) X(OdDbObjectId, layerId, setLayer, 8, OdDbObjectId())
#define ODDB_ENTITY_FIELDS(X)                                                                                \
    X(OdDbObjectId, linetypeId, setLinetype, 6, OdDbObjectId())                                              \
    X(double, linetypeScale, setLinetypeScale, 48, 1.0)                                                      \
    X(OdDb::LineWeight, lineWeight, setLineWeight, 370, OdDb::kLnWtByLayer)

// The editing an entity class overrides: transform and grips, as declared below. The class says
// in a comment above it what its grips are.
#define ODDB_DECLARE_EDITING                                                                                 \
    OdResult transformBy(const OdGeMatrix3d& xform) override;                                                \
    OdResult getGripPoints(OdGePoint3dArray& gripPoints) const override;                                     \
    OdResult moveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) override;

class OdDbEntity : public OdDbObject {
    ODRX_DECLARE_MEMBERS(OdDbEntity);
    ODDB_DECLARE_FIELDS(ODDB_ENTITY_FIELDS)
    ODDB_ENTITY_LAYER_FIELD(ODDB_FIELD_ACCESSORS)

    // The colour index: 0 by block, 256 by layer, 1 to 255 an index colour; for an entity with
    // a true colour, the index readers without true colours show. Setting it drops a true colour.
    OdInt16 colorIndex() const {
        assertReadEnabled();
        return m_colorIndex;
    }
    void setColorIndex(OdInt16 index) {
        assertWriteEnabled();
        m_colorIndex = index;
        m_trueColor = 0;
    }
    // The colour as given: a true colour (group 420), which is drawn in place of the index, or
    // the index colour. Setting a true colour keeps its nearest index as the colour index.
    OdCmColor color() const;
    void setColor(const OdCmColor& color);
    // The true colour in OdCmColor's packed form; 0 for an entity without one.
    OdUInt32 trueColor() const {
        assertReadEnabled();
        return m_trueColor;
    }

    // A hidden entity is kept, filed and undone like any other, and draws nothing where the
    // drawing is shown or picked; its extents still count. Group 60 is filed only for a hidden
    // entity, as readers take its absence for visible.
    OdDb::Visibility visibility() const {
        assertReadEnabled();
        return m_visibility;
    }
    void setVisibility(OdDb::Visibility visibility) {
        assertWriteEnabled();
        m_visibility = visibility;
    }

    OdDbObjectId blockId() const { return ownerId(); }
    // Layer and line type by name; a name the database's table lacks raises eKeyNotFound.
    OdString layer() const;
    void setLayer(const OdString& name);
    OdString linetype() const;
    void setLinetype(const OdString& name);
    // The hyperlink of the entity, kept as the extended data of the application "PE_URL" (the
    // address first, then whatever else that application stores), so that other programs find
    // it where they look for it. Setting an empty text removes it; setting one registers the
    // application in the entity's database when it is not yet.
    OdString hyperlink() const;
    void setHyperlink(const OdString& url);

    // Current layer and line type of the database (the entity's own, or the one given), colour
    // by layer.
    void setDatabaseDefaults(OdDbDatabase* db = nullptr);
    void setPropertiesFrom(const OdDbEntity* other);

    // A layer that is missing or erased is a fault (repaired: layer "0"), as is a line type that
    // is erased or gone (repaired: by layer).
    OdResult audit(OdDbAuditInfo* auditInfo) override;

    // Geometry. The base class works from getCurveSegments (the entity's lines and arcs in world
    // coordinates) and from what the entity draws; kinds override what they know better.

    // The box of what the entity draws; eInvalidExtents when it draws nothing.
    virtual OdResult getGeomExtents(OdGeExtents3d& extents) const;
    // Moves, turns, scales or mirrors the entity; eNotApplicable when the kind cannot follow
    // the matrix (a non-uniform scaling of a circle), leaving it as it was.
    virtual OdResult transformBy(const OdGeMatrix3d& xform);
    // A copy outside the database, transformed.
    virtual OdResult getTransformedCopy(const OdGeMatrix3d& xform, OdDbEntityPtr& copy) const;
    virtual OdResult getGripPoints(OdGePoint3dArray& gripPoints) const;
    // Moves the grips of those indices (into getGripPoints' list) by the offset.
    virtual OdResult moveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset);
    // The snap points of the mode near the pick point; lastPoint is the point before (for
    // perpendicular and tangent snaps) and xWorldToEye the view (its z axis is the view
    // direction for apparent intersections). A mode the entity has no point for gives none.
    virtual OdResult getOsnapPoints(OdDb::OsnapMode osnapMode, OdGsMarker gsSelectionMark,
                                    const OdGePoint3d& pickPoint, const OdGePoint3d& lastPoint,
                                    const OdGeMatrix3d& xWorldToEye, OdGePoint3dArray& snapPoints) const;
    // The snap points of a curve mode (every mode but INS) on a chain of pieces: what
    // getOsnapPoints gives for an entity made of them, appended once each. Snaps that look at
    // part of an entity (the pieces near the cursor) ask for the points of that part alone.
    // With a smooth curve the pieces are chords of it, over its parameter: the points are found
    // on the curve, its ends, middle, centre and quadrants on the whole of it, and its
    // perpendicular and tangent points on the whole of it where that is not too long to search.
    static void curveSnapPoints(const OdGeCurveSegments& segments, OdDb::OsnapMode osnapMode,
                                const OdGePoint3d& pickPoint, const OdGePoint3d& lastPoint,
                                const OdGeMatrix3d& xWorldToEye, OdGePoint3dArray& snapPoints,
                                const OdGeSmoothCurve* smooth = nullptr);
    // The entity as a smooth curve, in its own coordinates, when it is drawn as chords of one (an
    // ellipse, a spline): its snap points are found on that curve. False for the kinds made of
    // lines and arcs, and for a curve drawn in a simpler form than itself.
    virtual bool getSmoothCurve(OdGeSmoothCurve& curve) const;
    // The smooth curves of an entity that holds several among its lines and arcs (the elliptical
    // and spline edges of a hatch's boundary), in its own coordinates: a curve segment that is a
    // chord of one names it (OdGeCurveSegment::curve). None for the other kinds.
    virtual void getSmoothCurves(std::vector<OdGeSmoothCurve>& curves) const;
    // Points where this entity meets the other, as points of this one; the intersection type says
    // which of the two may be extended beyond its ends. Parallel or coincident pieces meet
    // nowhere. With a projection plane the two are intersected as seen along its normal.
    OdResult intersectWith(const OdDbEntity* other, OdDb::Intersect intType, OdGePoint3dArray& points,
                           OdGsMarker thisGsMarker = 0, OdGsMarker otherGsMarker = 0) const;
    OdResult intersectWith(const OdDbEntity* other, OdDb::Intersect intType, const OdGePlane& projPlane,
                           OdGePoint3dArray& points, OdGsMarker thisGsMarker = 0,
                           OdGsMarker otherGsMarker = 0) const;
    // Appends the simpler entities that make up this one to the set, outside the database; the
    // entity itself stays. While overruling is on, the first applicable transform overrule of the
    // entity's class answers instead. eNotApplicable for kinds that do not break up.
    OdResult explode(OdRxObjectPtrArray& entitySet) const;

    // The part of the entity the path names, as an entity of its own outside the database; null
    // when the entity has no such part.
    virtual OdDbEntityPtr subentPtr(const OdDbFullSubentPath& path) const;

    // The entity's lines and arcs in world coordinates (a gsMarker above 0 picks one piece of
    // an entity that has several); none for kinds without curves.
    virtual void getCurveSegments(OdGeCurveSegments& segments, OdGsMarker gsMarker = 0) const;
    // Insertion points (the INS snap).
    virtual void getInsertionPoints(OdGePoint3dArray& points) const;
    // Node points (the NOD snap): a point's position, a dimension's definition points.
    virtual void getNodePoints(OdGePoint3dArray& points) const;

    // Colour, layer and line type.
    OdUInt32 setAttributes(OdGiDrawableTraits* traits) const override;

protected:
    OdDbEntity() = default;
    // The true colour a file gives beside the colour index, which stays as the file gave it.
    void readTrueColor(OdUInt32 packed) {
        assertWriteEnabled();
        m_trueColor = packed;
    }
    // The entity's own explode, without overrules.
    virtual OdResult subExplode(OdRxObjectPtrArray& entitySet) const;
    friend class OdDbTransformOverrule;

private:
    // In this order beside the field list's members, so that an entity takes no more room than it
    // did without a true colour: a drawing holds millions.
    OdUInt32 m_trueColor = 0;
    ODDB_ENTITY_LAYER_FIELD(ODDB_FIELD_MEMBER)
    OdInt16 m_colorIndex = kOdColorByLayer;
    OdDb::Visibility m_visibility = OdDb::kVisible;

protected:
    // Erases or unerases the entities this one owns (attributes, vertices, their end marker)
    // along with it. Each goes through its own erase, so each leaves its own undo record; those
    // already in the asked state are left alone.
    static void eraseOwnedEntities(const std::vector<OdDbObjectId>& owned, bool erasing);
};
