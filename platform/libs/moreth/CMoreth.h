// The API object of the extended-API library Moreth, handed out by its export "GetMoreth". The
// program calls the first operation when it starts the library and the second when it shuts it
// down.
#pragma once

class CMoreth {
public:
    virtual void Initialize() = 0;
    virtual void Uninitialize() = 0;
    // Whether Initialize ran without a later Uninitialize.
    virtual bool IsInitialized() const = 0;

protected:
    ~CMoreth() = default;
};

// The library's export, looked up by the name "GetMoreth".
extern "C" typedef CMoreth* (*GetMorethFunc)();
