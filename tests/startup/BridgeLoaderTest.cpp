// The loader of the user-interface bridge library: forwarding with and without it.
#include "CFxDocumentManagerImpl.h"
#include "CZuDUDIDImpl.h"
#include "FxAppFixture.h"

#include <QFile>
#include <QLibrary>

// Takes CZuDUDIDImpl through its life: before Load its calls give null, false or 0, after Load
// they reach a fake bridge that logs them, and after Unload the zero results are back. The second
// test hands the loader to InitializeDWGDirect, so that resource modules pushed and popped on the
// document manager show up in the loader, and uninitialises the application before it unloads the
// bridge.
TEST_F(FxAppTest, BridgeLoaderForwardsToTheLoadedBridgeOnly) {
    MakeApp();
    CZuDUDIDImpl loader;
    // Before Load every operation is a harmless no-op.
    EXPECT_EQ(loader.GetBridge(), nullptr);
    EXPECT_FALSE(loader.QueryBridge());
    EXPECT_EQ(loader.ForwardValueA(7), 0);
    // Made without a bridge, this call must leave no trace: the log compared below holds one
    // "init;", not two.
    loader.InitializeBridge();

    ASSERT_TRUE(loader.Load()) << "the test bridge sits beside the test executable";
    EXPECT_TRUE(loader.QueryBridge());
    loader.InitializeBridge();
    loader.SetResourceHandle(42);
    loader.UninitializeBridge();
    // The fake adds 1, 2 and 3, so 8, 9 and 10 show that no two forwards are swapped.
    EXPECT_EQ(loader.ForwardValueA(7), 8);
    EXPECT_EQ(loader.ForwardValueB(7), 9);
    EXPECT_EQ(loader.ForwardValueC(7), 10);
    using CallsFn = const char* (*)();
    const auto calls = reinterpret_cast<CallsFn>(
        QLibrary::resolve(QCoreApplication::applicationDirPath() + "/Perrow", "FakePerrowCalls"));
    ASSERT_NE(calls, nullptr);
    EXPECT_STREQ(calls(), "init;set42;uninit;");

    loader.Unload();
    EXPECT_FALSE(loader.IsLoaded());
    EXPECT_EQ(loader.ForwardValueC(1), 0);
}

// The document manager's resource modules reach the bridge through the services, and only a
// loaded bridge keeps them.
TEST_F(FxAppTest, ResourceModulesOfTheDocumentManagerReachTheLoadedBridge) {
    CFxApplication& application = MakeApp();
    CZuDUDIDImpl loader;
    int module = 0;
    loader.SetResourceModule(&module);
    EXPECT_EQ(loader.GetResourceModule(), nullptr);

    ASSERT_TRUE(loader.Load());
    application.InitializeDWGDirect(nullptr, &loader, nullptr);
    CFxDocumentManagerImpl& documents = application.GetSystemServices().GetDocumentManagerImpl();
    documents.PushResourceHandle(&module);
    EXPECT_EQ(loader.GetResourceModule(), &module);
    documents.PushDefaultResourceHandle();
    EXPECT_NE(loader.GetResourceModule(), &module);
    EXPECT_NE(loader.GetResourceModule(), nullptr);
    // Takes off the default pushed above, which uncovers &module again.
    documents.PopResourceHandle();
    EXPECT_EQ(loader.GetResourceModule(), &module);
    documents.PopResourceHandle();
    EXPECT_EQ(loader.GetResourceModule(), &module);
    application.UninitializeDWGDirect();
    loader.Unload();
}
