// The loader of the LISP-engine library makes and destroys engines through the
// library's exports.
#include "FxServicesFixture.h"

#include "CDaVIRIModule.h"
#include "CQuollEngine.h"

TEST_F(FxServicesTest, LispLoaderMakesEnginesOnlyWhileTheLibraryIsLoaded) {
    CDaVIRIModule loader;
    EXPECT_EQ(loader.CreateEngine(), nullptr);
    loader.DeleteEngine(nullptr);

    ASSERT_TRUE(loader.Load()) << "the engine library sits beside the test executable";
    CQuollEngine* engine = loader.CreateEngine();
    ASSERT_NE(engine, nullptr);
    engine->Start();
    EXPECT_TRUE(engine->IsStarted());
    loader.DeleteEngine(engine);

    loader.Unload();
    EXPECT_FALSE(loader.IsLoaded());
    EXPECT_EQ(loader.CreateEngine(), nullptr);
}
