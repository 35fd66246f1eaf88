#pragma once
// The support-file search's memory of one drawing: a stack that always holds exactly one item.
// Pushing replaces the item's content, popping empties it.

#include "CFxFindFileDatabaseData.h"
#include "CFxHistoryStack.h"

class CFxFindFileDatabaseCache : public CFxHistoryStack {
public:
    bool IsEmpty() const override { return false; }
    CFxHistoryItem& Top() override { return m_data; }
    void Pop() override { m_data.GetData().clear(); }
    // Only a find-file item has content to take; any other item empties the memory.
    void Push(const CFxHistoryItem& item) override;
    int GetStackDepth() const override { return 1; }

private:
    CFxFindFileDatabaseData m_data;
};
