// Minimal loader of the optional extended-API library Moreth: load, initialise,
// uninitialise and free; each does nothing while the library is absent. The
// documents subsystem completes it.
#pragma once

#include <memory>

class QLibrary;

class CFxExtendedApiModule {
public:
    CFxExtendedApiModule();
    ~CFxExtendedApiModule();

    bool Load();
    void Initialize();
    void Uninitialize();
    void Unload();
    // The library's API object, or null when the library or its export is absent.
    void* GetApi();
    bool IsLoaded() const { return m_library != nullptr; }

private:
    void CallExport(const char* name);

    std::unique_ptr<QLibrary> m_library;
};
