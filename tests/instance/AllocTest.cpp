// The process allocator: pool behaviour and the out-of-memory rule.
#include "CFxAllocImpl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace {

DWORDLONG g_freeAddressSpace = 0;
int g_lowMemoryMarks = 0;
int g_reports = 0;

// Fills in just the free address space, the figure the tests vary: 300 MB and 100 MB lie on either
// side of the allocator's low-memory limit.
BOOL FakeMemoryStatus(MEMORYSTATUSEX* status) {
    status->ullAvailVirtual = g_freeAddressSpace;
    return TRUE;
}
void CountLowMemory() {
    ++g_lowMemoryMarks;
}
void RecordReport(DWORD, ULONG_PTR) {
    ++g_reports;
}

// An allocation no pool can satisfy.
constexpr std::size_t kImpossible = SIZE_MAX / 2;

class AllocTest : public ::testing::Test {
protected:
    // Hooks and heap error handler are process-wide, so the old ones are kept for TearDown before
    // they are replaced.
    void SetUp() override {
        m_saved = CFxAllocImpl::GetHooks();
        CFxAllocImpl::Hooks hooks;
        hooks.memoryStatus = &FakeMemoryStatus;
        hooks.markLowMemory = &CountLowMemory;
        hooks.requestCrashReport = &RecordReport;
        CFxAllocImpl::SetHooks(hooks);
        m_previousHandler = FxHeapSetErrorHandler(&CFxAllocImpl::OnHeapError);
        g_lowMemoryMarks = g_reports = 0;
        CFxAllocImpl::Instance().Initialize();
    }
    // The pool is released while the test's hooks and handler are still in place; the saved ones
    // come back after that.
    void TearDown() override {
        CFxAllocImpl::Instance().ReleasePool();
        FxHeapSetErrorHandler(m_previousHandler);
        CFxAllocImpl::SetHooks(m_saved);
    }

    CFxAllocImpl& Alloc() { return CFxAllocImpl::Instance(); }

    CFxAllocImpl::Hooks m_saved;
    FxHeapErrorHandler m_previousHandler = nullptr;
};

} // namespace

TEST_F(AllocTest, BlocksAreUsableAndReusedFromAnyThread) {
    Alloc().Free(nullptr);
    void* block = Alloc().Alloc(40);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
    EXPECT_GE(FxHeapBlockSize(block), 40u);
    Alloc().Free(block);
    EXPECT_EQ(Alloc().Alloc(33), block); // a freed small block is reused
    Alloc().Free(block);
    // Nothing is allocated between the two frees, so the address cannot have been handed out again
    // in the meantime.
    EXPECT_FALSE(FxHeapFree(block)); // a second free is refused, not corrupting

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this, t] {
            std::vector<char*> blocks;
            for (int i = 0; i < 2000; ++i) {
                // Sizes run from 1 to 3000 bytes: i = 100 in thread 2 gives 3702 % 3000 = 702, so
                // 703 bytes. The added 1 keeps the write to b[0] in bounds.
                auto* b = static_cast<char*>(Alloc().Alloc(1 + (i * 37 + t) % 3000));
                b[0] = static_cast<char>(t);
                blocks.push_back(b);
                // Freeing the oldest block on every third step mixes frees with allocations: 667
                // blocks go here, the other 1333 after the loop.
                if (i % 3 == 0) {
                    Alloc().Free(blocks.front());
                    blocks.erase(blocks.begin());
                }
            }
            for (char* b : blocks)
                Alloc().Free(b);
        });
    // The pools are shrunk only once no thread uses them; destroying a thread that was not joined
    // would also terminate the process.
    for (auto& thread : threads)
        thread.join();
    EXPECT_TRUE(Alloc().ShrinkAllPools());
}

TEST_F(AllocTest, OutOfMemoryWithAddressSpaceLeftIsNotTheEnd) {
    g_freeAddressSpace = 300ull << 20;
    EXPECT_EQ(Alloc().Alloc(kImpossible), nullptr);
    EXPECT_EQ(g_lowMemoryMarks, 0);
    EXPECT_EQ(g_reports, 0);
    EXPECT_FALSE(CFxAllocImpl::HasReported());
}

// The same request with 100 MB left but no report hook: low memory is marked, and the call still
// returns null instead of ending the process.
TEST_F(AllocTest, OutOfMemoryWithoutCrashManagerOnlyMarksLowMemory) {
    CFxAllocImpl::Hooks hooks = CFxAllocImpl::GetHooks();
    hooks.requestCrashReport = nullptr;
    CFxAllocImpl::SetHooks(hooks);
    g_freeAddressSpace = 100ull << 20;
    EXPECT_EQ(Alloc().Alloc(kImpossible), nullptr);
    EXPECT_EQ(g_lowMemoryMarks, 1);
    EXPECT_FALSE(CFxAllocImpl::HasReported());
}

// Calls the handler directly with a code other than out of memory; 0 means it did not take the
// error.
TEST_F(AllocTest, OtherHeapErrorsGoToTheDefaultHandler) {
    FxHeapErrorInfo info;
    info.errorCode = kFxHeapBadPointer;
    EXPECT_EQ(CFxAllocImpl::OnHeapError(&info), 0);
    EXPECT_EQ(g_lowMemoryMarks, 0);
}

TEST_F(AllocTest, ExhaustionReportsOnceAndEndsTheProcess) {
    // The threadsafe style starts the test program anew for the child. Report and exit happen
    // there, so HasReported stays false in this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    g_freeAddressSpace = 100ull << 20;
    // The report is asked for with the no-memory code, then the process ends with it.
    CFxAllocImpl::Hooks hooks = CFxAllocImpl::GetHooks();
    // A counter raised in the child would be invisible to the parent; text on stderr is what
    // EXPECT_EXIT can match.
    hooks.requestCrashReport = [](DWORD code, ULONG_PTR) {
        std::fprintf(stderr, "report %x\n", code);
        std::fflush(stderr);
    };
    CFxAllocImpl::SetHooks(hooks);
    // 0x17 is the low byte of 0xC0000017, all that an eight-bit exit status keeps.
    EXPECT_EXIT(Alloc().Alloc(kImpossible), ::testing::ExitedWithCode(0x17), "report c0000017");
}
