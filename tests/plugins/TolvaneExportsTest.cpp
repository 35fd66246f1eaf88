// The plug-in is a real shared library in the program folder with the entry points and the 64
// function exports the host looks up by name, and nothing of the platform layer it carries.
#include "TolvaneRegistration.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <string>

TEST(TolvaneExports, EntryPointsAndFunctionsAreExported) {
    const std::string path = std::string(FX_BIN_DIR) + "/Tolvane.so";
    // Lazily: libKVT finds the program's interface only inside the program.
    void* lib = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    for (const char* name : {"kvt_app_init", "kvt_app_init_555", "kvt_app_exit"})
        EXPECT_NE(dlsym(lib, name), nullptr) << name;
    for (const tolvane::TolvaneFunction& row : tolvane::kTolvaneFunctions)
        EXPECT_NE(dlsym(lib, row.exportName), nullptr) << row.exportName;
    EXPECT_EQ(dlsym(lib, "no_such_entry"), nullptr);
    EXPECT_EQ(dlsym(lib, "WinExec"), nullptr) << "the platform calls stay private";
    dlclose(lib);
}
