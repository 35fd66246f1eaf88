#include "CFxMainSelectionSet.h"

#include "CFxDocument.h"
#include "CFxInputPointManagerImpl.h"

CFxGripPointsImpl* CFxMainSelectionSet::Grips() const {
    CFxDocument* document = GetDocument();
    auto* manager =
        document ? dynamic_cast<CFxInputPointManagerImpl*>(document->GetFxInputPointManager()) : nullptr;
    return manager ? manager->GetGripPointsImpl() : nullptr;
}

void CFxMainSelectionSet::OnObjectAppended(const OdDbObjectId& id) {
    CFxSelectionSetImplPrivate::OnObjectAppended(id);
    if (CFxGripPointsImpl* grips = Grips())
        grips->Add(id);
}

void CFxMainSelectionSet::OnObjectRemoved(const OdDbObjectId& id) {
    CFxSelectionSetImplPrivate::OnObjectRemoved(id);
    if (CFxGripPointsImpl* grips = Grips())
        grips->Remove(id);
}
