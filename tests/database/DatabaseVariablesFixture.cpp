#include "DatabaseVariablesFixture.h"

#include "FxVariableBinding.h"

namespace {
// Brings the SDK up once, registers the database class and binds the variables, as start-up does.
class VariablesEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        odInitialize(nullptr);
        CFxDatabaseImpl::rxInit();
        BindDatabaseVariables();
    }
    void TearDown() override {
        CFxDatabaseImpl::rxUninit();
        odUninitialize();
    }
};

[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new VariablesEnvironment);
} // namespace

OdResult FxErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const OdError& e) {
        return e.code();
    }
    return eOk;
}
