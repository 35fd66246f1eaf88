// A path to an entity that need not be in a database: the chain of objects themselves (from the
// outermost to the entity), the piece index at each step (-1: the whole object) and the
// transform of the innermost object to the world.
#pragma once

#include "OdArray.h"
#include "OdGeMatrix3d.h"
#include "OdRxObject.h"

#include <optional>

class CFxSubentRxPath : public OdRxObject {
    ODRX_DECLARE_MEMBERS(CFxSubentRxPath);

public:
    void set(const OdArray<OdRxObjectPtr>& objects, const OdArray<int>& indices, const OdGeMatrix3d* xform);
    const OdArray<OdRxObjectPtr>& objects() const { return m_objects; }
    const OdArray<int>& indices() const { return m_indices; }
    const OdGeMatrix3d* transform() const { return m_xform ? &*m_xform : nullptr; }

private:
    OdArray<OdRxObjectPtr> m_objects;
    OdArray<int> m_indices;
    std::optional<OdGeMatrix3d> m_xform;
};

typedef OdSmartPtr<CFxSubentRxPath> CFxSubentRxPathPtr;
