#pragma once
// The module linker: loads run-time modules by name through the system services, initialises
// them, keeps them loaded in load order and unloads them.

#include "OdRxModule.h"

#include <mutex>
#include <vector>

class OdRxDynamicLinker : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdRxDynamicLinker);

public:
    // Returns the loaded module of that name, or loads and initialises it. A module that cannot be
    // loaded gives null when silent and raises an OdError that names it otherwise.
    OdRxModulePtr loadModule(const OdString& moduleFileName, bool silent = true);
    // Uninitialises and unloads the module. False when it is not loaded, or while a reference other
    // than the linker's own is held.
    bool unloadModule(const OdString& moduleFileName);
    // Unloads every module, the last loaded first (shutdown).
    void unloadAll();

    OdUInt32 numModules() const;
    OdRxModulePtr getModuleAt(OdUInt32 index) const;
    // The loaded module of that name (any of the forms the name may take), or null.
    OdRxModulePtr getModule(const OdString& moduleFileName) const;

private:
    int indexOf(const OdString& moduleFileName) const;

    mutable std::recursive_mutex m_mutex;
    std::vector<OdRxModulePtr> m_modules;
};

typedef OdSmartPtr<OdRxDynamicLinker> OdRxDynamicLinkerPtr;
