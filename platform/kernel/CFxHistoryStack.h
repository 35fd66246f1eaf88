// Named per-drawing histories: a stack of items, newest on top. Stacks copy what is pushed.
#pragma once

class CFxHistoryItem {
public:
    virtual ~CFxHistoryItem() = default;
    // A copy of the item of the same class, owned by the caller.
    virtual CFxHistoryItem* Clone() const = 0;
};

class CFxHistoryStack {
public:
    virtual ~CFxHistoryStack() = default;
    virtual bool IsEmpty() const = 0;
    // The newest item; the stack must not be empty.
    virtual CFxHistoryItem& Top() = 0;
    // Removes the newest item; nothing happens on an empty stack.
    virtual void Pop() = 0;
    // Pushes a copy of the item.
    virtual void Push(const CFxHistoryItem& item) = 0;
    virtual int GetStackDepth() const = 0;
};
