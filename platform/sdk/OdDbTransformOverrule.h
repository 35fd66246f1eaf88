#pragma once
// An overrule of the transform operations of entities: moving, copying transformed, exploding
// and dragging. Each operation left alone does what the entity itself does.

#include "OdDbEntity.h"
#include "OdRxOverrule.h"

class OdDbTransformOverrule : public OdRxOverrule {
    ODRX_DECLARE_MEMBERS(OdDbTransformOverrule);

public:
    virtual OdResult transformBy(OdDbEntity* subject, const OdGeMatrix3d& xform);
    virtual OdResult getTransformedCopy(const OdDbEntity* subject, const OdGeMatrix3d& xform,
                                        OdDbEntityPtr& copy);
    // Appends the entities that replace the subject to the set; the subject stays as it is.
    virtual OdResult explode(const OdDbEntity* subject, OdRxObjectPtrArray& entitySet);
    virtual bool cloneMeForDragging(OdDbEntity* subject);
    virtual bool hideMeForDragging(const OdDbEntity* subject);
};

typedef OdSmartPtr<OdDbTransformOverrule> OdDbTransformOverrulePtr;
