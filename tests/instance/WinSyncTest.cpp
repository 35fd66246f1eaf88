// Named mutexes: ownership per thread, exclusion across processes, abandonment.
#include "FxPrivateRuntimeDir.h"
#include "FxWinSync.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each test gets its own runtime directory, so named mutexes left by one test cannot turn up in
// the next.
class WinSyncTest : public ::testing::Test {
protected:
    // A failed ASSERT_TRUE leaves SetUp before the path is set, and gtest then skips the test
    // body.
    void SetUp() override {
        ASSERT_TRUE(m_runtime.isValid());
        FxSetPrivateRuntimeDir(m_runtime.path());
    }
    // Runs before m_runtime is destroyed, so the setting does not outlive the directory it names.
    void TearDown() override { FxSetPrivateRuntimeDir(QString()); }

    QTemporaryDir m_runtime;
};

} // namespace

TEST_F(WinSyncTest, OwnershipIsPerThreadAndRecursive) {
    HANDLE first = CreateMutexW(nullptr, FALSE, u"Sync Test");
    ASSERT_NE(first, nullptr);
    // The same name gives a second handle to the same mutex. GetLastError has to be read before
    // another call can change it.
    HANDLE second = CreateMutexW(nullptr, FALSE, u"Sync Test");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(WaitForSingleObject(first, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0); // same thread: recursive

    // Both start at values the checks below would reject, so a pass proves that the thread stored
    // its results.
    std::atomic<DWORD> otherWait{0};
    std::atomic<BOOL> otherRelease{TRUE};
    std::thread([&] {
        otherRelease = ReleaseMutex(first);
        otherWait = WaitForSingleObject(second, 30);
    }).join();
    EXPECT_EQ(otherRelease, FALSE);
    EXPECT_EQ(otherWait, WAIT_TIMEOUT);

    // The two waits went through different handles but count on one mutex, so it takes two
    // releases to free it and the third one fails.
    EXPECT_TRUE(ReleaseMutex(first));
    EXPECT_TRUE(ReleaseMutex(second));
    EXPECT_FALSE(ReleaseMutex(first));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    // The thread releases before it ends; otherwise the mutex would be left abandoned.
    std::thread([&] { otherWait = WaitForSingleObject(second, 1000), ReleaseMutex(second); }).join();
    EXPECT_EQ(otherWait, WAIT_OBJECT_0);

    EXPECT_TRUE(CloseHandle(first));
    EXPECT_TRUE(CloseHandle(second));
    EXPECT_FALSE(CloseHandle(second));
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_FAILED);
}

TEST_F(WinSyncTest, ExcludesOtherProcessesAndReportsAbandonment) {
    int toParent[2];
    int toChild[2];
    ASSERT_EQ(::pipe(toParent), 0);
    ASSERT_EQ(::pipe(toChild), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        HANDLE handle = CreateMutexW(nullptr, FALSE, u"Cross Process");
        // The child reports by pipe because a gtest failure recorded after fork would stay in the
        // child's copy of the process.
        const char state = handle && WaitForSingleObject(handle, INFINITE) == WAIT_OBJECT_0 ? 'y' : 'n';
        (void)!::write(toParent[1], &state, 1);
        char go = 0;
        (void)!::read(toChild[0], &go, 1);
        ::_exit(0); // ends while owning the mutex
    }
    char state = 0;
    // Blocks until the child has reported, so the parent cannot take the mutex first.
    ASSERT_EQ(::read(toParent[0], &state, 1), 1);
    ASSERT_EQ(state, 'y');
    HANDLE handle = CreateMutexW(nullptr, FALSE, u"Cross Process");
    ASSERT_NE(handle, nullptr);
    // The child still owns the mutex here: it is blocked in its read until the byte below arrives.
    EXPECT_EQ(WaitForSingleObject(handle, 50), WAIT_TIMEOUT);
    (void)!::write(toChild[1], "g", 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    // WAIT_ABANDONED still grants ownership, so a release must follow. The next wait gives plain
    // WAIT_OBJECT_0, since abandonment is reported once.
    EXPECT_EQ(WaitForSingleObject(handle, 5000), WAIT_ABANDONED);
    EXPECT_TRUE(ReleaseMutex(handle));
    EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(handle));
    CloseHandle(handle);
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]})
        ::close(fd);
}
