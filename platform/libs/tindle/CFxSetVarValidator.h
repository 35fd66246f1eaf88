// The validator that checks values set through the system-variable dictionary. The system
// services make it at start-up and destroy it at shutdown; there is at most one.
#pragma once

class CFxSetVarValidator {
public:
    // Makes the validator unless there is one.
    static void CreateValidator();
    // Destroys the validator; nothing happens when there is none.
    static void DestroyValidator();
    // The validator, or null outside CreateValidator and DestroyValidator.
    static CFxSetVarValidator* GetValidator();
};
