#include "CFxLayoutControl.h"

#include "OdDbDatabase.h"

bool CFxLayoutControl::DoActivate(CFxUserIO*, OdDbDatabase* database, const CFxString& layoutName, bool) {
    if (!database)
        return false;
    const OdDbObjectId layoutId = database->findLayoutNamed(layoutName.toOdString());
    if (layoutId.isNull())
        return false;
    database->setCurrentLayout(layoutId);
    return true;
}
