// The process-wide loader of the optional LISP engine library Quoll: it loads and frees the
// library and makes and destroys engine objects through its exports "CreateQuoll" and
// "DeleteQuoll". Process start-up makes the one module and hands it to the system services; the
// documents' LISP kernels reach it there. A missing library or export quietly gives no engine.
#pragma once

#include <memory>

class CQuollEngine;
class QLibrary;

class CDaVIRIModule {
public:
    CDaVIRIModule();
    virtual ~CDaVIRIModule();

    // Loads "QUOLL.DLL" from the program folder; whether a handle was obtained.
    virtual bool Load();
    // Frees the library when it was loaded.
    virtual void Unload();
    // A new engine object; null when the library or its export is absent.
    virtual CQuollEngine* CreateEngine();
    // Destroys an engine made by CreateEngine; a null engine is ignored.
    virtual void DeleteEngine(CQuollEngine* engine);

    bool IsLoaded() const { return m_library != nullptr; }

private:
    std::unique_ptr<QLibrary> m_library;
};
