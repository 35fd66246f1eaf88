// The extended-API library. It offers no services beyond its start and shutdown, whose state it
// keeps.

#include "CMoreth.h"

namespace {

class Moreth final : public CMoreth {
public:
    void Initialize() override { m_initialized = true; }
    void Uninitialize() override { m_initialized = false; }
    bool IsInitialized() const override { return m_initialized; }

private:
    bool m_initialized = false;
};

} // namespace

extern "C" __attribute__((visibility("default"))) CMoreth* GetMoreth() {
    static Moreth api;
    return &api;
}
