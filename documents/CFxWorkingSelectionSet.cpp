#include "CFxWorkingSelectionSet.h"

#include "CFxDatabase.h"
#include "CFxGsModel.h"
#include "CFxObjectCache.h"
#include "OdDbObject.h"

// The objects of a reference edit are the program's own work, not a selection: no selection
// hook is asked for them.
CFxWorkingSelectionSet::CFxWorkingSelectionSet(CFxDocument* document)
    : CFxSelectionSetImplPrivate(document, true) {
    SetAsksSelectHooks(false);
}

bool CFxWorkingSelectionSet::Append(const OdDbObjectId& id, bool) {
    const bool starts = GetCount() == 0;
    if (starts)
        OnSelectionStarted(0, {}, nullptr);
    CFxTemporarySet temporary(this);
    temporary.AddEntity(id, {});
    temporary.Merge(this);
    if (starts)
        OnSelectionEnded();
    InvalidateIdArray();
    return true;
}

void CFxWorkingSelectionSet::OnObjectAppended(const OdDbObjectId& id) {
    Mark(id, true);
    CFxSelectionSetImplPrivate::OnObjectAppended(id);
}

void CFxWorkingSelectionSet::OnObjectRemoved(const OdDbObjectId& id) {
    Mark(id, false);
    CFxSelectionSetImplPrivate::OnObjectRemoved(id);
}

// Redraws the object with the working-set highlight on or off and sets its cache mark.
void CFxWorkingSelectionSet::Mark(const OdDbObjectId& id, bool in) {
    OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
    if (!object)
        return;
    if (CFxDatabase* db = dynamic_cast<CFxDatabase*>(object->database())) {
        if (CFxGsModel* model = db->GetGsModel())
            model->RedrawEntity(id, in ? kHighlightFlag : 0, in ? 0 : kHighlightFlag, -1);
    }
    CFxObjectCache::Get(object.get())->GetZombieCache()->SetInWorkingSet(in);
}
