/*
 * Copies an object by writing its DXF groups to memory, translating the ids in them and reading
 * the groups into a new object of the same class. The work is recursive: cloneEntity calls copyOf,
 * which sends ids to mapped, which may call copyRecord, and a copied block brings its own entities
 * back through cloneEntity. m_map, from source stub to target id, is shared by all these steps and
 * ends the recursion for whatever is already copied.
 */
#include "OdDbDeepCloner.h"

#include "OdDb2dPolyline.h"
#include "OdDb3dPolyline.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbFileAccess.h"
#include "OdDbMemoryDxfFiler.h"
#include "OdDbSymbolTable.h"
#include "OdDbVertexList.h"
#include "OdRxClass.h"

OdDbObjectId OdDbDeepCloner::mapped(const OdDbObjectId& sourceId) {
    if (sourceId.isNull() || sourceId.database() != m_source)
        return OdDbObjectId();
    auto it = m_map.find(sourceId.stub());
    if (it != m_map.end())
        return it->second;
    OdDbObjectPtr object = sourceId.openObject();
    // Only symbol table records are copied on demand. An entity resolves through the map alone,
    // once cloneEntity has entered it.
    if (!object || !object->isKindOf(OdDbSymbolTableRecord::desc()))
        return OdDbObjectId();
    return copyRecord(object);
}

OdDbObjectId OdDbDeepCloner::copyRecord(const OdDbObject* object) {
    const OdDbSymbolTableRecord* record = static_cast<const OdDbSymbolTableRecord*>(object);
    for (const OdDbFileAccess::TableSlot& slot : OdDbFileAccess::tableSlots()) {
        // The owner tells which table the record belongs to; the same slot then picks the matching
        // table of the target.
        if ((m_source->*(slot.member)) != record->ownerId())
            continue;
        OdDbSymbolTablePtr table =
            OdDbSymbolTable::cast((m_target->*(slot.member)).safeOpenObject(OdDb::kForWrite));
        OdDbObjectId existing = table->getAt(record->getName());
        if (!existing.isNull())
            return m_map[record->objectId().stub()] = existing;
        // A source model or paper space is not copied as a block of its own.
        const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(object).get();
        if (block && block->isLayout())
            return OdDbObjectId();
        OdDbSymbolTableRecordPtr copy = OdDbSymbolTableRecord::cast(copyOf(record));
        OdDbObjectId id = table->add(copy);
        // Mapped before the block's entities are cloned, so one of them that names this block gets
        // the new id instead of starting a second copy.
        m_map[record->objectId().stub()] = id;
        copy.release();
        if (block)
            for (const OdDbObjectId& entityId : block->entityIds())
                if (OdDbEntityPtr entity = OdDbEntity::cast(entityId.openObject()))
                    cloneEntity(entity, id);
        return id;
    }
    return OdDbObjectId();
}

OdDbObjectPtr OdDbDeepCloner::copyOf(const OdDbObject* source) {
    OdDbMemoryDxfFilerPtr out = OdDbMemoryDxfFiler::createNew(m_source);
    source->dxfOutFields(out);
    std::vector<OdDbDxfGroup> groups = out->groups();
    for (OdDbDxfGroup& g : groups) {
        // Code 330 holds owner and soft pointers, which are cleared; the copy gets its owner when
        // it is added to the target. Another id, such as the layer under code 8, becomes the
        // target's id or null.
        if (g.kind == OdDbDxfGroup::kObjectId)
            g.id = g.code == 330 ? OdDbObjectId() : mapped(g.id);
    }
    OdDbObjectPtr copy = OdDbObject::cast(source->isA()->create());
    if (!copy)
        throw OdError(eNotApplicable);
    OdDbMemoryDxfFilerPtr in = OdDbMemoryDxfFiler::createNew(m_target);
    in->setGroups(groups);
    copy->dxfInFields(in);
    // Extended data comes along for the applications the target registers (copied if need be).
    if (OdResBufPtr xdata = source->xData()) {
        OdDbSymbolTablePtr apps = OdDbSymbolTable::cast(m_source->getRegAppTableId().openObject());
        // Called for its effect, not its result: it makes sure the application is registered in
        // the target before the extended data is set.
        for (OdResBufPtr rb = xdata; rb; rb = rb->next())
            if (rb->restype() == OdResBuf::kDxfRegAppName && apps)
                mapped(apps->getAt(rb->getString()));
        copy->setXData(xdata);
    }
    return copy;
}

OdDbObjectId OdDbDeepCloner::cloneEntity(const OdDbEntity* entity, const OdDbObjectId& targetBlockId) {
    OdDbEntityPtr copy = OdDbEntity::cast(copyOf(entity));
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(targetBlockId.safeOpenObject(OdDb::kForWrite));
    OdDbObjectId id = block->appendOdDbEntity(copy);
    // Entered before the vertices are copied, so that ids in them that name the polyline lead to
    // its copy.
    m_map[entity->objectId().stub()] = id;
    // Vertices follow their polyline.
    for (const OdDbObjectId& subId : odDbSubEntityIds(entity)) {
        OdDbObjectPtr sub = subId.openObject();
        if (!sub || !sub->isKindOf(OdDbVertex::desc()))
            continue;
        OdDbObjectPtr vertex = copyOf(sub);
        if (OdDb2dPolyline* p2 = OdDb2dPolyline::cast(copy).get())
            p2->appendVertex(OdDb2dVertex::cast(vertex));
        else if (OdDb3dPolyline* p3 = OdDb3dPolyline::cast(copy).get())
            p3->appendVertex(OdDb3dPolylineVertex::cast(vertex));
    }
    return id;
}
