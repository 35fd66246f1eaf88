// Module handles and exported symbols of modules loaded into the process.

#include "FxWinProcess.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// A small system library that nothing else here loads.
const char* const kModule = "libanl.so.1";
// Must name the same library as kModule, since tests load it by one and look it up by the other.
const char16_t* const kModuleW = u"libanl.so.1";

TEST(WinModule, LooksUpLoadedModulesWithoutKeepingThemLoaded) {
    ASSERT_EQ(GetModuleHandleW(kModuleW), nullptr) << "the library is expected not to be loaded yet";
    void* own = dlopen(kModule, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(own, nullptr);
    HMODULE module = GetModuleHandleW(kModuleW);
    // The handle is the one dlopen gave, but the look-up adds no reference. The single dlclose
    // below is therefore enough to unload the library.
    EXPECT_EQ(module, own);
    EXPECT_EQ(GetModuleHandleW(kModuleW), own);
    dlclose(own);
    EXPECT_EQ(GetModuleHandleW(kModuleW), nullptr) << "the lookups kept the module loaded";
    EXPECT_NE(GetModuleHandleW(nullptr), nullptr);
}

TEST(WinModule, AHeldModuleStaysLoadedUntilFreed) {
    void* own = dlopen(kModule, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(own, nullptr);
    HMODULE held = nullptr;
    // With flags 0 the call takes a reference of its own, which outlives the dlclose and has to be
    // given back with FreeLibrary.
    EXPECT_TRUE(GetModuleHandleExW(0, kModuleW, &held));
    EXPECT_EQ(held, own);
    dlclose(own);
    EXPECT_EQ(GetModuleHandleW(kModuleW), held) << "the held load keeps it";
    EXPECT_TRUE(FreeLibrary(held));
    EXPECT_EQ(GetModuleHandleW(kModuleW), nullptr);
    EXPECT_FALSE(GetModuleHandleExW(0, kModuleW, &held));
    // The failed call overwrote the old handle, so no stale value is left in held.
    EXPECT_EQ(held, nullptr);
    EXPECT_FALSE(GetModuleHandleExW(1, nullptr, &held));
    EXPECT_FALSE(GetModuleHandleExW(0, kModuleW, nullptr));
    EXPECT_FALSE(FreeLibrary(nullptr));
}

TEST(WinModule, ProcAddressFindsExportsOnly) {
    HMODULE program = GetModuleHandleW(nullptr);
    // RTLD_NOLOAD succeeds only for a library already loaded, yet still counts a reference, which
    // the dlclose at the end returns.
    void* libc = dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(libc, nullptr);
    EXPECT_EQ(GetProcAddress(libc, "strlen"), dlsym(libc, "strlen"));
    // The program's handle also reaches symbols of the libraries loaded with it, not just its own.
    EXPECT_NE(GetProcAddress(program, "strlen"), nullptr);
    EXPECT_EQ(GetProcAddress(libc, "no_such_export_here"), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "strlen"), nullptr);
    EXPECT_EQ(GetProcAddress(libc, nullptr), nullptr);
    dlclose(libc);
}

} // namespace
