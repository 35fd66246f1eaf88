// ERASE: the user selects objects, then they are erased. Nothing selected, Escape or an error
// erases nothing.

#include "OdDbCommandContext.h"
#include "OdDbEntity.h"
#include "OdEdCancel.h"

// The program's object selection; weak, so that the module loads into any host.
extern "C" int FxModuleSelectObjects(OdEdCommandContext* context, const OdString& prompt,
                                     OdDbObjectIdArray* ids) __attribute__((weak));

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
    for (const OdDbObjectId& id : ids) {
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
        if (!entity.isNull() && !entity->isErased())
            entity->erase();
    }
}
