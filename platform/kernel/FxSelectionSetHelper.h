// Helpers of the selection code that work on paths rather than on selection sets.
#pragma once

#include "CFxDetailedSubentPath.h"

#include "OdGePoint3d.h"
#include "OdGeTol.h"

class OdGsView;

namespace FxSelectionSetHelper {

// Modes of FilterObjectByAperture.
enum { kCollectBlockParts = 48 };

// Collects paths of the object that the detailed path names into paths and answers how many
// were added. With kCollectBlockParts, the object is a block reference and each entity of its
// block (erased ones left out) becomes one path: the reference's id chain (none for a reference
// outside a database) followed by the entity's id, with the block transform. The view, point,
// tolerance, aperture and the two switches serve the picking modes, which this helper does not
// offer: any other mode collects nothing.
int FilterObjectByAperture(int flags, OdGsView* view, const CFxDetailedSubentPath& path, int mode,
                           CFxSubentPaths& paths, const OdGePoint3d& point, const OdGeTol& tol,
                           double aperture, bool nested, bool inner);

} // namespace FxSelectionSetHelper
