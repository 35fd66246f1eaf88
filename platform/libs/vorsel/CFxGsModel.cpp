#include "CFxGsModel.h"

void CFxGsModel::ReleaseCachedGraphics(OdDbDatabase* database) {
    if (database == m_database)
        ++m_releaseCount;
}

void CFxGsModel::RedrawEntities(const std::vector<OdDbObjectId>& ids, int set, int clear) {
    m_redraws.push_back({ids, set, clear});
}

CFxGsModel* CreateModel(OdDbDatabase* database) {
    return new CFxGsModel(database);
}

void CFxGsModel::RedrawEntity(const OdDbObjectId& id, int set, int clear, int) {
    RedrawEntities({id}, set, clear);
}
