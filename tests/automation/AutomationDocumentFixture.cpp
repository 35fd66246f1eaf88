#include "AutomationDocumentFixture.h"

namespace {

// The SDK, the program's database class and the drawing variables, brought up once for the
// executable as start-up does.
[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new FxDatabaseTestEnvironment);

} // namespace
