#pragma once
// Something drawn over a document's views while it tracks the cursor (the idle-state tracker, the
// marker of a recalled point ...). The user input keeps a list of them.

class CFxTracker {
public:
    virtual ~CFxTracker() = default;
};
