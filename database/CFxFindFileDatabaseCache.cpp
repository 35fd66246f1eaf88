/*
 * Overwrites the held item's map; an item of another type empties it.
 */
#include "CFxFindFileDatabaseCache.h"

void CFxFindFileDatabaseCache::Push(const CFxHistoryItem& item) {
    const auto* data = dynamic_cast<const CFxFindFileDatabaseData*>(&item);
    m_data.GetData() = data ? data->GetData() : std::map<CFxString, CFxString>();
}
