#include "CFxExtendedApiModule.h"

#include "CMoreth.h"
#include "FxModuleLibrary.h"

#include <QLibrary>

CFxExtendedApiModule::CFxExtendedApiModule() = default;

// Destroying the QLibrary object leaves the library mapped; `Unload` frees it.
CFxExtendedApiModule::~CFxExtendedApiModule() = default;

bool CFxExtendedApiModule::Load() {
    if (!m_library)
        m_library = LoadModuleLibrary(QStringLiteral("MORETH.DLL"));
    return IsLoaded();
}

void CFxExtendedApiModule::Initialize() {
    if (CMoreth* api = GetApi()) {
        api->Initialize();
        m_flags |= kInitialized;
    }
}

void CFxExtendedApiModule::Uninitialize() {
    if (CMoreth* api = GetApi()) {
        api->Uninitialize();
        m_flags &= ~unsigned(kInitialized);
    }
}

// The handle is forgotten with the library, so that the API object of a freed library is never
// reached again.
int CFxExtendedApiModule::Unload() {
    if (!m_library)
        return 0;
    const bool freed = m_library->unload();
    m_library.reset();
    return freed ? 1 : 0;
}

CMoreth* CFxExtendedApiModule::GetApi() {
    if (!m_library)
        return nullptr;
    const auto getMoreth = reinterpret_cast<GetMorethFunc>(m_library->resolve("GetMoreth"));
    return getMoreth ? getMoreth() : nullptr;
}
