// The macro-integration host as the program's commands and dialogs see it: whether the macro
// system is loaded, and the objects that set it up and drive it. The system services hand out
// the one instance (GetVSTA).
#pragma once

class CFxVSTAHookup;
class CFxVSTASetup;

class CFxVSTA {
public:
    virtual ~CFxVSTA() = default;
    virtual bool IsLoaded() = 0;
    // The setup object; a box tells the user when there is none.
    virtual CFxVSTASetup* GetSetup() = 0;
    // The hookup object; a box tells the user when there is none.
    virtual CFxVSTAHookup* GetHookup() = 0;
};
