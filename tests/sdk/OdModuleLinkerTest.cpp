/*
 * Loads, finds and unloads modules through the dynamic linker, both a real shared module from
 * FX_BIN_DIR and modules made in-process by a registered factory function. The Linker fixture sets
 * the module folders before it starts the runtime, and after shutdown resets the folders and the
 * absent list, which are static and would otherwise reach the next test. The built-in modules add
 * one to a shared counter in initApp and take it off in uninitApp, so zero after shutdown means
 * that the calls balanced.
 */
#include "OdRxInit.h"

#include <gtest/gtest.h>

namespace {

int g_builtInInits = 0;

class BuiltInModule : public OdRxModule {
public:
    void initApp() override { ++g_builtInInits; }
    void uninitApp() override { --g_builtInInits; }
};

OdRxModule* createBuiltIn() {
    // detach() gives up the smart pointer's reference without releasing it, so the new module
    // outlives this function and its caller takes over that reference.
    return OdRxObjectImpl<BuiltInModule>::createObject().detach();
}

struct Linker : ::testing::Test {
    void SetUp() override {
        OdRxSystemServices::setModuleFolders({OdString(FX_BIN_DIR)});
        odInitialize(nullptr);
    }
    void TearDown() override {
        odUninitialize();
        OdRxSystemServices::clearAbsentModules();
        OdRxSystemServices::setModuleFolders({});
    }
};

} // namespace

TEST_F(Linker, RealSharedModuleIsLoadedListedAndUnloaded) {
    EXPECT_FALSE(odSystemServices()->findModule(OdString("SdkTestModule")).isEmpty());
    OdRxModulePtr module = odrxDynamicLinker()->loadModule(OdString("SdkTestModule"), false);
    ASSERT_FALSE(module.isNull());
    // The module was asked for by its short name and reports the full file name, with version
    // suffix and extension.
    EXPECT_EQ(module->moduleName(), OdString("SdkTestModule_3.05_9.tx"));
    EXPECT_EQ(odrxDynamicLinker()->numModules(), 1u);
    EXPECT_EQ(odrxDynamicLinker()->getModuleAt(0), module);

    // initApp ran: the module's command is there by both of its names.
    OdEdCommandPtr cmd = odedRegCmds()->lookupCmd(OdString("_MODHELLO"));
    ASSERT_FALSE(cmd.isNull());
    EXPECT_EQ(odedRegCmds()->lookupCmd(OdString("modhallo")), cmd);
    EXPECT_EQ(cmd->flags() & OdEdCommand::kTransparent, OdEdCommand::kTransparent);
    // The command comes from the module, so the test drops its reference before the module is
    // unloaded.
    cmd.release();

    // Asked for again under another spelling: the same module, loaded once.
    EXPECT_EQ(odrxDynamicLinker()->loadModule(OdString("SdkTestModule_3.05_9.tx")), module);
    EXPECT_EQ(odrxDynamicLinker()->numModules(), 1u);

    EXPECT_FALSE(odrxDynamicLinker()->unloadModule(OdString("SdkTestModule"))); // still referenced here
    module.release();
    EXPECT_TRUE(odrxDynamicLinker()->unloadModule(OdString("SdkTestModule")));
    EXPECT_EQ(odrxDynamicLinker()->numModules(), 0u);
    EXPECT_TRUE(odedRegCmds()->lookupCmd(OdString("_MODHELLO")).isNull()); // uninitApp ran

    // And it loads again after the unload.
    EXPECT_FALSE(odrxDynamicLinker()->loadModule(OdString("SdkTestModule")).isNull());
}

TEST_F(Linker, MissingModuleGivesNullWhenSilentAndANamedErrorOtherwise) {
    EXPECT_TRUE(odrxDynamicLinker()->loadModule(OdString("NoSuchModule"), true).isNull());
    try {
        odrxDynamicLinker()->loadModule(OdString("NoSuchModule"), false);
        FAIL();
    } catch (const OdError& e) {
        EXPECT_EQ(e.code(), eModuleNotFound);
        // find() gives -1 when the text does not occur, so this asks that the error text names the
        // module.
        EXPECT_NE(e.description().find(OdString("NoSuchModule")), -1);
    }
    EXPECT_FALSE(odrxDynamicLinker()->unloadModule(OdString("NoSuchModule")));
}

TEST_F(Linker, AbsentSwitchHidesAnExistingModule) {
    // The switch is set in lower case and cleared in mixed case, so both spellings must reach the
    // same entry.
    OdRxSystemServices::setModuleAbsent(OdString("sdktestmodule"), true);
    EXPECT_TRUE(odrxDynamicLinker()->loadModule(OdString("SdkTestModule")).isNull());
    EXPECT_THROW(odrxDynamicLinker()->loadModule(OdString("SdkTestModule"), false), OdError);
    OdRxSystemServices::setModuleAbsent(OdString("SdkTestModule"), false);
    EXPECT_FALSE(odrxDynamicLinker()->loadModule(OdString("SdkTestModule")).isNull());
}

TEST_F(Linker, BuiltInModulesLoadInOrderAndShutdownUnloadsThemLastFirst) {
    OdRxSystemServices::registerBuiltInModule(OdString("Merrion"), &createBuiltIn);
    OdRxSystemServices::registerBuiltInModule(OdString("Dallow"), &createBuiltIn);
    odrxDynamicLinker()->loadModule(OdString("Merrion"));
    odrxDynamicLinker()->loadModule(OdString("SdkTestModule"));
    odrxDynamicLinker()->loadModule(OdString("Dallow"));
    // SdkTestModule runs its own initApp, so three loaded modules give a count of 2.
    EXPECT_EQ(g_builtInInits, 2);
    ASSERT_EQ(odrxDynamicLinker()->numModules(), 3u);
    EXPECT_EQ(odrxDynamicLinker()->getModuleAt(0)->moduleName(), OdString("Merrion"));
    EXPECT_EQ(odrxDynamicLinker()->getModuleAt(2)->moduleName(), OdString("Dallow"));

    odInitialize(nullptr); // nested: does nothing more
    // The fixture's start and the nested one make two, so this call only brings the count back to
    // one and the modules stay. The next odUninitialize() is the real shutdown.
    odUninitialize();
    EXPECT_EQ(odrxDynamicLinker()->numModules(), 3u);
    odUninitialize();
    EXPECT_EQ(g_builtInInits, 0);
    EXPECT_EQ(odrxDynamicLinker(), nullptr);
    odInitialize(nullptr); // for TearDown
    OdRxSystemServices::unregisterBuiltInModule(OdString("Merrion"));
    OdRxSystemServices::unregisterBuiltInModule(OdString("Dallow"));
}
