// Executes a command definition: its command macro runs on the active drawing as a menu macro.
#pragma once

#include "CFxUI.h"

class CFxUIContextImpl : public CFxUIContext {
public:
    explicit CFxUIContextImpl(const CFxUIItemDefinition* definition = nullptr) : m_definition(definition) {}
    void Execute() override;

private:
    const CFxUIItemDefinition* m_definition;
};
