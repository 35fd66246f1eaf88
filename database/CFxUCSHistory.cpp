/*
 * Keeps separate coordinate-system stacks for model and sheet mode. Each stack operation goes
 * through Current, which picks the stack and repairs its newest record, so even IsEmpty and
 * GetStackDepth may run Validate; the stacks are mutable for that reason.
 */
#include "CFxUCSHistory.h"

#include "CFxUtils.h"
#include "OdDbDatabase.h"

CFxUCSHistory::CFxUCSHistory(OdDbDatabase* database) : m_database(database), m_reactor(this) {
    if (m_database)
        m_database->addReactor(&m_reactor);
}

CFxUCSHistory::~CFxUCSHistory() {
    if (m_database)
        m_database->removeReactor(&m_reactor);
}

CFxUCSHistory::Stack& CFxUCSHistory::Current() const {
    Stack& stack = CFxUtils::IsModelModeActive(m_database) ? m_modelStack : m_sheetStack;
    // A Validate that leaves the erased name in place is not asked again within this call.
    CFxCCSInfo* repaired = nullptr;
    // The top is read again after each Validate: a repaired record ends the loop at the name test,
    // an unrepaired one at the pointer test.
    while (!stack.empty() && stack.back().get() != repaired) {
        CFxCCSInfo& top = *stack.back();
        if (top.GetNamedCCS().isNull() || !top.GetNamedCCS().isErased())
            break;
        repaired = &top;
        top.Validate();
    }
    return stack;
}

bool CFxUCSHistory::IsEmpty() const {
    return Current().empty();
}

CFxHistoryItem& CFxUCSHistory::Top() {
    // The mode must not change after the caller's IsEmpty, or this may read the other, empty
    // stack.
    return *Current().back();
}

void CFxUCSHistory::Pop() {
    Stack& stack = Current();
    if (!stack.empty())
        stack.pop_back();
}

void CFxUCSHistory::Push(const CFxHistoryItem& item) {
    const auto* record = dynamic_cast<const CFxCCSInfo*>(&item);
    if (!record)
        return;
    Stack& stack = Current();
    // Only the newest record is compared: pushing A, A keeps one, pushing A, B, A keeps three.
    if (!stack.empty() && *stack.back() == *record)
        return;
    stack.emplace_back(static_cast<CFxCCSInfo*>(record->Clone()));
}

int CFxUCSHistory::GetStackDepth() const {
    return static_cast<int>(Current().size());
}
