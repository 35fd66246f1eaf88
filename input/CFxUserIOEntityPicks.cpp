// Picks of one object: the plain pick and the nested pick through block references.
#include "CFxDocument.h"
#include "CFxSelectionSet.h"
#include "CFxSubentPath.h"
#include "CFxUserIOImpl.h"
#include "CFxUserIOSelectionSupport.h"
#include "FxRequestSupport.h"

using namespace fxrequest;
using namespace fxselection;

namespace {

// The mode a pick starts in when its keyword flags name an area selection; 0 for the plain pick.
int StartMode(int flags) {
    // The order of the tests is the precedence: 0x1 with 0x4 gives 1, not 9 or 3, and 0x1 with
    // 0x20 gives 9 because the window test comes first.
    const bool window = flags & 0x1, crossing = flags & 0x4;
    if ((flags & 0x10) || (window && crossing))
        return 1;
    if (window)
        return 9;
    if (crossing)
        return 3;
    if (flags & 0x20)
        return 6;
    if (flags & 0x40)
        return 10;
    if (flags & 0x80)
        return 5;
    return 0;
}

OdDbObjectIdArray IdsOf(CFxSelectionSet* set) {
    return ToIdArray(set->GetIdArray());
}

// What a pick changes of its set for its span, given back on every path: the remove flags and,
// for the nested pick, the nested flag.
class PickSetScope {
public:
    // Both old values are read before the new remove flags go in. The nested flag is only saved
    // here; GetNestedEntity sets it afterwards.
    PickSetScope(CFxSelectionSet* set, int removeFlags)
        : m_set(set), m_removeFlags(set->GetRemoveFlags()), m_nested(set->IsNestedEntSelect()) {
        set->SetRemoveFlags(removeFlags);
    }
    ~PickSetScope() { Restore(); }
    // Runs early, before the picks call RemoveByFlags, and again from the destructor, which writes
    // the same saved values once more.
    void Restore() {
        m_set->SetNestedEntSelect(m_nested);
        m_set->SetRemoveFlags(m_removeFlags);
    }
    PickSetScope(const PickSetScope&) = delete;
    PickSetScope& operator=(const PickSetScope&) = delete;

private:
    CFxSelectionSet* m_set;
    int m_removeFlags;
    bool m_nested;
};

// PICKSTYLE and PICKDRAG are 0 while a pick runs, and back afterwards on every path.
class PickVariablesScope {
public:
    PickVariablesScope() {
        // If the variables cannot be read, m_active stays false and neither the constructor nor
        // the destructor writes them.
        m_active = GetPickStyleAndDrag(m_pickStyle, m_pickDrag);
        if (m_active)
            SetPickStyleAndDrag(0, 0);
    }
    ~PickVariablesScope() {
        if (m_active)
            SetPickStyleAndDrag(m_pickStyle, m_pickDrag);
    }
    PickVariablesScope(const PickVariablesScope&) = delete;
    PickVariablesScope& operator=(const PickVariablesScope&) = delete;

private:
    bool m_active = false;
    int m_pickStyle = 0;
    long m_pickDrag = 0;
};

// An entity pick's own input context, pointing at the pick's set for its span.
class EntityPickContext {
public:
    EntityPickContext(CFxUserIOImpl& io, CFxSelectionSet* set, int flags) : m_io(io) {
        m_io.PushInputContext();
        CFxUserIOContext& context = m_io.GetCurrentInputContext();
        context.flags = flags;
        context.selectionSet = set;
    }
    ~EntityPickContext() {
        // Works on whatever context is current, so contexts pushed during the pick must be popped
        // by now. The pointer to the caller's set is dropped before the pop.
        m_io.GetCurrentInputContext().selectionSet = nullptr;
        m_io.PopInputContext();
    }
    EntityPickContext(const EntityPickContext&) = delete;
    EntityPickContext& operator=(const EntityPickContext&) = delete;

private:
    CFxUserIOImpl& m_io;
};

} // namespace

// Runs the pick, then turns its raw status into the caller's result from what the hook received,
// the typed text and the set's count. The scopes are declared with the context first, so it is
// popped last, after the set and the pick variables are restored.
int CFxUserIOImpl::GetEntity(const CFxString& prompt, CFxSelectionSet* set, const kvt_resbufW* filter,
                             OdGePoint3d* pickedPoint, bool* pointValid, int keywordFlags, int removeFlags,
                             std::vector<CFxTracker*>* trackers) {
    if (!set)
        return kRTERROR;
    EntityPickContext pickContext(*this, set, kEntitySelection | kSingleEntitySelection);
    const unsigned initialCount = set->GetTotal();
    PickVariablesScope pickVariables;
    PickSetScope setScope(set, removeFlags);
    auto reportOn = OnScopeExit([this, set] {
        m_reportSelection = true;
        set->ClearObjectFilters();
    });
    FireBeginEntsel();
    ArmSelectionHook(set);

    // Stands in when the caller passes no flag, so the code below can write *pointValid without a
    // test.
    bool scratchValid = false;
    if (!pointValid)
        pointValid = &scratchValid;
    *pointValid = false;
    OdArray<OdGePoint3d> points;
    const int startMode = StartMode(keywordFlags);
    int status = startMode ? RunSelectionMode(startMode, prompt, prompt, set, filter, &points, keywordFlags,
                                              true, removeFlags, trackers, true)
                           : SelectEntitiesLoop(prompt, prompt, 14, set, filter, &points, keywordFlags, true,
                                                removeFlags, trackers, true, nullptr);
    // After kRTNONE or kRTCAN the status goes out unchanged and *pointValid stays false.
    if (status != kRTNONE && status != kRTCAN) {
        const CFxSelectionInput received = GetCurrentInputContext().selectionInput;
        // A handed-over set counts as success whatever status the loop returned.
        if (received.receivedSet) {
            status = kRTNORM;
            ReportSelection(set);
        }
        if (received.receivedPoint) {
            if (pickedPoint)
                *pickedPoint = received.point;
            StoreLastPoint(received.point);
            *pointValid = true;
        }
        CFxString text;
        CopyInputText(text);
        // kRTKWORD without text is Enter, not a keyword. The caller's set may come in with
        // objects, so the count is compared with the initial one, not with 0: 2 before and 3 now
        // means this pick added something.
        if (status == kRTKWORD && text.isEmpty()) {
            if (set->GetTotal() != initialCount)
                status = kRTNORM;
            if (GetInputOptions() & 1)
                status = kRTERROR;
        }
        if (status == kRTKWORD || set->GetTotal() > 0) {
            if (status != kRTERROR && !points.isEmpty()) {
                *pointValid = true;
                // A point from the pick itself replaces one received through the hook.
                if (pickedPoint)
                    *pickedPoint = points[0];
            }
        } else {
            // No keyword and an empty set: nothing was picked.
            status = kRTERROR;
        }
    }
    // Fired before the removal below, so the event lists the set as the pick left it.
    FireEndEntsel(status, IdsOf(set));
    setScope.Restore();
    if (removeFlags & 0x10)
        set->RemoveByFlags(0x10, nullptr, false);
    return status;
}

// Picks an entity inside block references and also reports its containers and transform. point
// works both ways: with usePoint it gives the place to pick, and afterwards it receives the point
// used. After a cancel, transform and containers are left untouched.
int CFxUserIOImpl::GetNestedEntity(const CFxString& prompt, CFxSelectionSet* set, const kvt_resbufW* filter,
                                   OdGePoint3d* point, bool usePoint, OdGeMatrix3d* transform,
                                   OdArray<OdDbObjectId>* containers, int keywordFlags, int removeFlags,
                                   std::vector<CFxTracker*>* trackers) {
    if (!set)
        return kRTERROR;
    EntityPickContext pickContext(*this, set, kEntitySelection);
    GetCurrentInputContext().nestedPick = true;
    const unsigned initialCount = set->GetTotal();
    PickSetScope setScope(set, removeFlags);
    auto reportOn = OnScopeExit([this, set] {
        m_reportSelection = true;
        set->ClearObjectFilters();
    });
    FireBeginNentsel();
    ArmSelectionHook(set);

    OdArray<OdGePoint3d> points;
    // Puts the given point first, so the code below that reads points[0] handles it like a picked
    // one.
    if (usePoint && point)
        points.append(*point);
    // Has to follow the construction of setScope, which saved the old flag for restoring.
    set->SetNestedEntSelect(true);
    const int startMode = StartMode(keywordFlags);
    int status = kRTNORM;
    if (startMode) {
        status = RunSelectionMode(startMode, prompt, prompt, set, filter, &points, keywordFlags, true,
                                  removeFlags, trackers, true);
    } else if (usePoint && point) {
        // Selects directly at the given point without prompting. status keeps its initial kRTNORM,
        // and a miss becomes kRTERROR below through the empty set.
        const OdResBufPtr chain = FilterChain(filter);
        set->SelectByPoint(*point, GetPickboxSize(), m_document ? m_document->GetActiveFxView() : nullptr,
                           chain.get(), true);
    } else {
        status = SelectEntitiesLoop(prompt, prompt, 14, set, filter, &points, keywordFlags, true, removeFlags,
                                    trackers, true, nullptr);
    }

    if (status != kRTCAN) {
        const CFxSelectionInput received = GetCurrentInputContext().selectionInput;
        if (received.receivedSet) {
            status = kRTNORM;
            ReportSelection(set);
        }
        if (received.receivedPoint && point)
            *point = received.point;
        CFxString text;
        CopyInputText(text);
        if (status == kRTKWORD && text.isEmpty() && set->GetTotal() != initialCount)
            status = kRTNORM;
        if (status == kRTKWORD || set->GetTotal() > 0) {
            if (status != kRTERROR && !points.isEmpty()) {
                if (point)
                    *point = points[0];
                StoreLastPoint(points[0]);
            }
        } else {
            status = kRTERROR;
            // A miss still reports where the user picked.
            if (!points.isEmpty() && point)
                *point = points[0];
        }
        // Identity and an empty list are the answer when the picked object has no stored path.
        if (transform)
            *transform = OdGeMatrix3d::kIdentity;
        if (containers)
            containers->clear();
        const std::vector<OdDbObjectId>& ids = set->GetIdArray();
        if (status != kRTERROR && !ids.empty()) {
            const CFxSubentPathPtr path = set->GetEntityData(ids.front());
            if (!path.isNull()) {
                const OdDbObjectIdArray& chainIds = path->subentPath().objectIds();
                // The last id of the path is the picked entity, so a path of A, B, E gives
                // containers A and B. Writing i + 1 < size() keeps the unsigned count from
                // wrapping on an empty path.
                if (containers)
                    for (unsigned i = 0; i + 1 < chainIds.size(); ++i)
                        containers->append(chainIds[i]);
                if (transform && path->subentPathTransform())
                    *transform = *path->subentPathTransform();
            }
        }
    }
    // The event gets the set's first id, or a null id for an empty set; it fires after a cancel
    // too.
    const std::vector<OdDbObjectId>& ids = set->GetIdArray();
    FireEndNentsel(status, ids.empty() ? OdDbObjectId() : ids.front());
    setScope.Restore();
    // Runs after Restore, so the removal works with the caller's own remove flags back on the set.
    if (removeFlags & 0x10)
        set->RemoveByFlags(0x10, nullptr, false);
    return status;
}
