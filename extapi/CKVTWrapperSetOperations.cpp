// Operations on the document's registered selection sets by name, and the picks of one entity.
#include "CKVTWrapper.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxHostAppServices.h"
#include "CFxSelectionSet.h"
#include "CFxSubentPath.h"
#include "CFxUnitsFormatter.h"
#include "CFxUserIO.h"
#include "FxApiPeriphery.h"
#include "OdDb2dVertex.h"
#include "OdDb3dPolylineVertex.h"
#include "OdDbAttribute.h"
#include "OdDbEntity.h"

#include <QCoreApplication>

#include <memory>

namespace {

constexpr int kErrBadName = 2;
constexpr int kErrIndex = 88;
constexpr int kErrHookRefused = 94;
// Pick mode and remove flags of the single pick.
constexpr int kPickMode = 2;
constexpr int kPickRemoveFlags = 0x20;

CFxString Tr(const char* text) {
    return CFxString(QCoreApplication::translate("CKVTWrapper", text));
}

// A name is a pair of 64-bit numbers, and {0, 0} counts as no name, just like a null pointer. In
// SsAdd and IsEntityValid an entity's name must have 0 in its first half.
bool IsNullName(const int64_t* name) {
    return !name || (name[0] == 0 && name[1] == 0);
}

void ClearName(int64_t* name) {
    if (name)
        name[0] = name[1] = 0;
}

// PICKAUTO is 0 while a pick runs and has its old value back afterwards, on every path.
class PickAutoOff {
public:
    PickAutoOff() : m_host(FxApiHostServices()) {
        if (m_host) {
            m_old = m_host->getPICKAUTO();
            m_host->setPICKAUTO(0);
        }
    }
    // The destructor covers the early returns between the pick and the end of the method.
    ~PickAutoOff() { Restore(); }
    void Restore() {
        if (m_host)
            m_host->setPICKAUTO(m_old);
        // Forgetting the host makes a second call do nothing, so the destructor after an explicit
        // Restore does not overwrite a PICKAUTO that was changed in the meantime.
        m_host = nullptr;
    }
    PickAutoOff(const PickAutoOff&) = delete;
    PickAutoOff& operator=(const PickAutoOff&) = delete;

private:
    CFxHostAppServices* m_host;
    long m_old = 0;
};

// Attributes and polyline vertices lie one owner further from the space than other entities.
bool IsSubEntity(const OdDbObject& object) {
    return object.isKindOf(OdDbAttribute::desc()) || object.isKindOf(OdDb2dVertex::desc()) ||
           object.isKindOf(OdDb3dPolylineVertex::desc());
}

bool LiesInSpace(const OdDbObject& object, const OdDbObjectId& space) {
    // A line in the space matches here. A polyline vertex is owned by its polyline, so for it the
    // owner is opened below and the owner's owner is compared.
    if (object.ownerId() == space)
        return true;
    if (!IsSubEntity(object))
        return false;
    const OdDbObjectPtr owner = object.ownerId().openObject(OdDb::kForRead);
    return !owner.isNull() && owner->ownerId() == space;
}

// Each set's members, as a copy: erasing or transforming may change the set under a walk.
std::vector<OdDbObjectId> MembersOf(CFxSelectionSet& set) {
    // Callers walk this copy while they open members for writing, so a change to the set cannot
    // disturb their loop.
    return set.GetIdArray();
}

// The registered set of a name; null with ERRNO 2 for a name of no set.
CFxSelectionSet* RegisteredSet(CKVTWrapper& api, const int64_t* set) {
    // This helper reports ERRNO 2 itself, so callers simply return kRtError. SsAdd and
    // SsDocumentNumber call Lookup directly, and there an unknown set leaves no such code.
    CFxSelectionSet* registered = api.GetSelectionSets()->Lookup(set);
    if (!registered)
        api.SetErrno(kErrBadName);
    return registered;
}

// The registered set of a name in the object's drawing; null without a drawing.
CFxSelectionSet* DrawingSet(CKVTWrapper& api, const int64_t* set) {
    return api.GetDatabaseIfAny() ? RegisteredSet(api, set) : nullptr;
}

} // namespace

int CKVTWrapper::IsEntityValid(const int64_t* name) {
    ClearError();
    if (!GetDatabaseIfAny())
        return kRtError;
    // A name whose first half is not 0 cannot be an entity's, so it is turned away before the
    // lookup.
    if (!name || name[0] != 0) {
        SetErrno(kErrBadName);
        return kRtError;
    }
    OdDbObjectId id;
    if (GetObjectId(name, id) != kRtNorm || id.isNull())
        return kRtError;
    const OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    // An id that opens is not enough: a layer or a dictionary opens too and still ends with ERRNO
    // 2.
    if (!object.isNull() && object->isKindOf(OdDbEntity::desc()))
        return kRtNorm;
    SetErrno(kErrBadName);
    return kRtError;
}

int CKVTWrapper::SsLength(const int64_t* set, int32_t* count) {
    ClearError();
    if (!count)
        return kRtError;
    *count = 0;
    CFxSelectionSet* registered = DrawingSet(*this, set);
    if (!registered)
        return kRtError;
    *count = static_cast<int32_t>(registered->GetTotal());
    return kRtNorm;
}

// With a null set a new one is made and registered, otherwise the named one is extended. A null or
// {0, 0} entity adds nothing, so calling with neither set nor entity yields the name of a new
// empty set.
int CKVTWrapper::SsAdd(const int64_t* entity, const int64_t* set, int64_t* result) {
    ClearError();
    CFxDatabase* drawing = GetDatabaseIfAny();
    if (!drawing || !result)
        return kRtError;
    // Callers may pass the same array as set and result. Clearing it then would wipe out the name
    // before it is looked up.
    if (result != set)
        ClearName(result);
    // A null pointer asks for a new set, but a pointer to {0, 0} is a name without a set and is
    // refused.
    if (set && IsNullName(set))
        return kRtError;
    if (entity && entity[0] != 0) {
        SetErrno(kErrBadName);
        return kRtError;
    }
    // A name that is given must be an entity's: a stale id or another object (a layer, a
    // dictionary) is refused before any set is made or changed.
    OdDbObjectId id;
    const bool hasEntity = entity && !IsNullName(entity);
    if (hasEntity) {
        const OdDbObjectPtr object =
            GetObjectId(entity, id) == kRtNorm ? id.openObject(OdDb::kForRead) : OdDbObjectPtr();
        if (object.isNull() || !object->isKindOf(OdDbEntity::desc())) {
            SetErrno(kErrBadName);
            return kRtError;
        }
    }

    CFxSelectionSet* target = nullptr;
    if (set) {
        target = m_selectionSets.Lookup(set);
        if (!target)
            return kRtError;
        if (result && result != set) {
            result[0] = set[0];
            result[1] = set[1];
        }
    } else {
        target = m_document->CreateSelectionSet(0, false);
        if (!target)
            return kRtError;
        // The registry takes the set before GetSSName fills in the result. The name is written
        // before the entity's space is checked, so the caller can hold a set's name even when
        // kRtError follows.
        m_selectionSets.Add(target);
        if (result)
            GetSSName(target, result);
    }
    if (!hasEntity)
        return kRtNorm;

    const OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    // The entity must lie in the active block: one from another layout is refused even though its
    // name is valid. Attributes and vertices are judged by the owner of their owner.
    if (object.isNull() || !LiesInSpace(*object, drawing->GetActiveBlockId()))
        return kRtError;
    // The set asks the document's selection hooks as the entity enters: one that refuses it
    // keeps it out of the set.
    if (!target->IsMember(id) && !target->Append(id, true)) {
        SetErrno(kErrHookRefused);
        return kRtError;
    }
    return kRtNorm;
}

int CKVTWrapper::SsName(const int64_t* set, int32_t index, int64_t* entity) {
    if (!entity)
        return RefuseNull();
    ClearError();
    if (!GetDatabaseIfAny())
        return kRtError;
    // The result is cleared before the lookup, so a failure below leaves {0, 0} rather than an old
    // name.
    ClearName(entity);
    CFxSelectionSet* registered = RegisteredSet(*this, set);
    if (!registered)
        return kRtError;
    // Indexes start at 0: with 3 members 0 to 2 are valid. The signed cast matters for an empty
    // set, where the limit becomes -1 and every index is refused; unsigned, 0 - 1 would wrap to a
    // huge limit.
    if (index < 0 || static_cast<long>(index) > static_cast<long>(registered->GetTotal()) - 1) {
        SetErrno(kErrIndex);
        return kRtError;
    }
    const OdDbObjectId id = registered->GetNTH(index);
    if (id.isNull() || !entity)
        return kRtError;
    return GetEntityName(id, entity);
}

int CKVTWrapper::SsNameXA(kvt_resbufA** chain, const int64_t* set, int32_t index, int flag) {
    if (!chain)
        return RefuseNull();
    kvt_resbufW* wide = nullptr;
    const int status = SsNameXW(&wide, set, index, flag);
    // The result is set on failure too, so the caller never reads an old pointer; whatever chain
    // came back is converted and the wide one freed.
    if (chain)
        *chain = wide ? ConvertToA(wide) : nullptr;
    FreeResbufChainW(wide);
    return status;
}

int CKVTWrapper::SsNameXW(kvt_resbufW** chain, const int64_t* set, int32_t index, int) {
    if (!chain)
        return RefuseNull();
    ClearError();
    if (chain)
        *chain = nullptr;
    if (!GetDatabaseIfAny())
        return kRtError;
    CFxSelectionSet* registered = RegisteredSet(*this, set);
    if (!registered)
        return kRtError;
    if (!chain)
        return kRtError;
    // The index is not checked here, unlike in SsName; GetNTHX gets it as given, and its status is
    // returned as it is.
    return registered->GetNTHX(index, *this, *chain);
}

int CKVTWrapper::SsDocumentNumber(const int64_t* set, int32_t* number) {
    if (!number)
        return RefuseNull();
    ClearError();
    // The number is -1 until a document is found, so a failing call leaves -1 behind.
    if (number)
        *number = -1;
    if (!GetDatabaseIfAny())
        return kRtError;
    if (IsNullName(set)) {
        SetErrno(kErrBadName);
        return kRtError;
    }
    CFxSelectionSet* registered = m_selectionSets.Lookup(set);
    CFxDocument* document = registered ? registered->GetFxDocument() : nullptr;
    if (!document || !number)
        return kRtError;
    *number = static_cast<int32_t>(document->GetFxNumber());
    return kRtNorm;
}

int CKVTWrapper::SsMemb(const int64_t* entity, const int64_t* set) {
    ClearError();
    CFxSelectionSet* registered = DrawingSet(*this, set);
    if (!registered)
        return kRtError;
    OdDbObjectId id;
    if (GetObjectId(entity, id) != kRtNorm)
        return kRtError;
    // The answer is the status itself: kRtNorm for a member, and kRtError with ERRNO 2 for an
    // entity that is not in the set.
    if (registered->IsMember(id))
        return kRtNorm;
    SetErrno(kErrBadName);
    return kRtError;
}

int CKVTWrapper::SsDel(const int64_t* entity, const int64_t* set) {
    // SsMemb does the checking: once it returns kRtNorm, the drawing, the set and the entity's id
    // are known to be there. That is why the lookup below is used without a test for null; keep
    // this call first.
    const int status = SsMemb(entity, set);
    if (status != kRtNorm)
        return status;
    OdDbObjectId id;
    GetObjectId(entity, id);
    m_selectionSets.Lookup(set)->Remove(id);
    return kRtNorm;
}

int CKVTWrapper::XformSs(const int64_t* set, const kvt_matrix matrix) {
    ClearError();
    CFxSelectionSet* registered = DrawingSet(*this, set);
    if (!registered)
        return kRtError;
    OdGeMatrix3d transform;
    // The matrix is read before the undo group starts, so a bad matrix leaves neither a group nor
    // a moved entity. An empty set also returns before the group, as a success.
    if (GetMatrix3D(matrix, transform) != kRtNorm)
        return kRtError;
    const std::vector<OdDbObjectId> members = MembersOf(*registered);
    if (members.empty())
        return kRtNorm;
    StartUndoGroup();
    for (const OdDbObjectId& id : members) {
        if (id.isNull())
            return kRtError;
        // A member that is no entity stops the operation here, members before it stay moved.
        const OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
        if (entity.isNull() || entity->transformBy(transform) != eOk)
            return kRtError;
    }
    return kRtNorm;
}

int CKVTWrapper::EraseSs(const int64_t* set) {
    ClearError();
    CFxDatabase* drawing = GetDatabaseIfAny();
    if (!drawing)
        return kRtError;
    CFxSelectionSet* registered = RegisteredSet(*this, set);
    if (!registered)
        return kRtError;
    StartUndoGroup();
    for (const OdDbObjectId& id : MembersOf(*registered)) {
        const OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
        // A member that no longer opens is skipped and the rest are still erased. One that opens
        // but is no entity, or refuses to be erased, ends the loop with kRtError.
        if (object.isNull())
            continue;
        if (!object->isKindOf(OdDbEntity::desc()) || object->erase(true) != eOk)
            return kRtError;
    }
    // The set is emptied after the whole loop has succeeded. When the loop stops early it keeps
    // its members, including those already erased.
    registered->Clear();
    drawing->clearUndo();
    return kRtNorm;
}

int CKVTWrapper::SsSetFirst(const int64_t* set) {
    ClearError();
    if (!GetDatabaseIfAny())
        return kRtError;
    // Only a live set is followed: a name of a deleted set counts as no name.
    CFxSelectionSet* source = GetSSPtr(set);
    // The document keeps its current set object and just gets new contents from the source. If the
    // source is that very set nothing changes, and without a source it is emptied.
    if (CFxSelectionSet* current = m_document->GetFxSelectionSet()) {
        if (source && source != current)
            current->SetIdArray(source, false, true);
        else if (!source)
            current->Clear();
    }
    // Applications are told in every case, even when the document has no current set or its
    // contents stayed the same.
    NotifyAppsInt(12, 1);
    return kRtNorm;
}

int CKVTWrapper::EntSelA(const char* prompt, int64_t* entity, double* point) {
    const CFxString wide = AnsiArgToString(prompt);
    return EntSelW(wide.c_str(), entity, point);
}

int CKVTWrapper::EntSelW(const char16_t* prompt, int64_t* entity, double* point) {
    ClearError();
    CFxDatabase* drawing = GetDatabaseIfAny();
    CFxUserIO* input = GetUserIO();
    if (!entity || !point || !drawing || !input || InputHeldElsewhere())
        return kRtError;
    // This set is a scratch one for the pick: it is not registered and is destroyed on return, so
    // the caller gets the entity's name and no set to free.
    std::unique_ptr<CFxSelectionSet> set(m_document->CreateSelectionSet(0, false));
    if (!set)
        return kRtError;
    CFxString text = prompt ? CFxString(prompt) : CFxString();
    if (text.isEmpty())
        text = Tr("Specify entity");
    const CFxString shown = PrepareRequestPrompt(text);

    OdGePoint3d picked;
    bool pointValid = false;
    PickAutoOff pickAuto;
    const int status = input->GetEntity(shown, set.get(), nullptr, &picked, &pointValid, kPickMode,
                                        kPickRemoveFlags, nullptr);
    // PICKAUTO gets its old value back as soon as the pick ends, before the result is evaluated.
    pickAuto.Restore();
    if (status != kRtNorm)
        return status;

    OdGePoint3d ucs;
    // The pick is in world coordinates, while the caller gets its point in the current UCS.
    const int converted = WorldToUcs(*drawing, picked, ucs);
    if (converted != kRtNorm)
        return converted;
    if (set->GetCount() == 0)
        return kRtError;
    const OdDbObjectId id = set->GetFirstObjectId();
    set->Clear();
    // The name goes into a local first. The caller's entity and point are written once every step
    // has succeeded, so a failed pick leaves both as they were.
    int64_t name[2] = {0, 0};
    const int named = GetEntityName(id, name);
    if (named != kRtNorm)
        return named;
    if (entity) {
        entity[0] = name[0];
        entity[1] = name[1];
    }
    if (point)
        GetPointKVT(ucs, point);
    return kRtNorm;
}

int CKVTWrapper::NEntSelA(const char* prompt, int64_t* entity, double* point, kvt_matrix matrix,
                          kvt_resbufA** containers) {
    // This is the same pick with a flag of 0, so the rules of the longer form hold here as well,
    // including that point is read before it is written.
    return NEntSelPA(prompt, entity, point, 0, matrix, containers);
}

int CKVTWrapper::NEntSelW(const char16_t* prompt, int64_t* entity, double* point, kvt_matrix matrix,
                          kvt_resbufW** containers) {
    return NEntSelPW(prompt, entity, point, 0, matrix, containers);
}

int CKVTWrapper::NEntSelPA(const char* prompt, int64_t* entity, double* point, int pickFlag,
                           kvt_matrix matrix, kvt_resbufA** containers) {
    if (!entity || !point || !matrix || !containers)
        return RefuseNull();
    const CFxString wide = AnsiArgToString(prompt);
    kvt_resbufW* chain = nullptr;
    // The wide call fills a local chain. It is converted for the caller even if the status is an
    // error, and then freed here.
    const int status =
        NEntSelPW(wide.c_str(), entity, point, pickFlag, matrix, containers ? &chain : nullptr);
    if (containers)
        *containers = chain ? ConvertToA(chain) : nullptr;
    FreeResbufChainW(chain);
    return status;
}

int CKVTWrapper::NEntSelPW(const char16_t* prompt, int64_t* entity, double* point, int pickFlag,
                           kvt_matrix matrix, kvt_resbufW** containers) {
    if (!entity || !point || !matrix || !containers)
        return RefuseNull();
    ClearError();
    if (containers)
        *containers = nullptr;
    CFxDatabase* drawing = GetDatabaseIfAny();
    CFxUserIO* input = GetUserIO();
    if (!drawing || !input || InputHeldElsewhere())
        return kRtError;
    // The matrix is set to identity and the entity to the name of a null id before the pick, so a
    // cancelled pick does not leave the caller with values from an earlier call.
    if (matrix)
        GetMatrixKVT(OdGeMatrix3d::kIdentity, matrix);
    if (entity)
        GetEntityName(OdDbObjectId(), entity);

    std::unique_ptr<CFxSelectionSet> set(m_document->CreateSelectionSet(0, false));
    if (!set)
        return kRtError;
    PickAutoOff pickAuto;
    CFxString text = prompt ? CFxString(prompt) : CFxString();
    if (text.isEmpty())
        text = Tr("Specify entity: ");
    OdGePoint3d world;
    // The point goes both ways: on entry it must hold a readable point in UCS coordinates, which
    // is needed even when pickFlag is 0, and on success it receives the picked one.
    if (GetPoint3D(point, world) != kRtNorm)
        return kRtError;
    if (CFxUnitsFormatter* units = input->GetUnitsFormatter()) {
        // The conversion writes to world, so its input has to be a copy.
        const OdGePoint3d ucs = world;
        if (units->PointFromUCS(world, ucs) != kRtNorm)
            return kRtError;
    }

    const CFxString shown = PrepareRequestPrompt(text);
    OdGeMatrix3d transform;
    OdArray<OdDbObjectId> containerIds;
    const int status = input->GetNestedEntity(shown, set.get(), nullptr, &world, pickFlag != 0, &transform,
                                              &containerIds, 0, 0, nullptr);
    pickAuto.Restore();
    if (status != kRtNorm || set->GetCount() == 0) {
        set->Clear();
        return status;
    }

    OdGePoint3d ucs;
    const int converted = WorldToUcs(*drawing, world, ucs);
    if (converted != kRtNorm)
        return converted;
    GetPointKVT(ucs, point);

    OdDbObjectId picked = set->GetFirstObjectId();
    // The path is read while the set still holds the pick. Without a path, or with a null id in
    // it, the first object of the set remains the answer.
    const CFxSubentPathPtr path = set->GetEntityData(picked);
    if (!path.isNull() && !path->objectId(2).isNull())
        picked = path->objectId(2);
    int64_t name[2] = {0, 0};
    const int named = GetEntityName(picked, name);
    // The name has been resolved into a local by now, so the scratch set can be emptied before the
    // status is tested.
    set->Clear();
    if (named != kRtNorm)
        return named;
    if (entity) {
        entity[0] = name[0];
        entity[1] = name[1];
    }
    if (matrix)
        GetMatrixKVT(transform, matrix);
    if (!containers)
        return kRtNorm;
    // The chain keeps the order of containerIds. With two containers the first item becomes
    // *containers while tail is null, and the second is linked to tail->next.
    kvt_resbufW* tail = nullptr;
    for (const OdDbObjectId& container : containerIds) {
        kvt_resbufW* item = NewRbW(5006);
        if (!item)
            return kRtError;
        const int converted = GetEntityName(container, item->value.name);
        if (converted != kRtNorm) {
            // This item is not linked yet, so it has to be freed here. Those linked before it stay
            // on *containers and belong to the caller, even though an error is returned.
            FreeResbufChainW(item);
            return converted;
        }
        (tail ? tail->next : *containers) = item;
        tail = item;
    }
    return kRtNorm;
}
