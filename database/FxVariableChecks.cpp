#include "FxVariableChecks.h"

#include "OdDbObject.h"

bool IsOpenableObjectId(const OdDbObjectId& id) {
    OdDbObjectPtr object;
    return id.openObject(object, OdDb::kForRead, true) == eOk;
}
