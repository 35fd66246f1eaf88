/*
 * Checks the process-wide state of the kernel: the counted start and end, the replaceable
 * allocator, the program's paths and the incremental timers. A counting allocator shows which
 * kernel calls reach it, and a clock moved by hand makes the timed spans exact. The two halves
 * meet in the last fxUninit, which releases the pool and, with the timer monitor on, writes the
 * timers file. As this state outlives a test, each one that changes it puts it back and balances
 * its fxInit calls.
 */
#include "CFxAlloc.h"
#include "CFxIncrementalTimerHelper.h"
#include "CFxIncrementalTimerManager.h"
#include "CFxUtils.h"
#include "FxKernel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts what the kernel asks of its allocator.
class CountingAlloc : public CFxAlloc {
public:
    bool ShrinkAllPools() override { return ++shrinks, true; }
    void Initialize() override { ++initializes; }
    void ReleasePool() override { ++releases; }
    // Blocks come from the global operator new and go back through operator delete in Free, so
    // callers get real memory while the calls are counted.
    void* Alloc(std::size_t size) override { return ++allocs, ::operator new(size); }
    void Free(void* block) override { ++frees, ::operator delete(block); }
    int shrinks = 0, initializes = 0, releases = 0, allocs = 0, frees = 0;
};

TEST(FxKernel, InitIsCountedAndDrivesTheAllocator) {
    CountingAlloc alloc;
    // The allocator lives on this test's stack, so the previous one is kept and must be set again
    // before the test returns.
    CFxAlloc* previous = SetFxAlloc(&alloc);
    ASSERT_EQ(fxInitCount(), 0);
    fxUninit(); // unbalanced: ignored
    EXPECT_EQ(alloc.releases, 0);

    fxInit();
    // The second call only raises the count to 2. The first fxUninit below takes it to 1 and
    // releases nothing; the next takes it to 0 and releases the pool.
    fxInit();
    EXPECT_EQ(alloc.initializes, 1);
    fxUninit();
    EXPECT_TRUE(fxIsInitialized());
    EXPECT_EQ(alloc.releases, 0);
    fxUninit();
    EXPECT_FALSE(fxIsInitialized());
    EXPECT_EQ(alloc.releases, 1);

    void* block = fxAlloc(16);
    fxFree(block);
    // A null block never reaches the allocator, which is why frees stays at 1 below.
    fxFree(nullptr);
    EXPECT_TRUE(fxShrinkAllPools());
    EXPECT_EQ(alloc.allocs, 1);
    EXPECT_EQ(alloc.frees, 1);
    EXPECT_EQ(alloc.shrinks, 1);

    // Setting an allocator hands back the one it replaces; null selects the default.
    EXPECT_EQ(SetFxAlloc(nullptr), &alloc);
    EXPECT_NE(GetFxAlloc(), &alloc); // the malloc default is back
    // Even a request for zero bytes yields a block from the default, and it has to be freed like
    // any other.
    void* fromDefault = fxAlloc(0);
    EXPECT_NE(fromDefault, nullptr);
    fxFree(fromDefault);
    SetFxAlloc(previous);
}

TEST(CFxUtils, PathsFallBackOnQtUntilTheProgramSetsThem) {
    // Holds only while no earlier test has left a path set.
    EXPECT_EQ(CFxUtils::applicationDirPath(), CFxString(QCoreApplication::applicationDirPath()));
    EXPECT_EQ(CFxUtils::applicationFilePath(), CFxString(QCoreApplication::applicationFilePath()));
    EXPECT_EQ(CFxUtils::workingDirPath(), CFxString(QDir::currentPath()));

    SetApplicationDirPath("/opt/tarvek/bin");
    SetApplicationFilePath("/opt/tarvek/bin/TARVEKQT");
    EXPECT_EQ(CFxUtils::applicationDirPath(), CFxString("/opt/tarvek/bin"));
    EXPECT_EQ(CFxUtils::applicationFilePath(), CFxString("/opt/tarvek/bin/TARVEKQT"));
    // The paths set above would otherwise stay in force for the tests that follow.
    SetApplicationDirPath(CFxString());
    SetApplicationFilePath(CFxString());
}

// Timer tests run on a manual clock.
class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        CFxIncrementalTimerManager::clear();
        // The lambda reads the fixture's member through this, so TearDown has to take it out
        // before the fixture is destroyed.
        CFxIncrementalTimerManager::setClock([this] { return clock; });
        CFxIncrementalTimerManager::enable(true);
    }
    void TearDown() override {
        CFxIncrementalTimerManager::enable(false);
        CFxIncrementalTimerManager::setClock(nullptr);
        CFxIncrementalTimerManager::setFolder(CFxString());
        CFxIncrementalTimerManager::clear();
    }
    CFxIncrementalTimerInfo Info(const char* name) {
        CFxIncrementalTimerInfo info;
        CFxIncrementalTimerManager::getTimer(name).getInfo(info);
        return info;
    }
    // In milliseconds, the unit of the timers file: moving it by 2.5 is written there as 2.5.
    double clock = 0.0;
};

// The outer span lasts 10 + 5 + 1 = 16, and the inner 5 is not added again. Both helpers count as
// visits, so the average is 16 / 2 = 8, while the detail data gets one entry, for the outermost
// span.
TEST_F(TimerTest, ScopedHelpersAddUpNestedSpansOnce) {
    {
        CFxIncrementalTimerHelper outer("Save file", true, true);
        clock += 10;
        {
            CFxIncrementalTimerHelper inner("Save file", true, true);
            clock += 5;
        }
        clock += 1;
    }
    CFxIncrementalTimerInfo info = Info("Save file");
    EXPECT_EQ(info.visitCount, 2u);
    EXPECT_DOUBLE_EQ(info.totalTime, 16.0);
    EXPECT_DOUBLE_EQ(info.getAverageTime(), 8.0);
    const CFxIncrementalTimer& timer = CFxIncrementalTimerManager::getTimer("Save file");
    EXPECT_TRUE(timer.isRecordingDetailData());
    EXPECT_EQ(timer.getDetailData(), std::vector<double>({16.0}));
    EXPECT_FALSE(timer.isRunning());
}

TEST_F(TimerTest, StartAndPauseHelpersSpanSeparatePlaces) {
    // The timer runs on after this statement has ended, until a pause under the same name stops
    // it; the 7 counted below elapse in between.
    CFxIncrementalTimerStartHelper("readFile", true);
    clock += 7;
    CFxIncrementalTimerPauseHelper("readFile", true);
    CFxIncrementalTimerPauseHelper("readFile", true); // a second pause changes nothing
    CFxIncrementalTimerPauseHelper("never started", true);
    EXPECT_DOUBLE_EQ(Info("readFile").totalTime, 7.0);
    // Looks in the collection of timers instead of calling Info, so the check does not itself ask
    // for the timer by name.
    EXPECT_EQ(CFxIncrementalTimerManager::getTimers().count("never started"), 0u);
}

TEST_F(TimerTest, SuspendedTimersAndReset) {
    {
        CFxIncrementalTimerHelper a("a");
        clock += 3;
    }
    CFxIncrementalTimerManager::enableAll(false);
    EXPECT_TRUE(CFxIncrementalTimerManager::getTimer("a").isSuspended());
    {
        // A span under a suspended timer leaves no trace: the visit count stays at 1.
        CFxIncrementalTimerHelper a("a");
        clock += 3;
    }
    EXPECT_EQ(Info("a").visitCount, 1u);
    CFxIncrementalTimerManager::enableAll(true);
    CFxIncrementalTimerManager::resetAll();
    // The reset zeroes the numbers but leaves the timer enabled.
    EXPECT_EQ(Info("a").visitCount, 0u);
    EXPECT_DOUBLE_EQ(Info("a").totalTime, 0.0);
    EXPECT_FALSE(CFxIncrementalTimerManager::getTimer("a").isSuspended());
}

// The start-up timer begins before the monitor is switched on and must still be complete.
TEST_F(TimerTest, SpansThatBeganBeforeTheMonitorWasOnAreMeasured) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CFxIncrementalTimerManager::setFolder(CFxString(dir.path()));
    CFxIncrementalTimerManager::enable(false);
    fxInit();
    // Held by pointer so that reset() below can end the span at a chosen moment. It covers 4 with
    // the monitor off and 1 with it on, and all 5 must be counted.
    auto startup = std::make_unique<CFxIncrementalTimerHelper>("main: startup", true, true);
    clock += 4;
    CFxIncrementalTimerManager::enable(true);
    clock += 1;
    startup.reset();
    EXPECT_DOUBLE_EQ(Info("main: startup").totalTime, 5.0);

    // Must come before fxUninit, as the last uninit writes the file when the monitor is on.
    CFxIncrementalTimerManager::enable(false); // monitor off: nothing is written
    fxUninit();
    EXPECT_FALSE(QFile::exists(dir.filePath("allTimers.txt")));
}

// The file lists AttachDatabase first although it ran second. Its detail value takes a line of its
// own, with three empty columns to put it under the total time; main: startup keeps no detail, so
// there are four lines with the heading.
TEST_F(TimerTest, LastUninitWritesAllTimersIntoTheFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CFxIncrementalTimerManager::setFolder(CFxString(dir.path()));
    fxInit();
    {
        CFxIncrementalTimerHelper b("main: startup", true, false);
        clock += 2.5;
    }
    {
        CFxIncrementalTimerHelper a("AttachDatabase", true, true);
        clock += 1;
    }
    fxUninit();

    QFile file(dir.filePath("allTimers.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "Name\tStatus\tVisit Count\tTotal Time (ms)\tAverage Time (ms)");
    EXPECT_EQ(lines[1], "AttachDatabase\tEnabled\t1\t1\t1");
    EXPECT_EQ(lines[2], "\t\t\t1");
    EXPECT_EQ(lines[3], "main: startup\tEnabled\t1\t2.5\t2.5");
}

// The folder does not exist, so the file cannot be created and the failure has to come back as
// false.
TEST_F(TimerTest, SaveToAnUnwritablePlaceFails) {
    { CFxIncrementalTimerHelper a("a"); }
    EXPECT_FALSE(CFxIncrementalTimerManager::saveAll(CFxString("/nonexistent-folder/x/allTimers.txt")));
}

} // namespace
