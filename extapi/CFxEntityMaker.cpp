/*
 * Turns a chain of DXF groups into a drawing object. The group-0 name leads to a class, an empty
 * instance of it joins the drawing, and ModifyObjectFromChain then fills that instance from the
 * chain inside a transaction; if the filling fails, the instance is erased again. Dimensions take
 * a path of their own, because their class follows from group 70 and not from the name.
 * MakeSimpleEntity works on the chain last given to SetCurrentChain and leaves the new id in the
 * result id, while class lookups are shared through a cache that lives as long as the maker.
 */
#include "CFxEntityMaker.h"

#include "CFxAPIImpl.h"
#include "CFxDatabase.h"
#include "FxObjectChains.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDimension.h"
#include "OdDbEntity.h"
#include "OdDbBlockReference.h"
#include "OdDbLayout.h"
#include "OdDbLine.h"
#include "OdDbProxyEntity.h"
#include "OdDbProxyObject.h"
#include "OdRxDictionary.h"
#include "kvt_resbufW.h"

namespace {

constexpr int kRtNorm = 5100;
constexpr int kRtError = -5001;
constexpr short kErrnoInvalidRegApp = 33;

// DXF names that have no class of their own under that name.
struct SpecialName {
    const char16_t* name;
    OdRxClass* (*cls)();
};
// DxfNameToClass searches these before the class dictionary. Function pointers are stored, so
// desc() is called at the lookup and not during static initialisation.
const SpecialName kSpecialNames[] = {
    {u"ACAD_ZOMBIE_ENTITY", &OdDbProxyEntity::desc},
    {u"ACAD_ZOMBIE_OBJECT", &OdDbProxyObject::desc},
    {u"3DLINE", &OdDbLine::desc},
    {u"ATTBLOCKREF", &OdDbBlockReference::desc},
    {u"BLOCKREF", &OdDbBlockReference::desc},
};

// The dimension class of each type (group 70, low four bits).
OdRxClass* (*const kDimensionClasses[])() = {
    &OdDbRotatedDimension::desc,   &OdDbAlignedDimension::desc, &OdDb2LineAngularDimension::desc,
    &OdDbDiametricDimension::desc, &OdDbRadialDimension::desc,  &OdDb3PointAngularDimension::desc,
    &OdDbOrdinateDimension::desc,
};

// The value of the first group 70 after the chain's first record; 0 without one.
int DimensionType(const kvt_resbufW* chain) {
    // The mask drops the flag bits above the type: 161 is 0xA1, which gives 1, the aligned
    // dimension. Results from 7 to 15 are possible, and MakeDimensionIn has to reject them.
    for (const kvt_resbufW* rb = chain ? chain->next : nullptr; rb; rb = rb->next)
        if (rb->restype == 70)
            return rb->value.shortValue & 0x0f;
    return 0;
}

} // namespace

// Orders the keys by their text. Without it the map would compare the addresses of the strings,
// and a name read from a chain would never match.
bool CFxEntityMaker::NoCaseLess::operator()(const char16_t* a, const char16_t* b) const {
    return CFxString(a).compareNoCase(CFxString(b)) < 0;
}

CFxEntityMaker::~CFxEntityMaker() {
    Abandon();
}

CFxEntityMaker::CFxEntityMaker(CFxAPIImpl* api) : m_api(api) {
    // The map keeps only the pointers, so a key must outlive the maker, as these literals do.
    m_chainKinds = {{u"DIMENSION", kDimension}, {u"VERTEX", kVertex},   {u"ATTRIB", kAttribute},
                    {u"SEQEND", kSequenceEnd},  {u"ENDBLK", kBlockEnd}, {u"POLYLINE", kPolyline},
                    {u"INSERT", kInsert},       {u"BLOCK", kBlock}};
}

// The name is emptied first, so after a failure it is empty and not left over from an earlier
// chain. The cast only satisfies the lookup's signature; the chain is not changed here.
int ChainTypeName(const kvt_resbufW* chain, CFxString& name) {
    name = CFxString();
    kvt_resbufW* found = nullptr;
    const int status = CFxAPI::GetResBuf(const_cast<kvt_resbufW*>(chain), 0, found);
    if (status != kRtNorm)
        return status;
    if (!found->value.string)
        return kRtError;
    name = CFxString(found->value.string);
    // Upper case lets "line" and "LINE" share one entry of the class cache and match the
    // upper-case special names.
    name.makeUpper();
    return kRtNorm;
}

int CFxEntityMaker::ClassifyChain(const kvt_resbufW* chain, int* kind) {
    if (kind)
        *kind = kNone;
    if (!chain || !kind)
        return kRtError;
    CFxString name;
    const int status = ChainTypeName(chain, name);
    if (status != kRtNorm)
        return status;
    auto it = m_chainKinds.find(name.c_str());
    if (it != m_chainKinds.end()) {
        *kind = it->second;
        return kRtNorm;
    }
    // The table id serves only as a test and is dropped. Whatever is neither a sequence link nor a
    // table name counts as an entity, even an unknown name, which fails later in DxfNameToClass.
    OdDbObjectId table;
    *kind = m_api->GetTableUtils().GetTableId(name, table) == kRtNorm ? kTableRecord : kEntity;
    return kRtNorm;
}

OdDbObjectId CFxEntityMaker::CurrentSpaceId() const {
    return CurrentSpaceIdOf(m_api->GetDatabaseIfAny());
}

OdDbObjectId CFxEntityMaker::CurrentSpaceIdOf(OdDbDatabase* database) {
    if (!database)
        return OdDbObjectId();
    // Model space is the current space while TILEMODE is on: found without the round trip through
    // its layout, which a run of entmake calls would otherwise make for every entity.
    if (database->getTILEMODE())
        return database->getModelSpaceId();
    // With TILEMODE off, the space is the block behind the current layout.
    OdDbLayoutPtr layout = OdDbLayout::cast(database->currentLayoutId().openObject());
    return layout ? layout->getBlockTableRecordId() : OdDbObjectId();
}

// The hooks hear of the entity once it is whole and closed, not of its empty start and filling.
int CFxEntityMaker::MakeSimpleEntity() {
    CKVTDatabaseReactor::MakingScope making(*m_api->GetDatabaseReactor());
    int status = kRtError;
    {
        // The inner scope closes the object before Made is called. AddObject leaves the id null
        // when it fails, so the result id never keeps the object of an earlier call.
        OdDbObjectPtr object;
        OdDbObjectId id;
        status = AddObject(m_currentChain, CurrentSpaceId(), object, id);
        m_resultId = id;
    }
    if (status == kRtNorm)
        making.Made();
    return status;
}

int CFxEntityMaker::AddObject(const kvt_resbufW* chain, const OdDbObjectId& ownerBlockId,
                              OdDbObjectPtr& object, OdDbObjectId& id) {
    CFxString name;
    const int status = ChainTypeName(chain, name);
    if (status != kRtNorm)
        return status;
    OdRxClassPtr cls;
    if (DxfNameToClass(name, cls) != kRtNorm)
        return kRtError;
    OdDbObjectPtr instance = OdDbObject::cast(odrxCreateObject(cls->name()));
    if (!instance)
        return kRtError;
    OdDbDatabase* database = m_api->GetDatabaseIfAny();
    OdDbBlockTableRecordPtr owner = OdDbBlockTableRecord::cast(ownerBlockId.openObject(OdDb::kForWrite));
    OdDbEntityPtr entity = OdDbEntity::cast(instance);
    if (entity && owner) {
        // The defaults go in before the filling, so a group in the chain overrides them, and a
        // property the chain leaves out, such as the layer, keeps the drawing's current setting.
        entity->setDatabaseDefaults(owner->database());
        id = owner->appendOdDbEntity(entity);
    } else if (database) {
        // An object that is no entity has no owner: the maker gives it none.
        id = database->addOdDbObject(instance, OdDbObjectId(), OdDbHandle());
    } else {
        return kRtError;
    }
    // The block is closed before the filling starts, so it is not held open for write while the
    // chain is applied.
    owner.release();
    const int filled = ModifyObjectFromChain(chain, instance, false, m_api);
    if (filled != kRtNorm) {
        // Nothing the chain did not describe stays in the drawing.
        instance->upgradeOpen();
        // The instance already belongs to the drawing, so letting go of the pointer would not
        // remove it; it must be erased, and that needs it open for write.
        instance->erase(true);
        id = OdDbObjectId();
        return kRtError;
    }
    object = instance;
    return kRtNorm;
}

// Looks in the cache, then the special names, then the whole class dictionary. A miss is cached as
// well, as a null class, so an unknown name costs the dictionary walk only once and fails straight
// from the cache afterwards.
int CFxEntityMaker::DxfNameToClass(const CFxString& dxfName, OdRxClassPtr& cls) {
    cls.release();
    auto cached = m_classCache.find(dxfName);
    if (cached != m_classCache.end()) {
        cls = cached->second;
        return cls ? kRtNorm : kRtError;
    }
    OdRxClassPtr found;
    for (const SpecialName& special : kSpecialNames)
        if (dxfName == CFxString(special.name)) {
            found = special.cls();
            break;
        }
    if (!found) {
        // The walk is in sorted order and stops at the first match, so that order decides between
        // classes sharing a DXF name. Classes without a DXF name are passed over.
        for (OdRxDictionaryIteratorPtr it = odrxClassDictionary()->newIterator(OdRx::kDictSorted);
             !it->done(); it->next()) {
            OdRxClass* candidate = OdRxClass::cast(it->object()).get();
            if (candidate && !candidate->dxfName().isEmpty() && CFxString(candidate->dxfName()) == dxfName) {
                found = candidate;
                break;
            }
        }
    }
    m_classCache[dxfName] = found;
    cls = found;
    return cls ? kRtNorm : kRtError;
}

int CFxEntityMaker::MakeDimension(const kvt_resbufW* chain, OdDbObjectId& id) {
    return MakeDimensionIn(chain, CurrentSpaceId(), id);
}

int CFxEntityMaker::MakeDimensionIn(const kvt_resbufW* chain, const OdDbObjectId& ownerBlockId,
                                    OdDbObjectId& id) {
    CFxString name;
    const int status = ChainTypeName(chain, name);
    if (status != kRtNorm)
        return status;
    if (!name.equalNoCase(CFxString(u"DIMENSION")))
        return kRtError;
    const int type = DimensionType(chain);
    OdDbDatabase* database = m_api->GetDatabaseIfAny();
    // The array has seven classes, for types 0 to 6; a type such as 9 would index past its end.
    if (type >= static_cast<int>(std::size(kDimensionClasses)) || !database)
        return kRtError;
    OdDbDimensionPtr dimension = OdDbDimension::cast(odrxCreateObject(kDimensionClasses[type]()->name()));
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(ownerBlockId.openObject(OdDb::kForWrite));
    if (!dimension || !space)
        return kRtError;
    dimension->setDatabaseDefaults(database);
    // The new id stays local until the filling has succeeded, so the caller's id is untouched by a
    // failure.
    const OdDbObjectId made = space->appendOdDbEntity(dimension);
    space.release();
    if (ModifyObjectFromChain(chain, dimension, false, m_api) != kRtNorm) {
        dimension->upgradeOpen();
        dimension->erase(true);
        return kRtError;
    }
    // The block the chain's group 2 named is not the new dimension's.
    dimension->upgradeOpen();
    dimension->setDimBlockId(OdDbObjectId(), true);
    id = made;
    return kRtNorm;
}

// The order matters: open the transaction, note the owner, open for write, apply a copy of the
// chain, restore the owner, commit. An object without a database goes through the same steps with
// no transaction.
int ModifyObjectFromChain(const kvt_resbufW* chain, OdDbObjectPtr object, bool mergeXdata, CFxAPIImpl* api) {
    if (!object || !api)
        return kRtError;
    OdDbDatabase* database = object->database();
    if (database)
        database->startTransaction();
    try {
        // Noted before the chain is applied, because afterwards the old owner could no longer be
        // told. An object that had none is left with whatever owner it has after the filling.
        const OdDbObjectId owner = object->isDBRO() ? object->ownerId() : OdDbObjectId();
        if (object->isDBRO() && object->openMode() != OdDb::kForWrite)
            object->upgradeOpen();
        // The reading may edit the chain for a while (and the merge for good): it works on a copy.
        kvt_resbufW* copy = nullptr;
        // A null chain skips the copy and is passed on as null. A failed copy throws, so that it
        // takes the same abort path as any other drawing-library error.
        if (chain && api->CopyResbufW(chain, &copy) != kRtNorm)
            throw OdError(eOutOfMemory);
        // Holds the pointer by reference, so it frees the head the variable has at the end of the
        // scope, also when an exception leaves the block.
        struct Release {
            CFxAPIImpl* api;
            kvt_resbufW*& chain;
            ~Release() { api->FreeResbufChainW(chain); }
        } release{api, copy};
        ResbufChainToObject(object, copy, mergeXdata, api);
        // An owner group in the chain never moves the object.
        if (!owner.isNull() && object->ownerId() != owner)
            object->setOwnerId(owner);
    } catch (const OdError& error) {
        if (database)
            database->abortTransaction();
        if (error.code() == eInvalidRegApp)
            api->SetErrno(kErrnoInvalidRegApp);
        return kRtError;
    } catch (...) {
        // Other exceptions are passed on to the caller, but only after the abort, so the
        // transaction is not left open.
        if (database)
            database->abortTransaction();
        throw;
    }
    if (database)
        database->endTransaction();
    return kRtNorm;
}
