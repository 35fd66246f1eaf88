// OLEOPEN: the user picks an OLE object placed in the drawing (or has selected one before), and
// the program opens it in its server application. A pick that holds no OLE object says so.

#include "OdDbCommandContext.h"
#include "OdDbOle2Frame.h"
#include "OdEdCancel.h"

// The program's object selection and OLE activation; weak, so that the module loads into any host.
extern "C" int FxModuleSelectObjects(OdEdCommandContext* context, const OdString& prompt,
                                     OdDbObjectIdArray* ids) __attribute__((weak));
extern "C" bool FxModuleActivateOleItem(const OdDbObjectId& id) __attribute__((weak));
extern "C" void FxModulePrintLine(const OdString& text) __attribute__((weak));

namespace merrion {
void oleOpen(OdEdCommandContext* context);
}

namespace {
const int kRTNORM = 5100;

OdDbObjectId firstOleFrame(const OdDbObjectIdArray& ids) {
    for (const OdDbObjectId& id : ids) {
        OdDbObjectPtr object = id.openObject(OdDb::kForRead);
        if (!object.isNull() && object->isKindOf(OdDbOle2Frame::desc()))
            return id;
    }
    return OdDbObjectId();
}
} // namespace

void merrion::oleOpen(OdEdCommandContext* context) {
    OdDbCommandContext* dbContext = dynamic_cast<OdDbCommandContext*>(context);
    if (!dbContext || !dbContext->database() || !FxModuleSelectObjects || !FxModuleActivateOleItem)
        throw OdEdCancel();
    OdDbObjectIdArray ids;
    if (FxModuleSelectObjects(context, OdString(u"Select OLE object"), &ids) != kRTNORM)
        return;
    const OdDbObjectId frame = firstOleFrame(ids);
    if (frame.isNull()) {
        if (FxModulePrintLine)
            FxModulePrintLine(OdString(u"The selection holds no OLE object."));
        return;
    }
    FxModuleActivateOleItem(frame);
}
