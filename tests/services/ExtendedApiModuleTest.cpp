// The loader of the extended-API library: the initialised bit follows the API object's start and
// shutdown, and without the library every operation quietly does nothing.
#include "FxServicesFixture.h"

#include "CFxExtendedApiModule.h"
#include "CFxUtils.h"
#include "CMoreth.h"

#include <QTemporaryDir>

// The module's own flag and the API object's state are checked separately at each step, so a
// change that keeps only one of them in step fails here.
TEST_F(FxServicesTest, ExtendedApiModuleKeepsTheInitialisedBit) {
    CFxExtendedApiModule module;
    ASSERT_TRUE(module.Load()) << "the library sits beside the test executable";
    CMoreth* api = module.GetApi();
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(module.GetFlags(), 0u);

    // The object is started directly, so the module's flags are still 0. Uninitialize has to shut
    // it down all the same, which means it cannot return early just because the flag is clear.
    api->Initialize();
    module.Uninitialize();
    EXPECT_FALSE(api->IsInitialized()) << "shut down even without Initialize of the module";

    module.Initialize();
    EXPECT_TRUE(api->IsInitialized());
    EXPECT_EQ(module.GetFlags(), unsigned(CFxExtendedApiModule::kInitialized));
    module.Uninitialize();
    EXPECT_FALSE(api->IsInitialized());
    EXPECT_EQ(module.GetFlags(), 0u);

    // The first call gives up the library and reports 1, and the second finds nothing loaded and
    // reports 0. The api pointer must not be used from here on.
    EXPECT_EQ(module.Unload(), 1);
    EXPECT_EQ(module.GetApi(), nullptr);
    EXPECT_EQ(module.Unload(), 0);
}

TEST_F(FxServicesTest, ExtendedApiModuleWithoutTheLibraryDoesNothing) {
    // The saved path is put back on the last line because TearDown has no step for it. The checks
    // in between are EXPECTs, which carry on after a failure, so that line is still reached.
    const CFxString saved = CFxUtils::applicationDirPath();
    QTemporaryDir empty;
    SetApplicationDirPath(CFxString(empty.path()));
    CFxExtendedApiModule module;
    EXPECT_FALSE(module.Load());
    EXPECT_EQ(module.GetApi(), nullptr);
    module.Initialize();
    EXPECT_EQ(module.GetFlags(), 0u);
    module.Uninitialize();
    EXPECT_EQ(module.Unload(), 0);
    SetApplicationDirPath(saved);
}
