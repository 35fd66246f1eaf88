// The user-interface bridge library. There is no foreign user-interface toolkit to host on this
// platform, so the bridge only keeps what it was told: whether it is initialised and the last
// resource handle. The query answers whether it is initialised; the value operations answer 0.

#include "CPerrowApp.h"

namespace {

class PerrowApp final : public CPerrowApp {
public:
    bool Query() override { return m_initialized; }
    void Reserved() override {}
    void Initialize() override { m_initialized = true; }
    void Uninitialize() override { m_initialized = false; }
    void SetValue(std::int32_t value) override { m_resourceHandle = value; }
    std::int32_t ValueA(std::int32_t) override { return 0; }
    std::int32_t ValueB(std::int32_t) override { return 0; }
    std::int32_t ValueC(std::int32_t) override { return 0; }

private:
    bool m_initialized = false;
    std::int32_t m_resourceHandle = 0;
};

} // namespace

extern "C" __attribute__((visibility("default"))) CPerrowApp* GetPerrow() {
    static PerrowApp app;
    return &app;
}
