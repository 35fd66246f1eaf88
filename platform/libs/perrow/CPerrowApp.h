// The object that the user-interface bridge library Perrow hands out through its export
// "GetPerrow". Only the calls and their order are fixed; the meanings of the query and the value
// operations are the bridge's.
#pragma once

#include <cstdint>

class CPerrowApp {
public:
    virtual bool Query() = 0;
    virtual void Reserved() = 0;
    virtual void Initialize() = 0;
    virtual void Uninitialize() = 0;
    virtual void SetValue(std::int32_t value) = 0;
    virtual std::int32_t ValueA(std::int32_t value) = 0;
    virtual std::int32_t ValueB(std::int32_t value) = 0;
    virtual std::int32_t ValueC(std::int32_t value) = 0;

protected:
    ~CPerrowApp() = default;
};

// The library's export, looked up by the name "GetPerrow".
extern "C" typedef CPerrowApp* (*GetPerrowFunc)();
