#include "CFxGsModel.h"

void CFxGsModel::ReleaseCachedGraphics(OdDbDatabase* database) {
    if (database == m_database)
        ++m_releaseCount;
}

CFxGsModel* CreateModel(OdDbDatabase* database) {
    return new CFxGsModel(database);
}
