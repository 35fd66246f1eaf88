#pragma once
// What the selection requests share: the pick variables of the host services and the filter of
// the extension interface as a result-buffer chain.

#include "OdArray.h"
#include "OdDbObjectId.h"
#include "OdResBuf.h"

#include <functional>
#include <vector>

struct kvt_resbufW;

namespace fxselection {

constexpr int kRTNONE = 5000;

// The host variables the selection reads; their defaults without host services.
int HostPickbox();
bool HostPickfirst();
long HostPickadd();
long HostPickdrag();
int HostQxMultisel();
// PICKSTYLE and PICKDRAG for the span of an entity pick; false without host services.
bool GetPickStyleAndDrag(int& pickStyle, long& pickDrag);
void SetPickStyleAndDrag(int pickStyle, long pickDrag);

// The extension interface's filter (DXF group, value) as the selection sets read it; groups of
// kinds they cannot filter on are left out. Null for no filter.
OdResBufPtr FilterChain(const kvt_resbufW* filter);

// Runs a selection step over many objects (a whole space, a window round a million, the previous
// selection, the pruning at the end) so that the window answers meanwhile and Escape ends it;
// false when Escape ended it.
bool AnsweringStep(const std::function<void()>& step);

// The ids of a selection set as an id array.
inline OdArray<OdDbObjectId> ToIdArray(const std::vector<OdDbObjectId>& ids) {
    OdArray<OdDbObjectId> array(static_cast<unsigned>(ids.size()));
    for (const OdDbObjectId& id : ids)
        array.append(id);
    return array;
}

} // namespace fxselection
