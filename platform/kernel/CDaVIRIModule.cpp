#include "CDaVIRIModule.h"

#include "CQuollEngine.h"
#include "FxModuleLibrary.h"

#include <QLibrary>

CDaVIRIModule::CDaVIRIModule() = default;

// Destroying the QLibrary object leaves the library mapped; `Unload` frees it. Unload also
// forgets the handle, so that no engine is made from a library that is gone.
CDaVIRIModule::~CDaVIRIModule() = default;

bool CDaVIRIModule::Load() {
    if (!m_library)
        m_library = LoadModuleLibrary(QStringLiteral("QUOLL.DLL"));
    return IsLoaded();
}

void CDaVIRIModule::Unload() {
    if (m_library)
        m_library->unload();
    m_library.reset();
}

CQuollEngine* CDaVIRIModule::CreateEngine() {
    if (!m_library)
        return nullptr;
    const auto create = reinterpret_cast<CreateQuollFunc>(m_library->resolve("CreateQuoll"));
    return create ? create() : nullptr;
}

void CDaVIRIModule::DeleteEngine(CQuollEngine* engine) {
    if (!engine || !m_library)
        return;
    if (const auto destroy = reinterpret_cast<DeleteQuollFunc>(m_library->resolve("DeleteQuoll")))
        destroy(engine);
}
