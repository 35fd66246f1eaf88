/*
 * Registers the shared test environment during static initialisation, before any test runs, and
 * turns a raised OdError into its code.
 */
#include "DatabaseVariablesFixture.h"

#include "../common/FxDatabaseTestEnvironment.h"

namespace {
[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new FxDatabaseTestEnvironment);
} // namespace

OdResult FxErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const OdError& e) {
        return e.code();
    }
    return eOk;
}
