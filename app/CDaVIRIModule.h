// Minimal loader of the optional LISP engine library Quoll. The documents
// subsystem completes it.
#pragma once

#include <memory>

class QLibrary;

class CDaVIRIModule {
public:
    CDaVIRIModule();
    ~CDaVIRIModule();

    bool Load();
    void Unload();
    bool IsLoaded() const { return m_library != nullptr; }

private:
    std::unique_ptr<QLibrary> m_library;
};
