#include "CFxGsModel.h"

void CFxGsModel::ReleaseCachedGraphics(OdDbDatabase* database) {
    if (database == m_database)
        ++m_releaseCount;
}

void CFxGsModel::RedrawEntities(const std::vector<OdDbObjectId>& ids, int set, int clear) {
    // Only the recent requests are kept: nothing takes them off, and a session may ask for
    // millions (one per entity entering or leaving a selection).
    if (m_redraws.size() >= 2 * kKeptRedraws)
        m_redraws.erase(m_redraws.begin(), m_redraws.end() - kKeptRedraws);
    m_redraws.push_back({ids, set, clear});
    for (const OdDbObjectId& id : ids) {
        const auto it = m_highlights.find(id.stub());
        const int before = it == m_highlights.end() ? 0 : it->second;
        const int after = (before | set) & ~clear;
        if (after == before)
            continue;
        ++m_highlightGeneration;
        if (after)
            m_highlights[id.stub()] = after;
        else
            m_highlights.erase(id.stub());
    }
}

int CFxGsModel::GetHighlightFlags(const OdDbObjectId& id) const {
    const auto it = m_highlights.find(id.stub());
    return it == m_highlights.end() ? 0 : it->second;
}

CFxGsModel* CreateModel(OdDbDatabase* database) {
    return new CFxGsModel(database);
}

void CFxGsModel::RedrawEntity(const OdDbObjectId& id, int set, int clear, int) {
    RedrawEntities({id}, set, clear);
}
