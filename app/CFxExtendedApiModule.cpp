#include "CFxExtendedApiModule.h"

#include "CMoreth.h"
#include "FxModuleLibrary.h"

#include <QLibrary>

CFxExtendedApiModule::CFxExtendedApiModule() = default;

// Destroying the QLibrary object leaves the library mapped; `Unload` frees it.
CFxExtendedApiModule::~CFxExtendedApiModule() = default;

bool CFxExtendedApiModule::Load() {
    if (!m_library)
        m_library = LoadModuleLibrary(QStringLiteral("Moreth"));
    return IsLoaded();
}

void CFxExtendedApiModule::Initialize() {
    if (CMoreth* api = GetMoreth())
        api->Initialize();
}

void CFxExtendedApiModule::Uninitialize() {
    if (CMoreth* api = GetMoreth())
        api->Uninitialize();
}

void CFxExtendedApiModule::Unload() {
    if (m_library)
        m_library->unload();
    m_library.reset();
}

CMoreth* CFxExtendedApiModule::GetMoreth() {
    if (!m_library)
        return nullptr;
    const auto getMoreth = reinterpret_cast<GetMorethFunc>(m_library->resolve("GetMoreth"));
    return getMoreth ? getMoreth() : nullptr;
}

void* CFxExtendedApiModule::GetApi() {
    return GetMoreth();
}
