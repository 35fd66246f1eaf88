// A command definition as the customization files would give it, for tests that need buttons.
#pragma once

#include "CFxUIItemDefinitionImpl.h"

#include <memory>

inline std::unique_ptr<CFxUIItemDefinitionImpl>
MakeTestDefinition(const CFxString& id, const CFxString& name, const CFxString& command,
                   const CFxString& description = CFxString()) {
    auto definition = std::make_unique<CFxUIItemDefinitionImpl>(id, nullptr);
    definition->SetName(name);
    definition->SetCommand(command);
    definition->SetDescription(description);
    return definition;
}
