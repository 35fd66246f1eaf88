#include "CFxPreferencesMatrixToolbarImpl.h"

namespace {
const char16_t kGroup[] = u"preferences_matrixtoolbar";
}

void CFxPreferencesMatrixToolbarImpl::Load(const CFxSettings& settings) {
#define FX_LOAD(Type, NAME, DEFAULT) FxLoadOption(settings, kGroup, #NAME, m_##NAME, DEFAULT);
    FX_PREFERENCES_MATRIX_TOOLBAR(FX_LOAD)
#undef FX_LOAD
}

void CFxPreferencesMatrixToolbarImpl::Save(CFxSettings& settings) const {
#define FX_SAVE(Type, NAME, DEFAULT) FxSaveOption(settings, kGroup, #NAME, m_##NAME);
    FX_PREFERENCES_MATRIX_TOOLBAR(FX_SAVE)
#undef FX_SAVE
}
