// Allocations of the SDK and of the C++ run time follow the allocator's
// out-of-memory rule once the allocator is installed.
#include "CFxAlloc.h"
#include "CFxAllocImpl.h"
#include "OdAlloc.h"
#include "OdArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <new>

namespace {

DWORDLONG g_freeAddressSpace = 0;
int g_reports = 0;

BOOL FakeMemoryStatus(MEMORYSTATUSEX* status) {
    status->ullAvailVirtual = g_freeAddressSpace;
    return TRUE;
}

// An allocation no heap can satisfy.
constexpr std::size_t kImpossible = SIZE_MAX / 4;

class OutOfMemory : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedHooks = CFxAllocImpl::GetHooks();
        m_savedAlloc = GetFxAlloc();
        m_savedHandler = std::get_new_handler();
        CFxAllocImpl::Install();
        CFxAllocImpl::Hooks hooks;
        hooks.memoryStatus = &FakeMemoryStatus;
        hooks.requestCrashReport = [](DWORD code, ULONG_PTR) {
            ++g_reports;
            std::fprintf(stderr, "report %x\n", code);
            std::fflush(stderr);
        };
        CFxAllocImpl::SetHooks(hooks);
        g_reports = 0;
    }
    void TearDown() override {
        std::set_new_handler(m_savedHandler);
        SetFxAlloc(m_savedAlloc);
        CFxAllocImpl::SetHooks(m_savedHooks);
    }

private:
    CFxAllocImpl::Hooks m_savedHooks;
    CFxAlloc* m_savedAlloc = nullptr;
    std::new_handler m_savedHandler = nullptr;
};

// An SDK array asked for far more room than any machine has.
struct Megabyte {
    char bytes[1 << 20];
};
void GrowArray() {
    OdArray<Megabyte> items;
    items.reserve(static_cast<OdArray<Megabyte>::size_type>(-1));
}

} // namespace

TEST_F(OutOfMemory, WithAddressSpaceLeftAllocationsFailWithoutAReport) {
    g_freeAddressSpace = 300ull << 20;
    EXPECT_EQ(odrxAlloc(kImpossible), nullptr);
    void* block = odrxAlloc(16);
    EXPECT_EQ(odrxRealloc(block, kImpossible, 16), nullptr);
    odrxFree(block); // still the caller's after the failed reallocation
    EXPECT_THROW(GrowArray(), std::bad_alloc);
    EXPECT_EQ(g_reports, 0);
}

TEST_F(OutOfMemory, ExhaustionOnARealPathReportsAndEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    g_freeAddressSpace = 100ull << 20;
    EXPECT_EXIT(odrxAlloc(kImpossible), ::testing::ExitedWithCode(0x17), "report c0000017");
    EXPECT_EXIT(GrowArray(), ::testing::ExitedWithCode(0x17), "report c0000017");
}
