// Which records a drawing can do without: purge keeps in the array only the ids that nothing in
// the drawing needs.

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbFileAccess.h"
#include "OdDbMemoryDxfFiler.h"
#include "OdDbSymbolTable.h"
#include "OdDbSymbolTableRecord.h"
#include "OdDbSymbolTables.h"

#include <unordered_set>

namespace {

struct IdHash {
    size_t operator()(const OdDbObjectId& id) const { return std::hash<const void*>()(id.stub()); }
};
typedef std::unordered_set<OdDbObjectId, IdHash> IdSet;

// A reference that keeps its target alive: a record named by a name group (layer, line type,
// style, block, dimension style) or a hard pointer. Owner and soft pointers, and ownership
// (which goes with the owner), are no reason to keep an object.
bool isKeepingReference(int code) {
    return (code >= 0 && code < 330) || (code >= 340 && code < 350) || (code >= 390 && code < 400);
}

// The records the object names: through its groups and through the applications of its
// extended data.
void addReferences(const OdDbObject* object, OdDbSymbolTable* regApps, IdSet& referenced) {
    OdDbMemoryDxfFilerPtr groups = OdDbMemoryDxfFiler::createNew(object->database());
    object->dxfOutFields(groups);
    for (const OdDbDxfGroup& group : groups->groups())
        if (group.kind == OdDbDxfGroup::kObjectId && !group.id.isNull() && group.id != object->objectId() &&
            isKeepingReference(group.code))
            referenced.insert(group.id);
    if (!regApps)
        return;
    for (OdResBufPtr rb = object->xData(); !rb.isNull(); rb = rb->next())
        if (rb->restype() == 1001)
            referenced.insert(regApps->getAt(rb->getString()));
}

// The records every drawing keeps whatever uses them, and the current ones.
void addBuiltIns(OdDbDatabase* db, IdSet& kept) {
    struct Named {
        OdDbObjectId (OdDbDatabase::*table)() const;
        const char* name;
    };
    const Named builtIns[] = {
        {&OdDbDatabase::getLayerTableId, "0"},
        {&OdDbDatabase::getLinetypeTableId, "ByLayer"},
        {&OdDbDatabase::getLinetypeTableId, "ByBlock"},
        {&OdDbDatabase::getLinetypeTableId, "Continuous"},
        {&OdDbDatabase::getTextStyleTableId, "Standard"},
        {&OdDbDatabase::getDimStyleTableId, "Standard"},
        {&OdDbDatabase::getRegAppTableId, "ACAD"},
    };
    for (const Named& builtIn : builtIns)
        if (OdDbSymbolTablePtr table = OdDbSymbolTable::cast((db->*(builtIn.table))().openObject()))
            kept.insert(table->getAt(OdString(builtIn.name)));
    for (const OdDbObjectId& id :
         {db->getCLAYER(), db->getCELTYPE(), db->getTEXTSTYLE(), db->getDIMSTYLE(), db->getCTABLESTYLE(),
          db->getUCSNAME(), db->getPUCSNAME(), db->getModelSpaceId(), db->getPaperSpaceId()})
        kept.insert(id);
}

} // namespace

void OdDbDatabase::purge(OdDbObjectIdArray& ids) const {
    if (ids.isEmpty())
        return;
    OdDbDatabase* db = const_cast<OdDbDatabase*>(this);
    IdSet referenced;
    addBuiltIns(db, referenced);
    OdDbSymbolTablePtr regApps = OdDbSymbolTable::cast(getRegAppTableId().openObject());
    for (const OdDbObjectId& id : OdDbFileAccess::allObjects(this)) {
        OdDbObjectPtr object = id.openObject();
        if (object.isNull())
            continue;
        addReferences(object, regApps.get(), referenced);
        // Layout blocks and the tables' own structure belong to the drawing itself.
        if (OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(object).get())
            if (block->isLayout())
                referenced.insert(id);
    }
    OdDbObjectIdArray purgeable;
    for (const OdDbObjectId& id : ids)
        if (!referenced.count(id))
            purgeable.push_back(id);
    ids = purgeable;
}
