/*
 * Stores clones of history items in a vector whose back is the top of the stack.
 */
#pragma once
// A history stack that owns copies of the items pushed onto it, newest last.

#include "CFxHistoryStack.h"

#include <memory>
#include <vector>

class CFxItemHistoryStack : public CFxHistoryStack {
public:
    CFxItemHistoryStack() = default;
    CFxItemHistoryStack(const CFxItemHistoryStack&) = delete;
    CFxItemHistoryStack& operator=(const CFxItemHistoryStack&) = delete;

    bool IsEmpty() const override { return m_items.empty(); }
    // The stack must not be empty, so check IsEmpty first. The reference lasts until its item is
    // popped; a later Push moves only the owning pointers.
    CFxHistoryItem& Top() override { return *m_items.back(); }
    void Pop() override {
        if (!m_items.empty())
            m_items.pop_back();
    }
    void Push(const CFxHistoryItem& item) override { m_items.emplace_back(item.Clone()); }
    int GetStackDepth() const override { return static_cast<int>(m_items.size()); }

private:
    std::vector<std::unique_ptr<CFxHistoryItem>> m_items;
};
