#pragma once
// A run-time module: a unit of code loaded by name that registers its classes and commands in
// initApp and removes them in uninitApp.
//
// A module in a shared object exports the C function odrxCreateModuleObject (see
// ODRX_DEFINE_DYNAMIC_MODULE), which returns a new module object carrying one reference. The
// module uses the SDK of the program that loads it, so the program must export its symbols
// (fx_sdk adds --export-dynamic to every program that links it) and the module may use only SDK
// code that the program contains.

#include "OdRxObject.h"
#include "OdRxObjectImpl.h"
#include "OdString.h"

class OdRxModule : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdRxModule);

public:
    virtual void initApp() = 0;
    virtual void uninitApp() = 0;
    // The file name the module was loaded from, without folder ("Merrion_3.05_9.tx"); for a
    // built-in module the name it was registered under.
    virtual OdString moduleName() const { return m_moduleName; }

    // Set by the loader.
    void setModuleName(const OdString& name) { m_moduleName = name; }
    void setLibraryHandle(void* handle) { m_libraryHandle = handle; }
    void* libraryHandle() const { return m_libraryHandle; }

private:
    OdString m_moduleName;
    void* m_libraryHandle = nullptr;
};

typedef OdSmartPtr<OdRxModule> OdRxModulePtr;

// The entry point a module shared object exports.
extern "C" typedef OdRxModule* (*OdRxCreateModuleObjectFunc)();
#define ODRX_MODULE_ENTRY_POINT "odrxCreateModuleObject"

#define ODRX_DEFINE_DYNAMIC_MODULE(ModuleClass)                                                              \
    extern "C" __attribute__((visibility("default"))) OdRxModule* odrxCreateModuleObject() {                 \
        return OdRxObjectImpl<ModuleClass>::createObject().detach();                                         \
    }

// The name a module is known by, whatever form it was asked for in: "Merrion", "Merrion.tx",
// "Merrion_3.05_9.tx" and "/opt/app/Merrion.tx" all give "Merrion".
OdString odrxModuleBaseName(const OdString& name);
