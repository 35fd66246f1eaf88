// Object selection for the command modules, which reach the program only through plain entry
// points: the selection runs on the user input of the command's document.
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxSelectionSet.h"
#include "CFxUserIO.h"
#include "CFxUserIOImpl.h"
#include "OdDbCommandContext.h"

#include <memory>

namespace {
const int kRTERROR = -5001;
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
