/*
 * Keeps the list of loaded modules, in load order and one per base name. Loading asks the system
 * services for the module, lists it and then runs its initApp; unloading takes it off the list,
 * runs uninitApp and hands it back to the services. The recursive mutex is held throughout, so a
 * module may call the linker again from those two functions on the same thread.
 */
#include "OdRxDynamicLinker.h"

#include "OdRxClass.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"
#include "OdRxSystemServices.h"

ODRX_BUILTIN_CONS_DEFINE_MEMBERS(OdRxDynamicLinker, OdRxObject,
                                 OdRxObjectImpl<OdRxDynamicLinker>::createObject())

namespace {

OdRxSystemServices* services() {
    OdRxSystemServices* s = odSystemServices();
    if (!s)
        throw OdError(eNotInitializedYet);
    return s;
}

} // namespace

// Both sides are reduced to the base name before comparing, so different file names can match one
// module. The caller holds m_mutex.
int OdRxDynamicLinker::indexOf(const OdString& moduleFileName) const {
    const OdString wanted = odrxModuleBaseName(moduleFileName);
    for (size_t i = 0; i < m_modules.size(); ++i)
        if (odrxModuleBaseName(m_modules[i]->moduleName()).iCompare(wanted) == 0)
            return static_cast<int>(i);
    return -1;
}

OdRxModulePtr OdRxDynamicLinker::loadModule(const OdString& moduleFileName, bool silent) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    int index = indexOf(moduleFileName);
    if (index >= 0)
        return m_modules[static_cast<size_t>(index)];
    OdRxSystemServices* svc = services();
    OdRxModulePtr module = svc->loadModule(moduleFileName, silent);
    if (module.isNull())
        return module;
    index = indexOf(module->moduleName()); // asked for under another name that resolves to a loaded one
    if (index >= 0) {
        svc->unloadModule(module.detach());
        return m_modules[static_cast<size_t>(index)];
    }
    // Listed before initApp runs, so a request for the same module from inside initApp finds it
    // instead of loading it again.
    m_modules.push_back(module);
    try {
        module->initApp();
    } catch (...) {
        m_modules.pop_back();
        svc->unloadModule(module.detach());
        throw;
    }
    return module;
}

bool OdRxDynamicLinker::unloadModule(const OdString& moduleFileName) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    int index = indexOf(moduleFileName);
    // The list itself holds one reference, so a count above 1 means someone else still uses the
    // module and it stays loaded. The test must come before the local pointer below, which adds a
    // reference.
    if (index < 0 || m_modules[static_cast<size_t>(index)]->numRefs() > 1)
        return false;
    OdRxModulePtr module = m_modules[static_cast<size_t>(index)];
    m_modules.erase(m_modules.begin() + index);
    module->uninitApp();
    services()->unloadModule(module.detach());
    return true;
}

// Works from the last listed module back to the first and, unlike unloadModule, does not ask
// whether others still hold references. The list is tested afresh each round, so changes made by
// an uninitApp are taken into account.
void OdRxDynamicLinker::unloadAll() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    while (!m_modules.empty()) {
        OdRxModulePtr module = m_modules.back();
        m_modules.pop_back();
        module->uninitApp();
        if (OdRxSystemServices* svc = odSystemServices())
            svc->unloadModule(module.detach());
    }
}

OdUInt32 OdRxDynamicLinker::numModules() const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return static_cast<OdUInt32>(m_modules.size());
}

OdRxModulePtr OdRxDynamicLinker::getModuleAt(OdUInt32 index) const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return index < m_modules.size() ? m_modules[index] : OdRxModulePtr();
}

// Finds only modules that are already loaded; an unknown name gives null and loads nothing.
OdRxModulePtr OdRxDynamicLinker::getModule(const OdString& moduleFileName) const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    int index = indexOf(moduleFileName);
    return index < 0 ? OdRxModulePtr() : m_modules[static_cast<size_t>(index)];
}
