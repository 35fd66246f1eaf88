#pragma once
// The grips of a document's views: the objects whose grips are shown. The views read the ids to
// draw the grips; a refresh replaces the whole set at once.

#include "OdDbObjectId.h"

#include <vector>

class CFxGripPointsImpl {
public:
    // Shows the grips of exactly these objects; refresh asks the views to redraw them now.
    void UpdateAll(const std::vector<OdDbObjectId>& ids, bool refresh) {
        m_ids = ids;
        if (refresh)
            ++m_refreshes;
    }
    const std::vector<OdDbObjectId>& GetIds() const { return m_ids; }
    int GetRefreshCount() const { return m_refreshes; }

private:
    std::vector<OdDbObjectId> m_ids;
    int m_refreshes = 0;
};
