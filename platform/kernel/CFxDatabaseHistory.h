// The named history stacks of one drawing, reached through its database.
#pragma once

#include "CFxString.h"

class CFxHistoryStack;

class CFxDatabaseHistory {
public:
    // The stack registered under the name; null when the name is absent.
    virtual CFxHistoryStack* GetHistory(const CFxString& name) = 0;
    // Registers the stack under the name, replacing (not deleting) a stack registered before.
    virtual void SetHistory(const CFxString& name, CFxHistoryStack* stack) = 0;

protected:
    // Owners destroy the implementation directly, never through this interface.
    ~CFxDatabaseHistory() = default;
};
