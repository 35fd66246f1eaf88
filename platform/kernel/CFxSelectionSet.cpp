#include "CFxSelectionSet.h"

#include "OdDbObject.h"
#include "OdRxClass.h"

namespace {

const OdRxClass* ClassOf(const OdDbObjectId& id) {
    const OdDbObjectPtr object = id.openObject();
    return object.isNull() ? nullptr : object->isA();
}

} // namespace

const OdRxClass* CFxSelectionSet::GetCommonBaseClass() {
    const OdRxClass* common = nullptr;
    for (const OdDbObjectId& id : GetIdArray()) {
        const OdRxClass* c = ClassOf(id);
        if (!c)
            continue;
        if (!common) {
            common = c;
            continue;
        }
        while (common && !c->isDerivedFrom(common))
            common = common->myParent();
    }
    return common;
}

void CFxSelectionSet::GetClassesFound(std::vector<const OdRxClass*>& classes, std::vector<int>& counts) {
    classes.clear();
    counts.clear();
    for (const OdDbObjectId& id : GetIdArray()) {
        const OdRxClass* c = ClassOf(id);
        if (!c)
            continue;
        std::size_t i = 0;
        while (i < classes.size() && classes[i] != c)
            ++i;
        if (i == classes.size()) {
            classes.push_back(c);
            counts.push_back(0);
        }
        ++counts[i];
    }
}

void CFxSelectionSet::GetObjects(const OdRxClass* rxClass, std::vector<OdDbObjectId>& ids) {
    ids.clear();
    for (const OdDbObjectId& id : GetIdArray())
        if (rxClass && ClassOf(id) == rxClass)
            ids.push_back(id);
}
