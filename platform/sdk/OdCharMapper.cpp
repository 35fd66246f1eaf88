/*
 * Wraps the code page name lookups, turning failures into eInvalidInput.
 */
#include "OdCharMapper.h"

OdResult OdCharMapper::codepageIdToDesc(OdCodePageId id, OdString& description) {
    // Both bounds are excluded, and description stays untouched on failure.
    if (id <= CP_UNDEFINED || id >= CP_CNT)
        return eInvalidInput;
    description = odCodePageName(id);
    return eOk;
}

OdResult OdCharMapper::codepageDescToId(const OdString& description, OdCodePageId& id) {
    const OdCodePageId found = odCodePageFromName(description);
    if (found == CP_UNDEFINED)
        return eInvalidInput;
    id = found;
    return eOk;
}
