#include "CFxSetVarValidator.h"

#include <memory>

namespace {

std::unique_ptr<CFxSetVarValidator>& validator() {
    static std::unique_ptr<CFxSetVarValidator> instance;
    return instance;
}

} // namespace

void CFxSetVarValidator::CreateValidator() {
    if (!validator())
        validator() = std::make_unique<CFxSetVarValidator>();
}

void CFxSetVarValidator::DestroyValidator() {
    validator().reset();
}

CFxSetVarValidator* CFxSetVarValidator::GetValidator() {
    return validator().get();
}
