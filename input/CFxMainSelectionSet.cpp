/*
 * Keeps the grips, the hot grip and the properties palette in step with changes to the main
 * selection. The overrides add this work to the base-class change and reach the grips through the
 * document's input point manager. Appending only marks the palette stale; the grip rebuild waits
 * for OnSelectionEnded, so a caller that adds members has to end the selection. Clear and
 * OnObjectRemoved take grips away at once, and OnObjectModified rebuilds them outside commands.
 */
#include "CFxMainSelectionSet.h"

#include "CFxCommandContext.h"
#include "CFxDocument.h"
#include "CFxIncrementalTimerHelper.h"
#include "CFxInputPointManagerImpl.h"
#include "CFxMainFrame.h"
#include "CFxSystemServices.h"

namespace {

// The properties palette shows the main selection; every change of it asks for a refresh, which
// the palette makes once at its next paint.
void InvalidateProperties() {
    CFxSystemServices* services = GetFxSystemServices();
    if (CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr)
        frame->InvalidateProperties();
}

} // namespace

CFxMainSelectionSet::CFxMainSelectionSet(CFxDocument* document) : CFxSelectionSetImplPrivate(document, true) {
    SetDisableRedraw(false);
}

// Null without a document or when its manager is of another class, so callers must test the result
// before touching grips.
CFxInputPointManagerImpl* CFxMainSelectionSet::Manager() const {
    CFxDocument* document = GetDocument();
    return document ? dynamic_cast<CFxInputPointManagerImpl*>(document->GetFxInputPointManager()) : nullptr;
}

CFxGripPointsImpl* CFxMainSelectionSet::Grips() const {
    CFxInputPointManagerImpl* manager = Manager();
    return manager ? manager->GetGripPointsImpl() : nullptr;
}

void CFxMainSelectionSet::OnSelectionEnded() {
    CFxIncrementalTimerHelper whole(CFxString(u"Selection Ended"), true, true);
    {
        CFxIncrementalTimerHelper redraw(CFxString(u"Selection Ended: Redraw"), true, true);
        CFxSelectionSetImplPrivate::OnSelectionEnded();
    }
    CFxIncrementalTimerHelper grips(CFxString(u"Selection Ended: Grips"), true, true);
    if (CFxInputPointManagerImpl* manager = Manager()) {
        // Built from the full id list after the base class has finished, so the grips match the
        // final members.
        manager->GetGripPointsImpl()->UpdateAll(GetIdArray(), true);
        manager->UpdateOnMainSelectionChanged(this);
    }
    InvalidateProperties();
}

void CFxMainSelectionSet::OnObjectAppended(const OdDbObjectId& id) {
    CFxSelectionSetImplPrivate::OnObjectAppended(id);
    // The grips follow when the selection ends, for all objects at once.
    InvalidateProperties();
}

void CFxMainSelectionSet::Clear() {
    // The grips go in one step, not object by object.
    if (CFxInputPointManagerImpl* manager = Manager()) {
        manager->GetGripPointsImpl()->Clear();
        // A hot grip must not outlive the grips just dropped, or the next left press would be
        // taken as a grip edit.
        manager->SetGripPoint(nullptr);
    }
    CFxSelectionSetImplPrivate::Clear();
    InvalidateProperties();
}

void CFxMainSelectionSet::OnObjectRemoved(const OdDbObjectId& id) {
    CFxSelectionSetImplPrivate::OnObjectRemoved(id);
    InvalidateProperties();
    CFxInputPointManagerImpl* manager = Manager();
    if (!manager)
        return;
    CFxGripPointsImpl* grips = manager->GetGripPointsImpl();
    OdGePoint3d hot;
    // The leaving object's grip points are compared while they still exist; after the Remove
    // below, a hot grip could no longer be traced to this object.
    if (manager->GetGripPoint(hot))
        for (const OdGePoint3d& point : grips->GetGripsOf(id))
            if (point == hot) {
                manager->SetGripPoint(nullptr);
                break;
            }
    grips->Remove(id);
    // Back within the grip object limit, the remaining objects show their grips again.
    if (grips->IsOverLimit() && grips->GetObjectCount() == GetCount() && GetCount() > 0 &&
        GetCount() <= unsigned(CFxGripPointsImpl::ObjectLimit(id)))
        grips->UpdateAll(GetIdArray(), true);
}

void CFxMainSelectionSet::OnObjectModified(const OdDbObjectId& id) {
    CFxDocument* document = GetDocument();
    CFxCommandContext* context = document ? document->GetFxCommandContext() : nullptr;
    // The command context decides when there is one; the document's own flag is the fallback.
    // During a command the grips are left as they are.
    const bool commandActive = context ? !context->IsIdle() : document && document->IsCommandActive();
    if (!commandActive)
        if (CFxGripPointsImpl* grips = Grips())
            grips->UpdateAll(GetIdArray(), true);
    CFxSelectionSetImplPrivate::OnObjectModified(id);
}
