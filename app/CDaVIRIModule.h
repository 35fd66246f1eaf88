// Minimal loader of the optional LISP engine library Quoll: load and free the
// library, and make and destroy engine objects through its exports "CreateQuoll"
// and "DeleteQuoll". The documents subsystem completes it.
#pragma once

#include <memory>

class CQuollEngine;
class QLibrary;

class CDaVIRIModule {
public:
    CDaVIRIModule();
    ~CDaVIRIModule();

    bool Load();
    void Unload();
    bool IsLoaded() const { return m_library != nullptr; }

    // A new engine object; null when the library or its export is absent.
    CQuollEngine* CreateEngine();
    // Destroys an engine made by CreateEngine; a null engine is ignored.
    void DeleteEngine(CQuollEngine* engine);

private:
    std::unique_ptr<QLibrary> m_library;
};
