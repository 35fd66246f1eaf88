// The plug-in is a real shared library in the program folder with the entry points
// the host looks up by name.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <string>

TEST(TolvaneExports, EntryPointsAreExported) {
    const std::string path = std::string(FX_BIN_DIR) + "/Tolvane.so";
    void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    for (const char* name : {"kvt_app_init", "kvt_app_init_555", "kvt_app_exit"})
        EXPECT_NE(dlsym(lib, name), nullptr) << name;
    EXPECT_EQ(dlsym(lib, "no_such_entry"), nullptr);
    dlclose(lib);
}
