// The program's point request for the command modules, which reach the program only through
// plain entry points: the request runs on the user input of the command's document.
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxKeywordArray.h"
#include "CFxUserIO.h"
#include "FxKeywords.h"
#include "OdDbCommandContext.h"

namespace {
const int kRTERROR = -5001;
const int kRTKWORD = -5005;

CFxUserIO* UserIOOf(OdEdCommandContext* context) {
    if (auto* io = dynamic_cast<CFxUserIO*>(context ? context->userIO() : nullptr))
        return io;
    CFxDocument* document = ACTIVE_DOCUMENT();
    return document ? document->GetFxUserIO() : nullptr;
}
} // namespace

// Asks for a point with the keywords of an SDK keyword string ("Undo Close"), from basePoint
// (null for none). Returns the request's status; a chosen keyword's global name goes to keyword.
extern "C" int FxModuleGetPoint(OdEdCommandContext* context, const OdString& prompt, const OdString& keywords,
                                const OdGePoint3d* basePoint, OdGePoint3d* result, OdString* keyword) {
    CFxUserIO* io = UserIOOf(context);
    if (!io || !result)
        return kRTERROR;
    CFxKeywordArray array;
    ParseKeywordList(CFxString(keywords), array);
    io->SetKeywords(0, array);
    const CFxString text = io->FormatPrompt(CFxString(prompt).EncodeHTML());
    const int status =
        io->GetPoint(text, nullptr, basePoint, result, nullptr, CFxString(), false, nullptr, nullptr);
    if (status == kRTKWORD && keyword)
        *keyword = io->GetInputText().toOdString();
    return status;
}
