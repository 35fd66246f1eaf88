/*
 * Holds copies of a picked entity's path, piece indices and optional transform in two
 * runtime-class objects, one built on database ids and one on object pointers; each set call
 * replaces every field.
 */
#include "CFxSubentPath.h"

#include "CFxSubentRxPath.h"

#include "OdRxClass.h"

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(CFxSubentPath, OdRxObject)
ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(CFxSubentRxPath, OdRxObject)

void CFxSubentPath::set(const OdDbFullSubentPath& path, const OdIntArray* indices, const OdGeMatrix3d* xform,
                        int flags) {
    m_path = path;
    m_indices = indices ? *indices : OdIntArray();
    m_xform = xform ? std::optional<OdGeMatrix3d>(*xform) : std::nullopt;
    m_flags = flags;
}

OdDbObjectId CFxSubentPath::objectId(int subentType) const {
    const OdDbObjectIdArray& ids = m_path.objectIds();
    if (ids.isEmpty())
        return OdDbObjectId();
    // For ids A, B, C, kind 2 gives C and other kinds give A; the empty check above keeps the
    // index valid.
    return subentType == 2 ? ids[ids.size() - 1] : ids[0];
}

void CFxSubentRxPath::set(const OdArray<OdRxObjectPtr>& objects, const OdArray<int>& indices,
                          const OdGeMatrix3d* xform) {
    m_objects = objects;
    m_indices = indices;
    m_xform = xform ? std::optional<OdGeMatrix3d>(*xform) : std::nullopt;
}
