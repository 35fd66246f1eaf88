#include "CFxExtendedApiModule.h"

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

void CFxExtendedApiModule::CallExport(const char* name) {
    if (!m_library)
        return;
    if (const auto function = reinterpret_cast<void (*)()>(m_library->resolve(name)))
        function();
}

void CFxExtendedApiModule::Initialize() {
    CallExport("MorethInitialize");
}

void CFxExtendedApiModule::Uninitialize() {
    CallExport("MorethUninitialize");
}

void CFxExtendedApiModule::Unload() {
    if (m_library)
        m_library->unload();
    m_library.reset();
}

void* CFxExtendedApiModule::GetApi() {
    if (!m_library)
        return nullptr;
    const auto getApi = reinterpret_cast<void* (*)()>(m_library->resolve("MorethGetApi"));
    return getApi ? getApi() : nullptr;
}
