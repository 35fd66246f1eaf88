// A path to an entity or a part of one, as the selection code passes it around: the SDK's full
// sub-entity path (the chain of ids from the outermost block reference down to the entity), the
// transform from the innermost entity's coordinates to the world when it is nested, and the
// indices of the picked pieces.
#pragma once

#include "OdArray.h"
#include "OdDbSubentId.h"
#include "OdGeMatrix3d.h"
#include "OdRxObject.h"

#include <optional>

typedef OdArray<int> OdIntArray;

class CFxSubentPath : public OdRxObject {
    ODRX_DECLARE_MEMBERS(CFxSubentPath);

public:
    // Sets the path, the indices (none when null), the transform (none when null) and the flags.
    void set(const OdDbFullSubentPath& path, const OdIntArray* indices, const OdGeMatrix3d* xform, int flags);
    const OdDbFullSubentPath& subentPath() const { return m_path; }
    // The transform of the innermost entity to the world, or null when it is not nested.
    const OdGeMatrix3d* subentPathTransform() const { return m_xform ? &*m_xform : nullptr; }
    const OdIntArray& indices() const { return m_indices; }
    int flags() const { return m_flags; }
    // The entity the path names for a sub-entity kind: for kind 2 the innermost entity (the last
    // id of the chain), for the other kinds the outermost one. Null for an empty path.
    OdDbObjectId objectId(int subentType) const;

private:
    OdDbFullSubentPath m_path;
    OdIntArray m_indices;
    std::optional<OdGeMatrix3d> m_xform;
    int m_flags = 0;
};

typedef OdSmartPtr<CFxSubentPath> CFxSubentPathPtr;
