/*
 * Expands a block reference into one path for each entity of its block. The reference is first
 * found from the detailed path, then its block is walked and the new paths are appended, so what
 * the caller already collected stays.
 */
#include "FxSelectionSetHelper.h"

#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbObjectIterator.h"
#include "OdRxObjectImpl.h"

namespace FxSelectionSetHelper {

namespace {
// The block reference the path ends in, with the id chain that leads to it.
OdDbBlockReferencePtr referenceOf(const CFxDetailedSubentPath& path, OdDbObjectIdArray& chain) {
    // The id form wins when the path has both; the object form leaves the chain empty.
    if (CFxSubentPath* ids = path.subentPath()) {
        chain = ids->subentPath().objectIds();
        const OdDbObjectId last = ids->objectId(2);
        return last.isNull() ? OdDbBlockReferencePtr() : OdDbBlockReference::cast(last.openObject());
    }
    if (CFxSubentRxPath* objects = path.objectList())
        if (!objects->objects().isEmpty())
            return OdDbBlockReference::cast(objects->objects()[objects->objects().size() - 1].get());
    return OdDbBlockReferencePtr();
}
} // namespace

int FilterObjectByAperture(int, OdGsView*, const CFxDetailedSubentPath& path, int mode, CFxSubentPaths& paths,
                           const OdGePoint3d&, const OdGeTol&, double, bool, bool) {
    if (mode != kCollectBlockParts)
        return 0;
    OdDbObjectIdArray chain;
    OdDbBlockReferencePtr reference = referenceOf(path, chain);
    if (reference.isNull())
        return 0;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject());
    if (block.isNull())
        return 0;
    const OdGeMatrix3d xform = reference->blockTransform();
    int added = 0;
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
        // Each part starts from a fresh copy of the chain, so entities do not pile up: a chain of
        // one id and a block of three entities give three paths of two ids.
        OdDbObjectIdArray ids = chain;
        ids.append(it->objectId());
        CFxSubentPathPtr part = OdRxObjectImpl<CFxSubentPath>::createObject();
        part->set(OdDbFullSubentPath(ids, OdDbSubentId()), nullptr, &xform, 0);
        paths.append(part);
        ++added;
    }
    return added;
}

} // namespace FxSelectionSetHelper
