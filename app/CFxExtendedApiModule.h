// Minimal loader of the optional extended-API library Moreth: load, initialise,
// uninitialise and free; each does nothing while the library is absent. The
// documents subsystem completes it.
#pragma once

#include <memory>

class CMoreth;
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
    // The library's API object from its export "GetMoreth", or null.
    CMoreth* GetMoreth();

    std::unique_ptr<QLibrary> m_library;
};
