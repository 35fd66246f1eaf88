// The support-file search's memory for one drawing: requested name to the path found for it.
#pragma once

#include "CFxHistoryStack.h"
#include "CFxString.h"

#include <map>

class CFxFindFileDatabaseData : public CFxHistoryItem {
public:
    std::map<CFxString, CFxString>& GetData() { return m_data; }
    const std::map<CFxString, CFxString>& GetData() const { return m_data; }
    CFxHistoryItem* Clone() const override { return new CFxFindFileDatabaseData(*this); }

private:
    std::map<CFxString, CFxString> m_data;
};
