#include "CDaVIRIModule.h"

#include "FxModuleLibrary.h"

#include <QLibrary>

CDaVIRIModule::CDaVIRIModule() = default;

// Destroying the QLibrary object leaves the library mapped; `Unload` frees it.
CDaVIRIModule::~CDaVIRIModule() = default;

bool CDaVIRIModule::Load() {
    if (!m_library)
        m_library = LoadModuleLibrary(QStringLiteral("Quoll"));
    return IsLoaded();
}

void CDaVIRIModule::Unload() {
    if (m_library)
        m_library->unload();
    m_library.reset();
}
