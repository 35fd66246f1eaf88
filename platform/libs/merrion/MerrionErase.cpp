// ERASE: the user selects objects, then they are erased. Nothing selected, Escape or an error
// erases nothing. Erasing a hundred thousand objects takes a while: the window answers meanwhile,
// and Escape then stops the erase and puts back what it erased.

#include "OdDbCommandContext.h"
#include "OdDbEntity.h"
#include "OdEdCancel.h"
#include "OdWorkAnswer.h"

#include <vector>

// The program's object selection, its poll during long work and its command window; weak, so
// that the module loads into any host.
extern "C" int FxModuleSelectObjects(OdEdCommandContext* context, const OdString& prompt,
                                     OdDbObjectIdArray* ids) __attribute__((weak));
extern "C" int FxModulePollUserBreak() __attribute__((weak));
extern "C" void FxModulePrintLine(const OdString& text) __attribute__((weak));

namespace merrion {
void erase(OdEdCommandContext* context);
}

namespace {
const int kRTNORM = 5100;
}

void merrion::erase(OdEdCommandContext* context) {
    OdDbCommandContext* dbContext = dynamic_cast<OdDbCommandContext*>(context);
    if (!dbContext || !dbContext->database() || !FxModuleSelectObjects)
        throw OdEdCancel();
    OdDbObjectIdArray ids;
    if (FxModuleSelectObjects(context, OdString(), &ids) != kRTNORM)
        return;
    std::vector<OdDbObjectId> erased;
    bool escaped = false;
    try {
        OdWorkAnswerScope answer([] {
            if (FxModulePollUserBreak && FxModulePollUserBreak())
                throw OdEdCancel();
        });
        for (const OdDbObjectId& id : ids) {
            odWorkStep();
            OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
            if (!entity.isNull() && !entity->isErased()) {
                entity->erase();
                erased.push_back(id);
            }
        }
    } catch (const OdEdCancel&) {
        escaped = true;
    }
    if (!escaped)
        return;
    for (const OdDbObjectId& id : erased) {
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite, true));
        if (!entity.isNull())
            entity->erase(false);
    }
    if (FxModulePrintLine)
        FxModulePrintLine(OdString(u"*Cancel*"));
    throw OdEdCancel();
}
