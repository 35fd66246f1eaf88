/*
 * Supplies the default behaviour of a transform overrule: the operations on geometry are passed to
 * the subject itself, and both dragging questions are answered with true. A derived overrule
 * therefore replaces just the operations it overrides.
 */
#include "OdDbTransformOverrule.h"

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdDbTransformOverrule, OdRxOverrule)

OdResult OdDbTransformOverrule::transformBy(OdDbEntity* subject, const OdGeMatrix3d& xform) {
    return subject->transformBy(xform);
}

OdResult OdDbTransformOverrule::getTransformedCopy(const OdDbEntity* subject, const OdGeMatrix3d& xform,
                                                   OdDbEntityPtr& copy) {
    return subject->getTransformedCopy(xform, copy);
}

OdResult OdDbTransformOverrule::explode(const OdDbEntity* subject, OdRxObjectPtrArray& entitySet) {
    return subject->subExplode(entitySet);
}

bool OdDbTransformOverrule::cloneMeForDragging(OdDbEntity*) {
    return true;
}

bool OdDbTransformOverrule::hideMeForDragging(const OdDbEntity*) {
    return true;
}
