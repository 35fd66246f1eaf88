#include "OdDbBlockReference.h"

#include "OdDbAttribute.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDrawnCount.h"
#include "OdDbObjectIterator.h"
#include "OdDbOcs.h"
#include "OdGiSinkWorldDraw.h"

#include <algorithm>
#include <cmath>
#include <vector>

ODDB_DEFINE_MEMBERS(OdDbBlockReference, OdDbEntity)

namespace {
const OdDbDrawnCount kAttributes("INSERT", "attributes");
} // namespace

// The position travels in the object coordinates of the normal; group 66 tells readers that
// attributes follow the reference.
void OdDbBlockReference::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(referenceMarker()));
    if (hasLiveAttributes())
        filer->wrInt16(66, 1);
    ODDB_BLOCKREF_FIELDS(ODDB_OCS_FIELD_OUT)
    dxfOutGridFields(filer);
    dxfOutAttributeList(filer);
}

OdResult OdDbBlockReference::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbEntity::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(OdString(referenceMarker()));
    const bool undo = filer->filerType() == OdDbDwgFiler::kUndoFiler;
    if (undo) {
        m_attributes.clear();
        m_seqend.setNull();
    }
    while (!filer->atEndOfObject()) {
        const int code = filer->nextItem();
        if ((undo && dxfInAttributeListItem(filer, code)) || dxfInGridField(filer, code))
            continue;
        switch (code) {
            ODDB_BLOCKREF_FIELDS(ODDB_FIELD_IN)
        case 66: // follows from the attributes themselves
            filer->rdInt16();
            break;
        default:
            break;
        }
    }
    ODDB_BLOCKREF_FIELDS(ODDB_OCS_POINT_IN)
    return eOk;
}

namespace {
// How deep the segments of nested block references are gathered; as deep as they are drawn.
int g_segmentDepth = 0;

struct DepthScope {
    DepthScope() { ++g_segmentDepth; }
    ~DepthScope() { --g_segmentDepth; }
};

// The blocks whose references are being expanded, outermost first. A reference met again inside
// its own block adds nothing: a block that contains itself, directly or through others, is drawn
// once instead of once per path down to the nesting limit, which grows as the fan-out to the
// power of that limit.
class BlockInUse {
public:
    explicit BlockInUse(const OdDbStub* block) { s_blocks.push_back(block); }
    ~BlockInUse() { s_blocks.pop_back(); }
    BlockInUse(const BlockInUse&) = delete;
    BlockInUse& operator=(const BlockInUse&) = delete;

    static bool contains(const OdDbStub* block) {
        return std::find(s_blocks.begin(), s_blocks.end(), block) != s_blocks.end();
    }

private:
    static thread_local std::vector<const OdDbStub*> s_blocks;
};

thread_local std::vector<const OdDbStub*> BlockInUse::s_blocks;
} // namespace

OdGeMatrix3d OdDbBlockReference::blockTransform() const {
    assertReadEnabled();
    OdGePoint3d base;
    if (OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(m_blockTableRecord.openObject()))
        base = block->origin();
    return OdGeMatrix3d::translation(m_position.asVector()) * OdGeMatrix3d::planeToWorld(m_normal) *
           OdGeMatrix3d::rotation(m_rotation, OdGeVector3d::kZAxis) *
           OdGeMatrix3d::scaling(OdGeVector3d(m_xScale, m_yScale, m_zScale)) *
           OdGeMatrix3d::translation(-base.asVector());
}

OdResult OdDbBlockReference::setBlockTransform(const OdGeMatrix3d& xform) {
    OdGePoint3d base;
    if (OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(m_blockTableRecord.openObject()))
        base = block->origin();
    // The part before the base point's move: translation, then a linear map whose columns are
    // the scaled block axes.
    OdGeMatrix3d m = xform * OdGeMatrix3d::translation(base.asVector());
    OdGePoint3d origin;
    OdGeVector3d c0, c1, c2;
    m.getCoordSystem(origin, c0, c1, c2);
    double sx = c0.length(), sy = c1.length();
    if (sx == 0.0 || sy == 0.0 || m.isPerspective())
        return eNotApplicable;
    double tol = 1e-9 * sx * sy;
    if (std::fabs(c0.dotProduct(c1)) > tol || std::fabs(c0.dotProduct(c2)) > tol * c2.length() / sy ||
        std::fabs(c1.dotProduct(c2)) > tol * c2.length() / sx)
        return eNotApplicable;
    OdGeVector3d normal = c0.crossProduct(c1).normal();
    assertWriteEnabled();
    m_position = origin;
    m_normal = normal;
    m_xScale = sx;
    m_yScale = sy;
    m_zScale = c2.dotProduct(normal);
    m_rotation = OdGeMatrix3d::arbitraryXAxis(normal).angleTo(c0, normal);
    return eOk;
}

// The block's drawing is the first piece and each attribute one after it: a view that paints in
// parts, or a look that measures in steps, may stop between two attributes of a reference that
// holds a hundred thousand and begin again at the next.
bool OdDbBlockReference::worldDraw(OdGiWorldDraw* wd) const {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockTableRecord().openObject());
    if (!block || BlockInUse::contains(block->objectId().stub()))
        return true;
    BlockInUse inUse(block->objectId().stub());
    const OdUInt64 first = wd->firstPiece();
    if (first == 0) {
        wd->beginPiece(0);
        wd->geometry().pushModelTransform(blockTransform());
        const OdDbBlockSummary summary = block->summary();
        if (!wd->geometry().takeReference(block->objectId().stub(), summary.extents, summary.size)) {
            for (const OdDbObjectId& id : block->entityIds()) {
                if (wd->regenAbort())
                    break;
                OdDbObjectPtr entity = id.openObject();
                // A reference shows its own attributes in place of the block's definitions.
                if (entity && !entity->isErased() && !entity->isKindOf(OdDbAttributeDefinition::desc()))
                    wd->geometry().draw(entity);
            }
        }
        wd->geometry().popModelTransform();
    }
    kAttributes.take(m_attributes.size());
    for (size_t i = first > 0 ? size_t(first - 1) : 0; i < m_attributes.size(); ++i) {
        wd->beginPiece(OdUInt64(i) + 1);
        if (wd->regenAbort())
            return true;
        OdDbAttributePtr attribute = OdDbAttribute::cast(m_attributes[i].openObject());
        if (attribute && !attribute->isErased() && !attribute->isInvisible())
            wd->geometry().draw(attribute);
    }
    return true;
}

OdUInt64 OdDbBlockReference::drawnSize() const {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockTableRecord().openObject());
    const OdUInt64 blockSize = block ? block->summary().size : 0;
    return odSaturatingAdd(blockSize, m_attributes.size() + 1);
}

void OdDbBlockReference::getCurveSegments(OdGeCurveSegments& segments, OdGsMarker) const {
    if (g_segmentDepth >= OdGiSinkWorldDraw::kMaxNesting)
        return;
    DepthScope depth;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockTableRecord().openObject());
    if (!block || BlockInUse::contains(block->objectId().stub()))
        return;
    BlockInUse inUse(block->objectId().stub());
    OdGeMatrix3d xform = blockTransform();
    for (const OdDbObjectId& id : block->entityIds()) {
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
        if (!entity)
            continue;
        OdGeCurveSegments inner;
        entity->getCurveSegments(inner);
        for (OdGeCurveSegment& s : OdGeCurveSegmentOps::transformed(inner, xform))
            segments.push_back(s);
    }
}

void OdDbBlockReference::getInsertionPoints(OdGePoint3dArray& points) const {
    points.append(position());
    for (const OdDbObjectId& id : m_attributes)
        if (OdDbAttributePtr attribute = OdDbAttribute::cast(id.openObject()))
            if (!attribute->isErased())
                attribute->getInsertionPoints(points);
}

// The attributes move with their reference.
OdResult OdDbBlockReference::transformBy(const OdGeMatrix3d& xform) {
    OdResult res = setBlockTransform(xform * blockTransform());
    if (res != eOk)
        return res;
    for (const OdDbObjectId& id : m_attributes)
        if (OdDbAttributePtr attribute = OdDbAttribute::cast(id.openObject(OdDb::kForWrite)))
            attribute->transformBy(xform);
    return eOk;
}

OdResult OdDbBlockReference::getGripPoints(OdGePoint3dArray& grips) const {
    grips.append(position());
    return eOk;
}

OdResult OdDbBlockReference::moveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
    for (unsigned i = 0; i < indices.size(); ++i)
        if (indices[i] != 0)
            return eInvalidIndex;
    if (!indices.isEmpty())
        setPosition(position() + offset);
    return eOk;
}

OdGeMatrix3d OdDbFullSubentPath::blockTransform() const {
    OdGeMatrix3d xform;
    for (unsigned i = 0; i + 1 < m_ids.size(); ++i)
        if (OdDbBlockReferencePtr ref = OdDbBlockReference::cast(m_ids[i].openObject()))
            xform = xform * ref->blockTransform();
    return xform;
}

OdResult OdDbBlockReference::subExplode(OdRxObjectPtrArray& entitySet) const {
    assertReadEnabled();
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(m_blockTableRecord.openObject());
    if (block.isNull())
        return eNotApplicable;
    const OdGeMatrix3d xform = blockTransform();
    OdRxObjectPtrArray pieces;
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
        OdDbEntityPtr entity = OdDbEntity::cast(it->objectId().openObject());
        if (entity.isNull())
            continue;
        OdDbEntityPtr copy;
        const OdResult res = entity->getTransformedCopy(xform, copy);
        if (res != eOk)
            return res;
        pieces.append(OdRxObjectPtr(copy));
    }
    for (unsigned i = 0; i < pieces.size(); ++i)
        entitySet.append(pieces[i]);
    return eOk;
}
