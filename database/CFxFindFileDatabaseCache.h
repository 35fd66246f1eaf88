#pragma once
// The support-file search's memory of one drawing: a stack that always holds exactly one item,
// which the search reads and fills in place through Top. Push and Pop change nothing.

#include "CFxFindFileDatabaseData.h"
#include "CFxHistoryStack.h"

class CFxFindFileDatabaseCache : public CFxHistoryStack {
public:
    bool IsEmpty() const override { return false; }
    CFxHistoryItem& Top() override { return m_data; }
    void Pop() override {}
    void Push(const CFxHistoryItem&) override {}
    int GetStackDepth() const override { return 1; }

private:
    CFxFindFileDatabaseData m_data;
};
