#include "CFxUIControl.h"

#include "OdDbEntity.h"
#include "OdDbLayerTableRecord.h"

#include <QWidget>

#include <algorithm>

CFxUIControl::~CFxUIControl() = default;

void CFxUIControl::Invalidate() {
    m_valid = false;
    if (QWidget* widget = GetWidget())
        widget->update();
}

namespace {

bool OnLockedLayer(const OdDbObjectId& id) {
    const OdDbObjectPtr object = id.openObject();
    if (object.isNull())
        return true;
    const OdDbEntity* entity = dynamic_cast<const OdDbEntity*>(object.get());
    if (!entity)
        return false;
    const OdDbObjectPtr layer = entity->layerId().openObject();
    const OdDbLayerTableRecord* record = dynamic_cast<const OdDbLayerTableRecord*>(layer.get());
    return record && record->isLocked();
}

} // namespace

void CFxUIControl::RemoveOnLockedLayer(std::vector<OdDbObjectId>& ids) {
    ids.erase(std::remove_if(ids.begin(), ids.end(), OnLockedLayer), ids.end());
}
