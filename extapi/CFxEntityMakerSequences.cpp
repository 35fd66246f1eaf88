// The entity maker's state machine and the polyline and block reference sequences: POLYLINE,
// VERTEX ..., SEQEND and INSERT, ATTRIB ..., SEQEND, outside a block definition made in the
// current space, inside one kept as chains for its end.
#include "CFxAPIImpl.h"
#include "CFxDatabase.h"
#include "CFxEntityMaker.h"
#include "OdDb2dPolyline.h"
#include "OdDb3dPolyline.h"
#include "OdDbAttribute.h"
#include "OdDbBlockReference.h"
#include "OdDbMInsertBlock.h"
#include "OdDbPolyFaceMesh.h"
#include "OdDbPolygonMesh.h"
#include "kvt_resbufW.h"

namespace {

constexpr int kRtNorm = 5100;
constexpr int kRtError = -5001;
// No pending bit is set in this value, as 1 & 0xFFF00 is 0, so the chain after a failure starts
// afresh.
constexpr int kStateAfterFailure = 1;

// The low byte of the first group 70 after the chain's first record; 0 without one.
int Flags70(const kvt_resbufW* chain) {
    // The search starts behind the first record and ends at the first group 70, so a later one
    // does not count. A value of 264 (0x108) gives 8.
    for (const kvt_resbufW* rb = chain ? chain->next : nullptr; rb; rb = rb->next)
        if (rb->restype == 70)
            return rb->value.shortValue & 0xff;
    return 0;
}

// Polyline flags that choose the class, in the order they take precedence.
constexpr int kPolyFaceFlag = 0x40, kPolygonMeshFlag = 0x10, k3dPolylineFlag = 0x08;
// Vertex flags.
constexpr int kFaceRecordFlag = 0x80, kMeshVertexFlag = 0x40, k3dVertexFlag = 0x20;

OdDbObjectIteratorPtr VertexIteratorOf(const OdDbObject* polyline) {
    if (const OdDbVertexListCurve* curve = dynamic_cast<const OdDbVertexListCurve*>(polyline))
        return curve->vertexIterator();
    if (const OdDbVertexListEntity* mesh = dynamic_cast<const OdDbVertexListEntity*>(polyline))
        return mesh->vertexIterator();
    return OdDbObjectIteratorPtr();
}

} // namespace

// ---- the state machine -----------------------------------------------------------------------

int CFxEntityMaker::MakeEntityFromChain(const int* kindPtr) {
    // Without a kind the call fails and leaves a pending sequence as it was; kNone, by contrast,
    // gives up everything pending.
    if (!kindPtr)
        return kRtError;
    const int kind = *kindPtr;
    if (kind == kNone) {
        Abandon();
        m_sequenceState = kStateAfterFailure;
        return kRtError;
    }
    // The pending bits, 8 to 19, are carried over beside the new kind. The steps change this copy
    // only; it becomes m_sequenceState once the step has succeeded.
    int newState = kind | (m_sequenceState & 0xFFF00);
    // Any chain but an attribute or the sequence end ends a pending reference: inside a
    // definition its record joins the collected entries; outside, the kept attributes are
    // dropped and the reference stays without them.
    if ((m_sequenceState & kInsertPending) && kind != kAttribute && kind != kSequenceEnd) {
        // The bit goes first and newState is built anew; otherwise the chain would go to
        // InsertStep, which refuses an entity or a polyline.
        m_sequenceState &= ~kInsertPending;
        newState = kind | (m_sequenceState & 0xFFF00);
        if (InsideBlock())
            FinishInsert();
        FreeAttributeChains();
        m_pendingReference = OdDbObjectId();
    }
    // Stays as it is for a vertex, attribute, sequence end or block end with nothing pending: no
    // branch below takes it.
    int status = kRtError;
    // The innermost sequence is asked first. With a polyline open inside a definition both bits
    // are set, and a vertex has to reach PolylineStep, as BlockStep refuses it.
    if (newState & kPolylinePending) {
        status = PolylineStep(kind, newState);
    } else if (newState & kInsertPending) {
        status = InsertStep(kind, newState);
    } else if (newState & kBlockPending) {
        status = BlockStep(kind, newState);
    } else if (kind == kEntity) {
        m_api->StartUndoGroup();
        status = MakeSimpleEntity();
    } else if (kind == kDimension) {
        m_api->StartUndoGroup();
        OdDbObjectId id;
        status = MakeDimension(m_currentChain, id);
        m_resultId = id;
    } else if (kind == kPolyline) {
        status = PolylineStep(kind, newState);
    } else if (kind == kInsert) {
        status = InsertStep(kind, newState);
    } else if (kind == kBlock) {
        status = BlockStep(kind, newState);
    }
    if (status == kRtNorm) {
        m_sequenceState = newState;
    } else {
        // A refused chain costs the whole sequence, and inside a definition everything collected
        // for it so far.
        m_sequenceState = kStateAfterFailure;
        Abandon();
    }
    return status;
}

int CFxEntityMaker::PolylineStep(int kind, int& newState) {
    switch (kind) {
    case kVertex:
        return AppendVertex();
    case kSequenceEnd: {
        const bool pending = (m_sequenceState & kPolylinePending) != 0;
        newState &= ~kPolylinePending;
        return pending ? FinishPolyline() : kRtError;
    }
    case kPolyline:
        // A second POLYLINE before the sequence end is an error, and the caller then abandons the
        // first one too. The test reads m_sequenceState, which still holds the state before this
        // chain.
        if (m_sequenceState & kPolylinePending) {
            newState &= ~kPolylinePending;
            return kRtError;
        }
        newState |= kPolylinePending;
        return StartPolyline();
    default:
        return kRtError;
    }
}

// A second kInsert needs no check like that of PolylineStep: MakeEntityFromChain has ended the
// pending reference before it comes here.
int CFxEntityMaker::InsertStep(int kind, int& newState) {
    switch (kind) {
    case kAttribute:
        return AddAttribute();
    case kSequenceEnd:
        newState &= ~kInsertPending;
        return FinishInsert();
    case kInsert:
        newState |= kInsertPending;
        return StartInsert();
    default:
        return kRtError;
    }
}

int CFxEntityMaker::BlockStep(int kind, int& newState) {
    switch (kind) {
    case kEntity:
    case kDimension:
        return CollectEntity();
    case kBlockEnd: {
        const bool pending = (m_sequenceState & kBlockPending) != 0;
        newState &= ~kBlockPending;
        return pending ? MakeBlockDefinition() : kRtError;
    }
    // These steps set their own pending bit beside kBlockPending, so the vertices or attributes
    // that follow go to the inner sequence until its end clears the bit.
    case kPolyline:
        return PolylineStep(kind, newState);
    case kInsert:
        return InsertStep(kind, newState);
    case kBlock:
        if (m_sequenceState & kBlockPending) {
            newState &= ~kBlockPending;
            return kRtError;
        }
        newState |= kBlockPending;
        return StartBlock();
    default:
        return kRtError;
    }
}

void CFxEntityMaker::FreeAttributeChains() {
    // The chains are the copies made by AddAttribute and belong to this object. Clearing the list
    // afterwards keeps a second call from freeing them again.
    for (kvt_resbufW* chain : m_attributeChains)
        m_api->FreeResbufChainW(chain);
    m_attributeChains.clear();
}

// Drops the pending objects, records and chains of polylines, references and definitions alike. A
// reference that StartInsert has already appended stays in the drawing, as only its id is
// forgotten here.
void CFxEntityMaker::Abandon() {
    m_pendingPolyline.release();
    m_polylineRecord.reset();
    m_blockPolylineRecord.reset();
    m_blockReferenceRecord.reset();
    FreeAttributeChains();
    m_pendingReference = OdDbObjectId();
    m_collected.clear();
    m_pendingBlock.release();
    m_api->FreeResbufChainW(m_blockHeader);
    // Abandon can run again before another header is set, and must not free this one twice.
    m_blockHeader = nullptr;
    m_blockOwner.clear();
}

// ---- polylines -------------------------------------------------------------------------------

OdDbEntityPtr CFxEntityMaker::CreatePolyline(const kvt_resbufW* chain) const {
    // The first flag that fits decides: 80 (0x50) gives a poly face mesh though the polygon mesh
    // bit is set too, 8 gives a 3D polyline, 1 or no group 70 a 2D one.
    const int flags = Flags70(chain);
    OdDbEntityPtr polyline;
    if (flags & kPolyFaceFlag)
        polyline = OdDbPolyFaceMesh::createObject();
    else if (flags & kPolygonMeshFlag)
        polyline = OdDbPolygonMesh::createObject();
    else if (flags & k3dPolylineFlag)
        polyline = OdDb3dPolyline::createObject();
    else
        polyline = OdDb2dPolyline::createObject();
    polyline->setDatabaseDefaults(m_api->GetDatabaseIfAny());
    return polyline;
}

OdDbEntityPtr CFxEntityMaker::CreateVertex(const kvt_resbufW* chain) const {
    const int flags = Flags70(chain);
    OdDbEntityPtr vertex;
    // Both bits together have to be tested before either alone: 192 (0x80 + 0x40) is a vertex of a
    // poly face mesh, 128 a face record, 64 a polygon mesh vertex. 32 gives a 3D vertex, and 0 a
    // 2D one.
    if ((flags & kFaceRecordFlag) && (flags & kMeshVertexFlag))
        vertex = OdDbPolyFaceMeshVertex::createObject();
    else if (flags & kFaceRecordFlag)
        vertex = OdDbFaceRecord::createObject();
    else if (flags & kMeshVertexFlag)
        vertex = OdDbPolygonMeshVertex::createObject();
    else if (flags & k3dVertexFlag)
        vertex = OdDb3dPolylineVertex::createObject();
    else
        vertex = OdDb2dVertex::createObject();
    vertex->setDatabaseDefaults(m_api->GetDatabaseIfAny());
    return vertex;
}

// Finds the polyline's class by trial casts; a vertex of a class that does not fit, such as a 3D
// vertex for a 2D polyline, is passed over without an error. The plain pointers hold no reference,
// so the caller must keep both objects alive.
void CFxEntityMaker::AppendVertexTo(OdDbEntity* polyline, OdDbEntity* vertex) {
    try {
        if (OdDb2dPolyline* p = OdDb2dPolyline::cast(polyline).get()) {
            if (OdDb2dVertex* v = OdDb2dVertex::cast(vertex).get())
                p->appendVertex(v);
        } else if (OdDb3dPolyline* p = OdDb3dPolyline::cast(polyline).get()) {
            if (OdDb3dPolylineVertex* v = OdDb3dPolylineVertex::cast(vertex).get())
                p->appendVertex(v);
        } else if (OdDbPolyFaceMesh* p = OdDbPolyFaceMesh::cast(polyline).get()) {
            if (OdDbPolyFaceMeshVertex* v = OdDbPolyFaceMeshVertex::cast(vertex).get())
                p->appendVertex(v);
            else if (OdDbFaceRecord* f = OdDbFaceRecord::cast(vertex).get())
                p->appendFaceRecord(f);
        } else if (OdDbPolygonMesh* p = OdDbPolygonMesh::cast(polyline).get()) {
            if (OdDbPolygonMeshVertex* v = OdDbPolygonMeshVertex::cast(vertex).get())
                p->appendVertex(v, v->vertexType());
        }
    } catch (const OdError&) {
        // A vertex the polyline does not take is left out; its chain keeps its place.
    }
}

int CFxEntityMaker::StartPolyline() {
    if (InsideBlock()) {
        m_blockPolylineRecord.emplace(m_api, CollectedEntity::kPolyline, m_currentChain);
        return m_blockPolylineRecord->IsValid() ? kRtNorm : kRtError;
    }
    CFxString name;
    const int status = ChainTypeName(m_currentChain, name);
    if (status != kRtNorm)
        return status;
    // The object takes only its class from the chain and is not in the drawing yet. The record
    // keeps the chain, whose groups FillPolyline applies once the object is appended.
    m_pendingPolyline = CreatePolyline(m_currentChain);
    m_polylineRecord.emplace(m_api, CollectedEntity::kPolyline, m_currentChain);
    return m_polylineRecord->IsValid() ? kRtNorm : kRtError;
}

int CFxEntityMaker::AppendVertex() {
    if (InsideBlock())
        return m_blockPolylineRecord && m_blockPolylineRecord->AddSubChain(m_currentChain) ? kRtNorm
                                                                                           : kRtError;
    CFxString name;
    const int status = ChainTypeName(m_currentChain, name);
    if (status != kRtNorm)
        return status;
    if (!m_pendingPolyline || !m_polylineRecord)
        return kRtError;
    // The vertex joins the polyline with defaults alone, which settles its class and place; its
    // groups wait in the sub chain until FillPolyline can open it by id.
    OdDbEntityPtr vertex = CreateVertex(m_currentChain);
    AppendVertexTo(m_pendingPolyline, vertex);
    return m_polylineRecord->AddSubChain(m_currentChain) ? kRtNorm : kRtError;
}

int CFxEntityMaker::FinishPolyline() {
    if (InsideBlock()) {
        if (!m_blockPolylineRecord)
            return kRtError;
        m_collected.push_back(std::move(*m_blockPolylineRecord));
        // A moved-from optional still counts as filled; without the reset a later vertex would be
        // added to the emptied record.
        m_blockPolylineRecord.reset();
        return kRtNorm;
    }
    m_api->StartUndoGroup();
    // A polyline without vertices is refused before anything reaches the drawing.
    if (!m_pendingPolyline || !m_polylineRecord || m_polylineRecord->SubChains().empty()) {
        m_pendingPolyline.release();
        return kRtError;
    }
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(CurrentSpaceId().openObject(OdDb::kForWrite));
    if (!space)
        return kRtError;
    const OdDbObjectId id = space->appendOdDbEntity(m_pendingPolyline);
    space.release();
    // Closing it brings its vertices into the drawing.
    m_pendingPolyline.release();
    const int status = FillPolyline(id, *m_polylineRecord);
    if (status == kRtNorm)
        m_resultId = id;
    m_polylineRecord.reset();
    return status;
}

// Applies the kept chains to the appended polyline and then to its vertices. One refused chain
// erases the polyline, so that no half filled one stays.
int CFxEntityMaker::FillPolyline(const OdDbObjectId& polylineId, const CollectedEntity& record) {
    OdDbObjectPtr polyline = polylineId.openObject(OdDb::kForWrite);
    if (!polyline)
        return kRtError;
    int status = ModifyObjectFromChain(record.Chain(), polyline, false, m_api);
    const std::vector<kvt_resbufW*>& chains = record.SubChains();
    OdDbObjectIteratorPtr it = status == kRtNorm ? VertexIteratorOf(polyline) : OdDbObjectIteratorPtr();
    // Vertices and sub chains are walked in step, the first vertex with chain 0, and the walk ends
    // with the shorter of the two or at the first failure.
    for (size_t i = 0; it && !it->done() && i < chains.size() && status == kRtNorm; it->step(), ++i) {
        OdDbObjectPtr vertex = it->objectId().openObject(OdDb::kForWrite);
        status = vertex ? ModifyObjectFromChain(chains[i], vertex, false, m_api) : kRtError;
    }
    if (status != kRtNorm) {
        polyline->upgradeOpen();
        polyline->erase(true);
    }
    return status;
}

// ---- block references ------------------------------------------------------------------------

OdDbEntityPtr CFxEntityMaker::CreateReference(const kvt_resbufW* chain) const {
    bool named = false, multiple = false;
    for (const kvt_resbufW* rb = chain ? chain->next : nullptr; rb; rb = rb->next) {
        if (rb->restype == 2)
            named = true;
        if (rb->restype == 70 || rb->restype == 71) {
            multiple = rb->value.shortValue > 1;
            break;
        }
    }
    if (!named)
        return OdDbEntityPtr();
    OdDbEntityPtr reference = multiple ? OdDbEntityPtr(OdDbMInsertBlock::createObject())
                                       : OdDbEntityPtr(OdDbBlockReference::createObject());
    reference->setDatabaseDefaults(m_api->GetDatabaseIfAny());
    return reference;
}

// Outside a definition the reference goes into the drawing at once, unlike a polyline, which waits
// for its sequence end: FinishInsert later opens it by id to add the attributes.
int CFxEntityMaker::StartInsert() {
    if (InsideBlock()) {
        m_blockReferenceRecord.emplace(m_api, CollectedEntity::kReference, m_currentChain);
        return m_blockReferenceRecord->IsValid() ? kRtNorm : kRtError;
    }
    m_api->StartUndoGroup();
    m_pendingReference = OdDbObjectId();
    OdDbEntityPtr reference = CreateReference(m_currentChain);
    if (!reference)
        return kRtError;
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(CurrentSpaceId().openObject(OdDb::kForWrite));
    if (!space)
        return kRtError;
    const OdDbObjectId id = space->appendOdDbEntity(reference);
    space.release();
    m_pendingReference = id;
    // A reference to a block the drawing lacks would draw nothing and file as damage.
    if (ModifyObjectFromChain(m_currentChain, reference, false, m_api) != kRtNorm ||
        OdDbBlockReference::cast(reference)->blockTableRecord().isNull()) {
        // The reference was appended before its chain was applied, so a refusal has to take it out
        // again and forget its id.
        reference->upgradeOpen();
        reference->erase(true);
        m_pendingReference = OdDbObjectId();
        return kRtError;
    }
    m_resultId = id;
    return kRtNorm;
}

int CFxEntityMaker::AddAttribute() {
    if (InsideBlock())
        return m_blockReferenceRecord && m_blockReferenceRecord->AddSubChain(m_currentChain) ? kRtNorm
                                                                                             : kRtError;
    // The copy has to outlive this call, since the attributes are made only in FinishInsert.
    // m_attributeChains owns it until FreeAttributeChains.
    kvt_resbufW* copy = nullptr;
    if (m_api->CopyResbufW(m_currentChain, &copy) != kRtNorm || !copy)
        return kRtError;
    m_attributeChains.push_back(copy);
    return kRtNorm;
}

int CFxEntityMaker::FinishInsert() {
    if (InsideBlock()) {
        if (m_blockReferenceRecord) {
            m_collected.push_back(std::move(*m_blockReferenceRecord));
            m_blockReferenceRecord.reset();
        }
        return kRtNorm;
    }
    if (m_pendingReference.isNull())
        return kRtError;
    m_api->StartUndoGroup();
    OdDbDatabase* database = m_api->GetDatabaseIfAny();
    for (const kvt_resbufW* chain : m_attributeChains) {
        OdDbAttributePtr attribute = OdDbAttribute::createObject();
        // Without them an attribute would have no layer or text style at all.
        attribute->setDatabaseDefaults(database);
        // The reference is opened anew for each attribute. Both are closed before the attribute's
        // chain is applied, because that step opens the attribute again by id for writing.
        OdDbBlockReferencePtr reference =
            OdDbBlockReference::cast(m_pendingReference.openObject(OdDb::kForWrite));
        if (!reference)
            break;
        const OdDbObjectId attributeId = reference->appendAttribute(attribute);
        reference.release();
        attribute.release();
        if (OdDbObjectPtr made = attributeId.openObject(OdDb::kForWrite))
            ModifyObjectFromChain(chain, made, false, m_api);
    }
    kvt_resbufW* copy = nullptr;
    CFxString name;
    // The type name is checked before group 0 is removed. The removal works on a copy, which
    // leaves the current chain whole.
    if (m_api->CopyResbufW(m_currentChain, &copy) == kRtNorm && ChainTypeName(copy, name) == kRtNorm) {
        m_api->RemoveResbufByType(&copy, 0);
        OdDbBlockReferencePtr reference =
            OdDbBlockReference::cast(m_pendingReference.openObject(OdDb::kForWrite));
        OdDbObjectPtr end = reference ? reference->openSequenceEnd(OdDb::kForWrite) : OdDbObjectPtr();
        // A sequence end is made only where the reference has none at all; one that has an id but
        // does not open is not replaced.
        if (reference && !end && reference->sequenceEndId().isNull() && database) {
            OdDbSequenceEndPtr made = OdDbSequenceEnd::createObject();
            made->setPropertiesFrom(reference);
            // The end is added to the database with the reference as its owner, and only then has
            // an id the reference can record.
            const OdDbObjectId endId = database->addOdDbObject(made, m_pendingReference);
            odDbRecordSequenceEnd(reference, endId);
            end = made;
        }
        if (end)
            ModifyObjectFromChain(copy, end, false, m_api);
    }
    // Stands outside the condition, so that a copy whose type name was refused is freed too.
    m_api->FreeResbufChainW(copy);
    m_resultId = m_pendingReference;
    FreeAttributeChains();
    m_pendingReference = OdDbObjectId();
    return kRtNorm;
}
