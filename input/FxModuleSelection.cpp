// Object selection for the command modules, which reach the program only through plain entry
// points: the selection runs on the user input of the command's document. The idle-state
// selection, the grip edits and the drop of dragged geometry reach the document's main selection
// set the same way.
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxHitTestInfoImpl.h"
#include "CFxMainTracker.h"
#include "FxGeometryDragFormat.h"
#include "CFxDocumentManager.h"
#include "CFxSelectionSet.h"
#include "CFxUserIO.h"
#include "CFxUserIOImpl.h"
#include "CFxView.h"
#include "OdDbCommandContext.h"
#include "OdDbHostAppServices.h"

#include <memory>

namespace {
const int kRTERROR = -5001;
const int kRTNORM = 5100;
// Every selection keyword but SUbobject and Object.
const int kSelectionKeywords = 0x7F1FF;
// Erased ids, entities nested in references and the set's own rules leave the set at the end.
const int kRemoveFlags = 0x79;

CFxDocument* DocumentOf(OdEdCommandContext* context) {
    auto* io = dynamic_cast<CFxUserIO*>(context ? context->userIO() : nullptr);
    CFxUserIOImpl* impl = io ? io->GetUserIOImpl() : nullptr;
    if (impl && impl->GetDocument())
        return impl->GetDocument();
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
struct SetDeleter {
    void operator()(CFxSelectionSet* set) const {
        set->Clear();
        delete set;
    }
};
} // namespace

// Lets the user select objects (prompt "Specify entities" unless one is given) and gives their
// ids. Returns the request's status: RTNORM with objects, RTNONE for none, RTCAN, RTERROR.
extern "C" int FxModuleSelectObjects(OdEdCommandContext* context, const OdString& prompt,
                                     OdDbObjectIdArray* ids) {
    CFxDocument* document = DocumentOf(context);
    CFxUserIO* io = document ? document->GetFxUserIO() : nullptr;
    if (!io || !ids)
        return kRTERROR;
    std::unique_ptr<CFxSelectionSet, SetDeleter> set(document->CreateSelectionSet(0, false));
    if (!set)
        return kRTERROR;
    const CFxString text = prompt.isEmpty() ? CFxString() : io->FormatPrompt(CFxString(prompt).EncodeHTML());
    const int status = io->GetSelectionSet(1, set.get(), kSelectionKeywords, text, CFxString(), nullptr,
                                           nullptr, false, kRemoveFlags, nullptr);
    ids->clear();
    for (const OdDbObjectId& id : set->GetIdArray())
        ids->append(id);
    // The selection is the drawing's previous one from now on.
    set->OnSelectionEnded();
    return status;
}

// Selects into the main selection set of the command's document, in the set's current mode: how 0
// picks the nearest object within the pick box of a; 1 takes the box from a to b (a window when b
// lies right of a, else a crossing window). The selection is ended, so that grips follow it.
// Returns how many objects were found, CFxSelectionSet::kPickEscaped when Escape stopped the pick;
// RTERROR without a set or a point.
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

// The objects of the command's drawing that the drop in progress dragged out of that drawing,
// the drop named by the address its command was given. None for a drag from another drawing or
// another process, or for an address that is not the drop in progress.
extern "C" int FxModuleDroppedObjects(OdEdCommandContext* context, const OdString& address,
                                      OdDbObjectIdArray* ids) {
    CFxDocument* document = DocumentOf(context);
    CFxDatabase* database = document ? document->GetFxDatabase() : nullptr;
    if (!database || !ids)
        return kRTERROR;
    ids->clear();
    FxGeometryDragData data;
    const QMimeData* dropped = FxDropInProgress(CFxString(address).toQString());
    if (!dropped || !CFxHitTestInfoImpl::ReadDragData(dropped, data) || !data.fromThisProcess ||
        data.sourceDatabase != FxDragAddress(database))
        return kRTNORM;
    for (const OdDbObjectId& id : CFxMainTracker::ObjectsByAddress(database, data.objectIds))
        ids->push_back(id);
    return kRTNORM;
}
