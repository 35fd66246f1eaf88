// Entity access of the extension API: walking the entities of the drawing, reading and changing
// their object data chains, making, erasing and restoring them, and finding them by handle.

#include "CFxAPIImpl.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxGsModel.h"
#include "CFxString.h"
#include "FxEntityChainCheck.h"
#include "FxObjectChains.h"
#include "OdDb2dPolyline.h"
#include "OdDb3dPolyline.h"
#include "OdDbPolyFaceMesh.h"
#include "OdDbPolygonMesh.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbHandle.h"
#include "OdWcMatch.h"
#include "kvt_resbufW.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <string>
#include <type_traits>
#include <vector>

namespace {

constexpr int kRtNorm = 5100;
constexpr int kRtError = -5001;
constexpr short kErrnoBadName = 2;
constexpr short kErrnoNotInOwner = 8;
constexpr int kXDataStart = -3;
constexpr int kRegAppName = 1001;

// A null pointer and {0, 0} name no entity.
bool IsNullName(const int64_t* name) {
    return !name || (name[0] == 0 && name[1] == 0);
}

void SetNullName(int64_t* name) {
    if (name)
        name[0] = name[1] = 0;
}

// The entity name of a non-null id: 5100; -5001 for a null id or no output.
int NameOf(const OdDbObjectId& id, int64_t* out) {
    if (id.isNull())
        return kRtError;
    return CFxAPI::GetEntityName(id, out);
}

OdDbObjectIteratorPtr BlockIterator(const OdDbObjectId& blockId) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
    return block ? block->newIterator(true, true) : OdDbObjectIteratorPtr();
}

// The entity the iterator stands on, or null past either end.
OdDbObjectId Current(const OdDbObjectIteratorPtr& it) {
    return it && !it->done() ? it->objectId() : OdDbObjectId();
}

// Of two entities (either may be null) the one with the smaller handle, or the greater.
OdDbObjectId Pick(const OdDbObjectId& a, const OdDbObjectId& b, bool smaller) {
    if (a.isNull() || b.isNull())
        return a.isNull() ? b : a;
    const bool aFirst = a.getHandle() < b.getHandle();
    return aFirst == smaller ? a : b;
}

// The last entity of a block that is not erased; null for none.
OdDbObjectId LastEntity(const OdDbObjectId& blockId) {
    OdDbObjectIteratorPtr it = BlockIterator(blockId);
    if (!it)
        return OdDbObjectId();
    it->start(false, true);
    return Current(it);
}

// The characters that make an application name a pattern.
bool IsPattern(const CFxString& name) {
    static const char16_t kPatternChars[] = u"[]*,@#~-.?`";
    for (const char16_t c : name.str())
        for (const char16_t* p = kPatternChars; *p; ++p)
            if (c == *p)
                return true;
    return false;
}

// Whether an application name is one of the plain names (any case) or matches a pattern.
bool ApplicationWanted(const char16_t* application, const std::vector<CFxString>& plain,
                       const std::vector<CFxString>& patterns) {
    const CFxString name(application ? application : u"");
    for (const CFxString& p : plain)
        if (name.equalNoCase(p))
            return true;
    for (const CFxString& p : patterns)
        if (odutWcMatchNoCase(name.toOdString(), p.toOdString()))
            return true;
    return false;
}

} // namespace

bool CFxAPIImpl::IsComplexEntity(const OdDbObject* object) {
    if (!object)
        return false;
    // A walk asks for every entity, mostly of one class: the last class found simple is known.
    thread_local const OdRxClass* lastSimple = nullptr;
    const OdRxClass* cls = object->isA();
    if (cls == lastSimple)
        return false;
    const bool complex =
        object->isKindOf(OdDbBlockReference::desc()) || object->isKindOf(OdDb2dPolyline::desc()) ||
        object->isKindOf(OdDb3dPolyline::desc()) || object->isKindOf(OdDbPolyFaceMesh::desc()) ||
        object->isKindOf(OdDbPolygonMesh::desc());
    if (!complex)
        lastSimple = cls;
    return complex;
}

// The casts below test the class first: a walk calls them for every entity.
OdDbObjectIteratorPtr CFxAPIImpl::OpenSubEntityIterator(const OdDbObject* object) {
    if (!object)
        return OdDbObjectIteratorPtr();
    if (object->isKindOf(OdDbBlockTableRecord::desc()))
        return static_cast<const OdDbBlockTableRecord*>(object)->newIterator(true, true);
    if (object->isKindOf(OdDbBlockReference::desc()))
        return static_cast<const OdDbBlockReference*>(object)->attributeIterator();
    if (object->isKindOf(OdDb2dPolyline::desc()))
        return static_cast<const OdDb2dPolyline*>(object)->vertexIterator();
    if (object->isKindOf(OdDb3dPolyline::desc()))
        return static_cast<const OdDb3dPolyline*>(object)->vertexIterator();
    if (object->isKindOf(OdDbPolyFaceMesh::desc()) || object->isKindOf(OdDbPolygonMesh::desc()))
        return static_cast<const OdDbVertexListEntity*>(object)->vertexIterator();
    return OdDbObjectIteratorPtr();
}

OdDbObjectPtr CFxAPIImpl::OpenSequenceEnd(const OdDbObject* object) {
    if (!object)
        return OdDbObjectPtr();
    if (object->isKindOf(OdDbBlockReference::desc()))
        return static_cast<const OdDbBlockReference*>(object)->openSequenceEnd(OdDb::kForRead);
    if (object->isKindOf(OdDb2dPolyline::desc()))
        return static_cast<const OdDb2dPolyline*>(object)->openSequenceEnd(OdDb::kForRead);
    if (object->isKindOf(OdDb3dPolyline::desc()))
        return static_cast<const OdDb3dPolyline*>(object)->openSequenceEnd(OdDb::kForRead);
    if (object->isKindOf(OdDbPolyFaceMesh::desc()) || object->isKindOf(OdDbPolygonMesh::desc()))
        return static_cast<const OdDbVertexListEntity*>(object)->openSequenceEnd(OdDb::kForRead);
    return OdDbObjectPtr();
}

// ---------------------------------------------------------------------------------------------
// Walking

int CFxAPIImpl::FirstEntity(int64_t* out) {
    OdDbDatabase* db = GetDatabaseIfAny();
    const OdDbObjectId model = Current(BlockIterator(db->getModelSpaceId()));
    const OdDbObjectId paper = Current(BlockIterator(db->getPaperSpaceId()));
    return NameOf(Pick(model, paper, true), out);
}

int CFxAPIImpl::EntNext(const int64_t* name, int64_t* out) {
    ClearError();
    OdDbDatabase* db = GetDatabaseIfAny();
    if (!db || !out)
        return kRtError;
    OdDbObjectId id;
    // A name of no entity is a bad name (ERRNO 2); the end of the walk is a failure of its own
    // (ERRNO 5, set for every failure without a number).
    if (!IsNullName(name) && EntityId(name, id) != kRtNorm)
        return RefuseWith(kErrnoBadName);
    int status = kRtError;
    if (id.isNull()) {
        status = FirstEntity(out);
    } else {
        OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
        if (!object || !object->isKindOf(OdDbEntity::desc()))
            return RefuseWith(kErrnoBadName);
        // A complex entity is followed by its attributes or vertices, then its sequence end.
        if (IsComplexEntity(object)) {
            OdDbObjectIteratorPtr sub = OpenSubEntityIterator(object);
            if (sub && !sub->done())
                return NameOf(sub->objectId(), out);
            if (OdDbObjectPtr end = OpenSequenceEnd(object))
                return NameOf(end->objectId(), out);
        } else if (NextByPosition(db, id, out, status)) {
            return status;
        }
        status = NextBySearch(db, object, out);
    }
    if (status == kRtNorm)
        RememberEntNextAnswer(db, out);
    return status;
}

namespace {

// The first position from `at` on whose entity is not erased; the list's size for none.
std::size_t SkipErased(const std::vector<OdDbObjectId>& ids, std::size_t at) {
    while (at < ids.size() && (!ids[at].isValid() || ids[at].isErased()))
        ++at;
    return at;
}

// Model space and the current paper space are walked as one sequence: the one for the other.
OdDbObjectId OtherSpace(OdDbDatabase* db, const OdDbObjectId& block) {
    const OdDbObjectId model = db->getModelSpaceId();
    const OdDbObjectId paper = db->getPaperSpaceId();
    return block == model ? paper : block == paper ? model : OdDbObjectId();
}

OdDbBlockTableRecordPtr OpenBlock(const OdDbObjectId& id) {
    return OdDbBlockTableRecord::cast(id.openObject());
}

} // namespace

// Blocks only ever append entities, so the positions of the last answer stay valid; the checks
// below catch a walk that does not continue from it (or a drawing whose handles do not ascend).
bool CFxAPIImpl::NextByPosition(OdDbDatabase* db, const OdDbObjectId& id, int64_t* out, int& status) {
    EntNextPosition& at = m_entNextPosition;
    if (id != at.entity)
        return false;
    OdDbBlockTableRecordPtr block = OpenBlock(at.block);
    if (!block || !block->entityHandlesAscend())
        return false;
    const std::vector<OdDbObjectId>& ids = block->entityIds();
    if (at.index >= ids.size() || ids[at.index] != id)
        return false;
    // Model space stays; the current paper space changes with the layout.
    const OdDbObjectId paper = db->getPaperSpaceId();
    const OdDbObjectId otherBlockId = at.otherBlock;
    if (otherBlockId.isNull() ? at.block == paper : paper != at.block && paper != otherBlockId)
        return false;
    const std::size_t next = SkipErased(ids, at.index + 1);
    const OdDbObjectId nextId = next < ids.size() ? ids[next] : OdDbObjectId();
    if (otherBlockId.isNull()) {
        at = EntNextPosition{nextId, at.block, next, OdDbObjectId(), 0};
        status = NameOf(nextId, out);
        return true;
    }
    OdDbBlockTableRecordPtr other = OpenBlock(otherBlockId);
    if (!other || !other->entityHandlesAscend())
        return false;
    const std::vector<OdDbObjectId>& otherIds = other->entityIds();
    if (at.otherIndex > otherIds.size() ||
        (at.otherIndex > 0 && !(otherIds[at.otherIndex - 1].getHandle() < id.getHandle())))
        return false;
    const std::size_t otherNext = SkipErased(otherIds, at.otherIndex);
    const OdDbObjectId otherId = otherNext < otherIds.size() ? otherIds[otherNext] : OdDbObjectId();
    const OdDbObjectId answer = Pick(nextId, otherId, true);
    if (answer.isNull())
        at = EntNextPosition{};
    else if (answer == nextId)
        at = EntNextPosition{nextId, at.block, next, otherBlockId, otherNext};
    else
        at = EntNextPosition{otherId, otherBlockId, otherNext, at.block, next};
    status = NameOf(answer, out);
    return true;
}

int CFxAPIImpl::EntityId(const int64_t* name, OdDbObjectId& id) {
    const OdDbObjectId& last = m_entNextPosition.entity;
    if (name && !last.isNull() && name[0] == 0 &&
        name[1] == static_cast<int64_t>(reinterpret_cast<std::uintptr_t>(last.stub()))) {
        id = last;
        return kRtNorm;
    }
    return GetObjectId(name, id);
}

void CFxAPIImpl::RememberEntNextAnswer(OdDbDatabase* db, const int64_t* answer) {
    m_entNextPosition = EntNextPosition{};
    OdDbObjectId id;
    if (GetObjectId(answer, id) != kRtNorm)
        return;
    OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
    OdDbBlockTableRecordPtr block = object ? OpenBlock(object->ownerId()) : OdDbBlockTableRecordPtr();
    OdDbObjectIteratorPtr it = block ? block->newIterator(true, false) : OdDbObjectIteratorPtr();
    if (!it || !it->seek(id))
        return;
    EntNextPosition at{id, block->objectId(), static_cast<std::size_t>(it->position()), OdDbObjectId(), 0};
    at.otherBlock = OtherSpace(db, at.block);
    if (!at.otherBlock.isNull()) {
        OdDbObjectIteratorPtr other = BlockIterator(at.otherBlock);
        if (!other)
            return;
        other->seekHandle(id.getHandle(), false);
        at.otherIndex = static_cast<std::size_t>(other->position());
    }
    m_entNextPosition = at;
}

int CFxAPIImpl::NextBySearch(OdDbDatabase* db, const OdDbObjectPtr& object, int64_t* out) {
    const OdDbObjectId id = object->objectId();
    OdDbObjectPtr owner = object->ownerId().openObject(OdDb::kForRead, false);
    if (!owner)
        return kRtError;
    OdDbObjectIteratorPtr it = OpenSubEntityIterator(owner);
    bool found = it && it->seek(id);
    OdDbObjectId placeHolder = id;
    if (IsComplexEntity(owner)) {
        if (found) {
            it->step(true, true);
            if (!it->done())
                return NameOf(it->objectId(), out);
            OdDbObjectPtr end = OpenSequenceEnd(owner);
            if (end && end->objectId() != id)
                return NameOf(end->objectId(), out);
        }
        // After the sequence end the walk goes on after the complex entity in its block.
        placeHolder = owner->objectId();
        owner = owner->ownerId().openObject(OdDb::kForRead, false);
        if (!owner)
            return kRtError;
        it = OpenSubEntityIterator(owner);
        found = it && it->seek(placeHolder);
    }
    if (!found) {
        SetErrno(kErrnoNotInOwner);
        return kRtError;
    }
    // Model space and the current paper space are walked as one sequence ordered by handle; any
    // other block only within itself.
    const OdDbObjectId other = OtherSpace(db, owner->objectId());
    it->step(true, true);
    const OdDbObjectId next = Current(it);
    if (other.isNull())
        return NameOf(next, out);
    OdDbObjectIteratorPtr otherIt = BlockIterator(other);
    if (otherIt)
        otherIt->seekHandle(placeHolder.getHandle(), true);
    return NameOf(Pick(next, Current(otherIt), true), out);
}

int CFxAPIImpl::EntLast(int64_t* out) {
    ClearError();
    SetNullName(out);
    OdDbDatabase* db = GetDatabaseIfAny();
    if (!db || !out)
        return kRtError;
    return NameOf(Pick(LastEntity(db->getModelSpaceId()), LastEntity(db->getPaperSpaceId()), false), out);
}

int CFxAPIImpl::EntWalk(int code, int64_t* out) {
    SetNullName(out);
    ClearError();
    OdDbDatabase* db = GetDatabaseIfAny();
    if (!db || !out)
        return kRtError;
    OdDbObjectIteratorPtr it = BlockIterator(db->getActiveLayoutBTRId());
    if (!it)
        return kRtError;
    if (!m_entWalkCursor.isNull() && !it->seek(m_entWalkCursor)) {
        m_entWalkCursor = OdDbObjectId();
        it->start(true, true);
    }
    if (m_entWalkCursor.isNull())
        m_entWalkCursor = Current(it);
    switch (code) {
    case 0:
        it->start(true, true);
        break;
    case 1:
        it->start(false, true);
        break;
    case 2:
        it->step(true, true);
        break;
    case 3:
        it->step(false, true);
        break;
    case 4:
        break;
    default:
        return kRtError;
    }
    return NameOf(Current(it), out);
}

// ---------------------------------------------------------------------------------------------
// Reading

// The object writes its groups into the filer, which makes the chain of them in one block;
// extended data only comes with the named applications (EntGetX).
// Nothing comes back, with ERRNO 4, for a null name and, with ERRNO 2, for a name of no object.
template <class Record> Record* CFxAPIImpl::EntityData(const int64_t* name, int openErased) {
    ClearError();
    OdDbObjectId id;
    if (!GetDatabaseIfAny())
        return nullptr;
    if (!name) {
        SetErrno(KVT_ERRNO_NULL_ARGUMENT);
        return nullptr;
    }
    OdDbObjectPtr object;
    if (IsNullName(name) || EntityId(name, id) != kRtNorm || id.isNull() ||
        id.openObject(object, OdDb::kForRead, openErased != 0) != eOk || !object) {
        SetErrno(kErrnoBadName);
        return nullptr;
    }
    OdSmartPtr<CFxBagFilerImpl> filer = m_entityDataFilerBusy ? FxNewBagFiler() : m_entityDataFiler;
    if (!filer)
        filer = m_entityDataFiler = FxNewBagFiler();
    const bool shared = filer == m_entityDataFiler;
    struct Busy {
        bool& flag;
        bool shared;
        ~Busy() {
            if (shared)
                flag = false;
        }
    } busy{m_entityDataFilerBusy, shared};
    if (shared)
        m_entityDataFilerBusy = true;
    filer->BeginEntityData(object->database());
    filer->SetFallbackApi(this);
    object->dxfOut(filer);
    int64_t entityName[2] = {0, 0};
    GetEntityName(id, entityName);
    if constexpr (std::is_same<Record, kvt_resbufW>::value)
        return filer->TakeEntityDataW(entityName);
    else
        return filer->TakeEntityDataA(entityName);
}

kvt_resbufW* CFxAPIImpl::EntGetW(const int64_t* name, int openErased) {
    return EntityData<kvt_resbufW>(name, openErased);
}

kvt_resbufA* CFxAPIImpl::EntGetA(const int64_t* name, int openErased) {
    return EntityData<kvt_resbufA>(name, openErased);
}

kvt_resbufW* CFxAPIImpl::EntGetXW(const int64_t* name, const kvt_resbufW* applications, int openErased) {
    ClearError();
    if (!GetDatabaseIfAny())
        return nullptr;
    OdDbObjectId id;
    if (GetObjectId(name, id) != kRtNorm) {
        SetErrno(kErrnoBadName);
        return nullptr;
    }
    OdDbObjectPtr object = id.openObject(OdDb::kForRead, openErased != 0);
    if (!object)
        return nullptr;
    kvt_resbufW* chain = nullptr;
    return MatchEntityData(object, applications, false, &chain) == kRtNorm ? chain : nullptr;
}

kvt_resbufA* CFxAPIImpl::EntGetXA(const int64_t* name, const kvt_resbufA* applications, int openErased) {
    kvt_resbufW* wideApps = applications ? ConvertToW(applications) : nullptr;
    if (applications && !wideApps)
        return nullptr;
    kvt_resbufW* wide = EntGetXW(name, wideApps, openErased);
    FreeResbufChainW(wideApps);
    kvt_resbufA* ansi = wide ? ConvertToA(wide) : nullptr;
    FreeResbufChainW(wide);
    return ansi;
}

int CFxAPIImpl::MatchEntityData(OdDbObjectPtr object, const kvt_resbufW* applications, bool withDefaults,
                                kvt_resbufW** out) {
    ClearError();
    if (out)
        *out = nullptr;
    if (!object || !out)
        return kRtError;
    int64_t entityName[2] = {0, 0};
    kvt_resbufW* chain = nullptr;
    if (GetEntityName(object->objectId(), entityName) != kRtNorm || AppendName(-1, entityName, &chain) != 0 ||
        !chain)
        return kRtError;
    chain->next =
        withDefaults ? ObjectToResbufChainWithDefaults(object, this) : ObjectToResbufChain(object, this);
    object.release();
    if (!chain->next) {
        FreeResbufChainW(chain);
        return kRtError;
    }
    *out = chain;
    if (!applications)
        return kRtNorm;
    std::vector<CFxString> plain;
    std::vector<CFxString> patterns;
    for (const kvt_resbufW* rb = applications; rb; rb = rb->next) {
        const CFxString name(rb->value.string ? rb->value.string : u"");
        (IsPattern(name) ? patterns : plain).push_back(name);
    }
    kvt_resbufW** marker = &chain->next;
    while (*marker && (*marker)->restype != kXDataStart)
        marker = &(*marker)->next;
    if (!*marker)
        return kRtNorm;
    // Unlinks the sections of the applications not asked for.
    kvt_resbufW** link = &(*marker)->next;
    while (*link) {
        kvt_resbufW* section = *link;
        kvt_resbufW* last = section;
        while (last->next && last->next->restype != kRegAppName)
            last = last->next;
        if (section->restype == kRegAppName && ApplicationWanted(section->value.string, plain, patterns)) {
            link = &last->next;
            continue;
        }
        *link = last->next;
        last->next = nullptr;
        FreeResbufChainW(section);
    }
    if (!(*marker)->next) {
        FreeResbufChainW(*marker);
        *marker = nullptr;
    }
    return kRtNorm;
}

// ---------------------------------------------------------------------------------------------
// Changing

int CFxAPIImpl::EntModW(const kvt_resbufW* chain) {
    ClearError();
    CFxDatabase* db = GetDatabaseIfAny();
    if (!db)
        return kRtError;
    if (!chain || chain->restype != -1) {
        SetErrno(kErrnoBadName);
        return kRtError;
    }
    // A real or a coordinate that is not finite would be stored as 0; a text longer than a text
    // may hold is refused as every interface refuses it.
    if (FxChainHoldsNonFinite(chain) || FxChainTextTooLong(chain))
        return RefuseWith(KVT_ERRNO_BAD_VALUE);
    StartUndoGroup();
    OdDbObjectId id;
    const int converted = GetObjectId(chain->value.name, id);
    if (converted != kRtNorm) {
        SetErrno(kErrnoBadName);
        return converted;
    }
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite, false);
    if (!object)
        return kRtError;
    kvt_resbufW* copy = nullptr;
    if (chain->next && CopyResbufW(chain->next, &copy) != kRtNorm)
        return kRtError;
    const int status = ModifyObjectFromChain(copy, object, true, this);
    const short errorNumber = db->getERRNO();
    FreeResbufChainW(copy);
    if (errorNumber != 0 && db->getERRNO() == 0)
        SetErrno(errorNumber);
    return status;
}

int CFxAPIImpl::EntModA(const kvt_resbufA* chain) {
    kvt_resbufW* wide = chain ? ConvertToW(chain) : nullptr;
    if (chain && !wide)
        return Refuse();
    const int status = EntModW(wide);
    FreeResbufChainW(wide);
    return status;
}

int CFxAPIImpl::EntMakeXW(const kvt_resbufW* chain, int64_t* out) {
    ClearError();
    if (!GetDatabaseIfAny())
        return kRtError;
    if (!chain) {
        SetErrno(KVT_ERRNO_NULL_ARGUMENT);
        return kRtError;
    }
    // A real or a coordinate that is not finite would be stored as 0, and a text longer than a
    // text may hold is refused as every interface refuses it: nothing is made.
    if (FxChainHoldsNonFinite(chain) || FxChainTextTooLong(chain)) {
        SetNullName(out);
        return RefuseWith(KVT_ERRNO_BAD_VALUE);
    }
    CFxEntityMaker& maker = GetEntityMaker();
    int status = kRtError;
    if (maker.MakeKnownEntity(chain, out, status))
        return status;
    maker.SetCurrentChain(chain);
    maker.SetResultId(OdDbObjectId());
    SetNullName(out);
    int kind = CFxEntityMaker::kNone;
    status = maker.ClassifyChain(chain, &kind);
    if (status == kRtNorm && kind != CFxEntityMaker::kTableRecord)
        status = RefuseIncompleteChain(chain);
    std::string gone;
    if (maker.DropBlockOfUnloadedModule(gone))
        ReportDroppedBlock(gone);
    if (status == kRtNorm) {
        if (kind == CFxEntityMaker::kTableRecord)
            status = TblMakeW(chain);
        else if (maker.IsForeignToOpenBlock())
            status = maker.MakeOutsideOpenBlock(kind);
        else
            status = maker.MakeEntityFromChain(&kind);
    }
    maker.SetCurrentChain(nullptr);
    // A chain that makes no object of its own (POLYLINE, VERTEX, BLOCK ...) answers {0, 0}.
    if (status == kRtNorm && out)
        status = CFxAPI::GetEntityName(maker.GetResultId(), out);
    maker.SetResultId(OdDbObjectId());
    return status;
}

void CFxAPIImpl::ReportDroppedBlock(const std::string& owner) {
    const QString file = QFileInfo(QString::fromLocal8Bit(owner.c_str())).fileName();
    const CFxString text(
        QCoreApplication::translate("CFxAPIImpl", "The block definition that %1 left open was dropped.")
            .arg(file));
    PrintfW(u"\n%ls", text.c_str());
}

// A chain without a group its kind needs, or with a value out of range, makes nothing: -5001 with
// the error number of the fault.
int CFxAPIImpl::RefuseIncompleteChain(const kvt_resbufW* chain) {
    CFxString kind;
    if (ChainTypeName(chain, kind) != kRtNorm)
        return kRtNorm;
    const short fault = FxEntityChainFault(kind, chain);
    if (fault == 0)
        return kRtNorm;
    SetErrno(fault);
    return kRtError;
}

int CFxAPIImpl::EntMakeW(const kvt_resbufW* chain) {
    int64_t ignored[2] = {0, 0};
    return EntMakeXW(chain, ignored);
}

int CFxAPIImpl::EntMakeXA(const kvt_resbufA* chain, int64_t* out) {
    if (FxChainHoldsNonFinite(chain)) {
        ClearError();
        SetNullName(out);
        return RefuseWith(KVT_ERRNO_BAD_VALUE);
    }
    int status = kRtError;
    if (GetEntityMaker().MakeKnownEntity(chain, out, status))
        return status;
    kvt_resbufW* wide = chain ? ConvertToW(chain) : nullptr;
    if (chain && !wide)
        return Refuse();
    status = EntMakeXW(wide, out);
    FreeResbufChainW(wide);
    return status;
}

int CFxAPIImpl::EntMakeA(const kvt_resbufA* chain) {
    int64_t ignored[2] = {0, 0};
    return EntMakeXA(chain, ignored);
}

int CFxAPIImpl::EntDel(const int64_t* name) {
    ClearError();
    if (!name)
        return RefuseWith(KVT_ERRNO_NULL_ARGUMENT);
    OdDbObjectId id;
    GetObjectId(name, id);
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite, true);
    if (!object)
        return RefuseWith(kErrnoBadName);
    // Without an undo record of its own the erase would join the last command's.
    StartUndoGroup();
    return object->erase(!object->isErased()) == eOk ? kRtNorm : kRtError;
}

int CFxAPIImpl::EntUpd(const int64_t* name) {
    ClearError();
    CFxDatabase* db = GetDatabaseIfAny();
    OdDbObjectId id;
    if (!db || GetObjectId(name, id) != kRtNorm)
        return kRtError;
    if (GetActiveView())
        if (CFxDocument* document = GetDocument())
            document->Redraw();
    OdDbObjectPtr object = id.openObject(OdDb::kForRead, false);
    if (object)
        if (CFxGsModel* model = db->GetGsModel())
            model->RedrawEntity(id, 0, 0, -1);
    return kRtNorm;
}

// ---------------------------------------------------------------------------------------------
// Names

int CFxAPIImpl::IsEntity(const int64_t* name) {
    ClearError();
    if (!GetDatabaseIfAny())
        return kRtError;
    if (!name) {
        SetErrno(kErrnoBadName);
        return kRtError;
    }
    OdDbObjectId id;
    if (GetObjectId(name, id) != kRtNorm || id.isNull())
        return kRtError;
    OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
    if (object && object->isKindOf(OdDbEntity::desc()))
        return kRtNorm;
    SetErrno(kErrnoBadName);
    return kRtError;
}

int CFxAPIImpl::HandEntW(const char16_t* text, int64_t* out) {
    ClearError();
    if (!GetDatabaseIfAny() || !text || !out)
        return kRtError;
    const OdDbHandle handle{OdString(text)};
    CFxDocument* active = ACTIVE_DOCUMENT();
    CFxDatabase* db = active ? active->GetFxDatabase() : nullptr;
    if (!db || handle.isNull())
        return kRtError;
    OdDbObjectPtr object = db->getOdDbObjectId(handle).openObject(OdDb::kForRead, false);
    return object ? NameOf(object->objectId(), out) : kRtError;
}

int CFxAPIImpl::HandEntA(const char* text, int64_t* out) {
    if (!text)
        return RefuseNull();
    return HandEntW(AnsiArgToString(text).c_str(), out);
}
