// The main selection set for the command modules: the idle-state selection, the grip edits and
// the drop of dragged geometry reach the document's selection through these plain entry points.
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxSelectionSet.h"
#include "CFxUserIO.h"
#include "CFxUserIOImpl.h"
#include "CFxView.h"
#include "OdDbCommandContext.h"
#include "OdDbHostAppServices.h"

namespace {
const int kRTERROR = -5001;
const int kRTNORM = 5100;

CFxDocument* DocumentOf(OdEdCommandContext* context) {
    auto* io = dynamic_cast<CFxUserIO*>(context ? context->userIO() : nullptr);
    CFxUserIOImpl* impl = io ? io->GetUserIOImpl() : nullptr;
    if (CFxDocument* document = impl ? impl->GetDocument() : nullptr)
        return document;
    return ACTIVE_DOCUMENT();
}

CFxSelectionSet* MainSetOf(OdEdCommandContext* context) {
    CFxDocument* document = DocumentOf(context);
    return document ? document->GetFxSelectionSet() : nullptr;
}

// Half the side of the pick square in drawing units of the view.
double PickBox(CFxDocument* document, const CFxView* view) {
    CFxDatabase* database = document->GetFxDatabase();
    OdDbHostAppServices* host = database ? database->appServices() : nullptr;
    const int pixels = host && host->getPICKBOX() > 0 ? host->getPICKBOX() : 3;
    return pixels * (view ? view->GetPixelSize() : 1.0);
}
} // namespace

// Selects into the main selection set of the command's document, in the set's current mode: how 0
// picks the nearest object within the pick box of a; 1 takes the box from a to b (a window when b
// lies right of a, else a crossing window). The selection is ended, so that grips follow it.
// Returns how many objects were found; RTERROR without a set or a point.
extern "C" int FxModuleMainSelect(OdEdCommandContext* context, int how, const OdGePoint3d* a,
                                  const OdGePoint3d* b) {
    CFxDocument* document = DocumentOf(context);
    CFxSelectionSet* set = document ? document->GetFxSelectionSet() : nullptr;
    if (!set || !a || (how == 1 && !b))
        return kRTERROR;
    const CFxView* view = document->GetActiveFxView();
    const int found = how == 0 ? set->SelectByPoint(*a, PickBox(document, view), view, nullptr)
                               : set->SelectByBox(*a, *b, view, nullptr);
    if (found > 0 || how == 1)
        set->OnSelectionEnded();
    return found;
}

// The ids of the main selection set, in selection order.
extern "C" int FxModuleMainSelection(OdEdCommandContext* context, OdDbObjectIdArray* ids) {
    CFxSelectionSet* set = MainSetOf(context);
    if (!set || !ids)
        return kRTERROR;
    ids->clear();
    for (const OdDbObjectId& id : set->GetIdArray())
        ids->push_back(id);
    return kRTNORM;
}

// The objects of the main selection set changed shape: their grips are placed afresh.
extern "C" void FxModuleMainSelectionChanged(OdEdCommandContext* context) {
    if (CFxSelectionSet* set = MainSetOf(context))
        set->OnSelectionEnded();
}
