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
        manager->GetGripPointsImpl()->UpdateAll(GetIdArray());
        manager->UpdateOnMainSelectionChanged(this);
    }
    InvalidateProperties();
}

void CFxMainSelectionSet::OnObjectAppended(const OdDbObjectId& id) {
    CFxSelectionSetImplPrivate::OnObjectAppended(id);
    InvalidateProperties();
    if (CFxGripPointsImpl* grips = Grips())
        grips->Add(id);
}

void CFxMainSelectionSet::OnObjectRemoved(const OdDbObjectId& id) {
    CFxSelectionSetImplPrivate::OnObjectRemoved(id);
    InvalidateProperties();
    CFxInputPointManagerImpl* manager = Manager();
    if (!manager)
        return;
    OdGePoint3d hot;
    if (manager->GetGripPoint(hot))
        for (const auto& grip : manager->GetGripPointsImpl()->GetGrips())
            if (grip.id == id && grip.point == hot) {
                manager->SetGripPoint(nullptr);
                break;
            }
    manager->GetGripPointsImpl()->Remove(id);
}

void CFxMainSelectionSet::OnObjectModified(const OdDbObjectId& id) {
    CFxDocument* document = GetDocument();
    CFxCommandContext* context = document ? document->GetFxCommandContext() : nullptr;
    const bool commandActive = context ? !context->IsIdle() : document && document->IsCommandActive();
    if (!commandActive)
        if (CFxGripPointsImpl* grips = Grips())
            grips->UpdateAll(GetIdArray());
    CFxSelectionSetImplPrivate::OnObjectModified(id);
}
