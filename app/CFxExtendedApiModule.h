// The process-wide loader of the optional extended-API library Moreth: it loads and frees the
// library, reaches the library's API object through the export "GetMoreth" and tells it when to
// initialise and when to shut down. Without the library every operation quietly does nothing.
#pragma once

#include <memory>

class CMoreth;
class QLibrary;

class CFxExtendedApiModule {
public:
    // Bit 0 of the flags: set while the API object is initialised.
    enum { kInitialized = 0x1 };

    CFxExtendedApiModule();
    virtual ~CFxExtendedApiModule();

    // Loads "MORETH.DLL" from the program folder; whether a handle was obtained.
    bool Load();
    // Frees a loaded library: 1 when it was freed, 0 when it could not be or none was loaded.
    int Unload();
    // The library's API object, or null when the library or its export is absent.
    CMoreth* GetApi();
    // With the API object: initialises it and sets bit 0; otherwise nothing.
    void Initialize();
    // With the API object: shuts it down and clears bit 0, also when Initialize never ran.
    void Uninitialize();

    bool IsLoaded() const { return m_library != nullptr; }
    unsigned GetFlags() const { return m_flags; }

private:
    std::unique_ptr<QLibrary> m_library;
    unsigned m_flags = 0;
};
