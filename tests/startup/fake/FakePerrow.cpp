// A user-interface bridge library for tests: records the calls it gets.
#include "CPerrowApp.h"

#include <string>

namespace {
// One static object serves as the bridge: GetPerrow hands it to the loader, its methods append to
// a text log or add 1, 2 or 3, and FakePerrowCalls lets a test read the log.
class FakePerrowApp : public CPerrowApp {
public:
    bool Query() override { return true; }
    void Reserved() override {}
    void Initialize() override { calls += "init;"; }
    void Uninitialize() override { calls += "uninit;"; }
    void SetValue(std::int32_t value) override { calls += "set" + std::to_string(value) + ";"; }
    std::int32_t ValueA(std::int32_t value) override { return value + 1; }
    std::int32_t ValueB(std::int32_t value) override { return value + 2; }
    std::int32_t ValueC(std::int32_t value) override { return value + 3; }
    std::string calls;
};
FakePerrowApp g_app;
} // namespace

extern "C" __attribute__((visibility("default"))) CPerrowApp* GetPerrow() {
    return &g_app;
}

// The pointer holds only until the next logged call, which may move the text.
extern "C" __attribute__((visibility("default"))) const char* FakePerrowCalls() {
    return g_app.calls.c_str();
}
