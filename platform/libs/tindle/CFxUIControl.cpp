#include "CFxUIControl.h"

#include "OdDbEntity.h"
#include "OdDbLayerTableRecord.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

CFxUIControl::~CFxUIControl() = default;

void CFxUIControl::Invalidate() {
    m_valid = false;
    if (QWidget* widget = GetWidget())
        widget->update();
}

void CFxUIControl::KeyPressEvent(QWidget* source, QKeyEvent* event, QWidget* commandLine) {
    if (!event || !commandLine || commandLine == source)
        return;
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                   static_cast<ushort>(event->count()));
    QCoreApplication::sendEvent(commandLine, &copy);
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
