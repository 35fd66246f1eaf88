/*
 * Opens an object by id, turning away writes to entities on locked layers before the id's own open
 * decides the rest.
 */
#include "FxOpenObject.h"

#include "OdDbEntity.h"
#include "OdDbLayerTableRecord.h"

namespace {

bool OnLockedLayer(const OdDbObjectId& id) {
    const OdDbObjectPtr object = id.openObject();
    const OdDbEntity* entity = dynamic_cast<const OdDbEntity*>(object.get());
    // An object that is no entity has no layer, so this check lets it through.
    if (!entity)
        return false;
    const OdDbObjectPtr layer = entity->layerId().openObject();
    const auto* record = dynamic_cast<const OdDbLayerTableRecord*>(layer.get());
    return record && record->isLocked();
}

} // namespace

OdResult fxOpenObject(OdDbObjectPtr& object, const OdDbObjectId& id, OdDb::OpenMode mode, bool openErased) {
    object = OdDbObjectPtr();
    if (mode == OdDb::kForWrite && !id.isNull() && OnLockedLayer(id))
        return eLockViolation;
    return id.openObject(object, mode, openErased);
}
