// Takes the commands recorded while a macro is being recorded. The emitter belongs to the macro
// host that handed it out: it is never deleted through this interface.
#pragma once

#include <vector>

class CFxHistoryCommand;

class IEmitter {
public:
    // Each command writes its line of macro text with the active drawing's units.
    virtual void EmitCommands(const std::vector<CFxHistoryCommand*>& commands) = 0;

protected:
    ~IEmitter() = default;
};
