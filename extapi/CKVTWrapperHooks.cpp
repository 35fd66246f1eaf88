// The hook operations of the extension API: database and selection hooks, the selection-set
// callback and the mouse hook.
#include "CKVTWrapper.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxSystemServices.h"
#include "CKVTMouseReactor.h"

namespace {

// The document whose drawing holds the object, or null.
CFxDocument* OwnerOf(const OdDbObjectId& id) {
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
    // The cast gives null for an object whose database is not a CFxDatabase, so such an object has
    // no owner here.
    auto* drawing = id.isNull() ? nullptr : dynamic_cast<CFxDatabase*>(id.database());
    return manager && drawing ? manager->GetDocumentByDatabase(drawing) : nullptr;
}

// The API found belongs to the object's own document, which need not be the document of the
// wrapper that asks.
CFxAPI* OwnerApi(const OdDbObjectId& id) {
    CFxDocument* document = OwnerOf(id);
    return document ? document->GetFxAPI() : nullptr;
}

} // namespace

// The reactor that gets the reason and the object is also the one that GetHookReason,
// GetHookEntity and HookEntModW ask, so a hook can call these to learn what it was fired for.
void CKVTWrapper::FireHooks(int reason, const OdDbObjectId& id) {
    GetDatabaseReactor()->FireHooks(reason, id);
}

bool CKVTWrapper::HasSelectHooks() {
    return GetSelectReactor()->HasHooks();
}

// True only if the reactor answers kRtNorm; every other status counts as no.
bool CKVTWrapper::OfferToSelectHooks(const OdDbObjectId& id) {
    return GetSelectReactor()->FireSelectHooks(id) == kRtNorm;
}

// A null application name must stay null on its way to the wide version, because the converted
// string would turn it into a pointer to text.
int CKVTWrapper::AddSelectHookA(kvt_entity_hook hook, const char* application) {
    const CFxString name = AnsiArgToString(application);
    return AddSelectHookW(hook, application ? name.c_str() : nullptr);
}

int CKVTWrapper::AddSelectHookW(kvt_entity_hook hook, const char16_t* application) {
    if (!hook)
        return RefuseWith(KVT_ERRNO_NULL_ARGUMENT); // a hook that could never be called
    ClearError();
    return GetDatabaseIfAny() ? GetSelectReactor()->AddHook(hook, application) : kRtError;
}

// The old callback is read before it is replaced, so the caller can call it in turn or put it back
// later. A null hook is accepted and leaves no callback. The reactor's selection set is dropped as
// well, so the new hook does not start with one that belonged to the old.
int CKVTWrapper::SetSelectSetHook(kvt_selset_hook hook, kvt_selset_hook* previous) {
    if (!previous)
        return RefuseNull();
    ClearError();
    if (!GetDatabaseIfAny())
        return kRtError;
    CKVTSelectReactor* reactor = GetSelectReactor();
    if (previous)
        *previous = reactor->GetSelectSetCallback();
    reactor->SetSelectSetCallback(hook);
    reactor->SetSelectionSet(nullptr);
    return kRtNorm;
}

int CKVTWrapper::RemoveSelectHook(kvt_entity_hook hook) {
    ClearError();
    return GetDatabaseIfAny() ? GetSelectReactor()->RemoveHook(hook) : kRtError;
}

// Unlike SetSelectSetHook with a null hook, this also notifies the applications, and only after
// the set and the callback are gone, so they find the final state.
int CKVTWrapper::ClearSelectSetHook() {
    ClearError();
    if (!GetDatabaseIfAny())
        return kRtError;
    GetSelectReactor()->SetSelectionSet(nullptr);
    GetSelectReactor()->SetSelectSetCallback(nullptr);
    NotifyAppsInt(19, 0);
    return kRtNorm;
}

int CKVTWrapper::ClearSelectHooks() {
    ClearError();
    if (!GetDatabaseIfAny())
        return kRtError;
    GetSelectReactor()->ClearHooks();
    return kRtNorm;
}

// Needs no drawing. Only the kinds that remain after normalising the mask are stored with the
// hook.
int CKVTWrapper::SetMouseHook(kvt_mouse_hook hook, int mask) {
    ClearError();
    const int kinds = NormaliseMouseHookMask(mask);
    // A mask of no known kind would leave a hook that never fires: refused, the old hook stays.
    if (kinds == 0) {
        SetErrno(KVT_ERRNO_BAD_VALUE);
        return kRtError;
    }
    SetMouseHookCallback(hook, kinds);
    return kRtNorm;
}

// Goes straight to the setter, since SetMouseHook does not store an empty set of kinds.
int CKVTWrapper::ClearMouseHook() {
    ClearError();
    SetMouseHookCallback(nullptr, 0);
    return kRtNorm;
}

int CKVTWrapper::AddDatabaseHookA(kvt_entity_hook hook, const char* application) {
    const CFxString name = AnsiArgToString(application);
    return AddDatabaseHookW(hook, application ? name.c_str() : nullptr);
}

int CKVTWrapper::AddDatabaseHookW(kvt_entity_hook hook, const char16_t* application) {
    if (!hook)
        return RefuseWith(KVT_ERRNO_NULL_ARGUMENT); // a hook that could never be called
    ClearError();
    return GetDatabaseIfAny() ? GetDatabaseReactor()->AddHook(hook, application) : kRtError;
}

int CKVTWrapper::RemoveDatabaseHook(kvt_entity_hook hook) {
    ClearError();
    return GetDatabaseIfAny() ? GetDatabaseReactor()->RemoveHook(hook) : kRtError;
}

int CKVTWrapper::ClearDatabaseHooks() {
    ClearError();
    if (!GetDatabaseIfAny())
        return kRtError;
    GetDatabaseReactor()->ClearHooks();
    return kRtNorm;
}

// Gives the name of the object the reactor currently holds. A name such as {0, 5} is refused, and
// so is a call while the reactor holds no object.
int CKVTWrapper::GetHookEntity(const int64_t* name, int64_t* out) {
    ClearError();
    if (!GetDatabaseIfAny() || !out)
        return kRtError;
    // The input must name no entity: {0, 0} or a null name.
    if (name && (name[0] != 0 || name[1] != 0))
        return kRtError;
    const OdDbObjectId& id = GetDatabaseReactor()->GetObjectId();
    if (id.isNull())
        return kRtError;
    return GetEntityName(id, out);
}

// The wide chain is only an intermediate and is freed here; the ANSI chain goes to the caller.
// Null means failure, as in the wide version.
kvt_resbufA* CKVTWrapper::HookEntGetA(const int64_t* name, int openErased) {
    kvt_resbufW* wide = HookEntGetW(name, openErased);
    kvt_resbufA* ansi = wide ? ConvertToA(wide) : nullptr;
    FreeResbufChainW(wide);
    return ansi;
}

// Reads the entity through the API of the document that holds it, because hooks can fire for a
// drawing other than this wrapper's. A name that cannot be resolved sets KVT_ERRNO_BAD_NAME.
kvt_resbufW* CKVTWrapper::HookEntGetW(const int64_t* name, int openErased) {
    ClearError();
    OdDbObjectId id;
    if (!GetDatabaseIfAny())
        return nullptr;
    if (GetObjectId(name, id) != kRtNorm) {
        SetErrno(KVT_ERRNO_BAD_NAME);
        return nullptr;
    }
    CFxAPI* owner = OwnerApi(id);
    return owner ? owner->EntGetW(name, openErased) : nullptr;
}

int CKVTWrapper::HookEntModA(const kvt_resbufA* chain) {
    kvt_resbufW* wide = chain ? ConvertToW(chain) : nullptr;
    const int status = HookEntModW(wide);
    FreeResbufChainW(wide);
    return status;
}

// The target document comes from the object the reactor holds, not from an entity name in the
// chain. Without such an object there is no owner, and the change is refused.
int CKVTWrapper::HookEntModW(const kvt_resbufW* chain) {
    ClearError();
    if (!GetDatabaseIfAny())
        return kRtError;
    CFxAPI* owner = OwnerApi(GetDatabaseReactor()->GetObjectId());
    return owner ? owner->EntModW(chain) : kRtError;
}

int CKVTWrapper::GetHookReason() {
    ClearError();
    return GetDatabaseIfAny() ? GetDatabaseReactor()->GetReason() : kRtError;
}

// Answers with a status, not a truth value: compare the result with kRtNorm. No drawing and no
// hooks both give kRtError.
int CKVTWrapper::IsDatabaseHookActive() {
    ClearError();
    return GetDatabaseIfAny() && GetDatabaseReactor()->HasHooks() ? kRtNorm : kRtError;
}

// Unlike SetMouseHook this needs a drawing, so kRtError here does not show that no mouse hook is
// set.
int CKVTWrapper::GetMouseHookMask() {
    ClearError();
    return GetDatabaseIfAny() ? GetMouseHookFlags() : kRtError;
}
