// The one taker of every lock: a lock file (or the guard of its removal) that is no regular file is
// refused at once and left as it was; a lock held by a live taker is waited for and then refused;
// one left by a taker that ended, one that stays empty and one past its stale age are taken afresh;
// a release removes only the file the lock made.
#include "../common/FxOddFiles.h"

#include "FxLockFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string Local(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The id of a process that has ended.
long EndedPid() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

QByteArray HostName() {
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    return QByteArray(host);
}

void NoPause(int) {}

class LockFileTest : public ::testing::Test {
protected:
    void SetUp() override { FxLockFile::SetUnreadablePause(&NoPause); }
    void TearDown() override { FxLockFile::SetUnreadablePause(nullptr); }
    QString Path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

} // namespace

// Under the lock file and under the guard of its removal, every kind of odd file refuses the lock
// at once, names itself, and stays what it was; nothing is made beside it and no call blocks.
TEST_F(LockFileTest, AnOddLockFileOrGuardIsRefusedAndLeftAsItWas) {
    for (const char* suffix : {"", ".rmlock"}) {
        for (const QString& kind : FxOddFiles::SpecialKinds()) {
            SCOPED_TRACE(kind.toStdString() + " at the lock" + suffix);
            QTemporaryDir folder;
            const QString lock = folder.filePath("w.lock");
            const QString odd = lock + suffix;
            FxOddFiles files;
            ASSERT_TRUE(files.Make(odd, kind));
            const QString before = FxOddFiles::KindAt(odd);
            FxLockFile taker(Local(lock), FxLockKind::kSettingsWrite);
            FxOddFiles::WithinBound({odd, odd + ".fifo"}, "the lock", [&] {
                EXPECT_EQ(taker.TryLock(std::chrono::seconds(5)), FxLockResult::kNotRegular);
                EXPECT_FALSE(taker.IsHeldByAnother());
                EXPECT_FALSE(taker.RemoveStaleFile());
                FxLockHolder holder;
                EXPECT_FALSE(FxLockFile(Local(odd), FxLockKind::kSettingsWrite).ReadHolder(holder));
            });
            EXPECT_EQ(taker.OddName(), Local(odd));
            EXPECT_EQ(FxOddFiles::KindAt(odd), before);
            EXPECT_FALSE(taker.IsLocked());
            if (*suffix) {
                EXPECT_EQ(FxOddFiles::KindAt(lock), "nothing");
            }
            EXPECT_EQ(FxOddLockFileText("s.xml", taker.OddName()),
                      "Cannot write s.xml: its lock file " + Local(odd) + " is not a regular file.");
        }
    }
}

// A taken lock names this process, is readable by its owner only, holds off a second taker (also
// one of this process) for the wait, and goes with its release.
TEST_F(LockFileTest, ALockIsHeldUntilReleased) {
    const QString lock = Path("profile.xml.lock-settings");
    FxLockFile first(Local(lock), FxLockKind::kSettingsWrite);
    ASSERT_EQ(first.TryLock(), FxLockResult::kTaken);
    EXPECT_EQ(QFileInfo(lock).permissions() & 0x0077, 0) << "others may not read it";
    FxLockHolder holder;
    ASSERT_TRUE(first.ReadHolder(holder));
    EXPECT_EQ(holder.pid, long(::getpid()));

    FxLockFile second(Local(lock), FxLockKind::kSettingsWrite);
    EXPECT_EQ(second.TryLock(std::chrono::milliseconds(50)), FxLockResult::kHeld);
    EXPECT_TRUE(second.IsHeldByAnother());
    EXPECT_FALSE(second.RemoveStaleFile());
    first.Unlock();
    EXPECT_FALSE(QFileInfo::exists(lock));
    EXPECT_EQ(second.TryLock(), FxLockResult::kTaken);
}

// A lock file whose taker ended, one that stays empty or names nobody, one of this process's id
// that no lock here made, and one past the stale age are taken afresh; one of another host, or of
// a live taker within its age, holds.
TEST_F(LockFileTest, StaleLocksAreTakenAndLiveOnesHold) {
    const QByteArray host = HostName();
    struct Case {
        const char* name;
        QByteArray bytes;
        bool aged; // written two minutes ago
        FxLockResult expected;
    } cases[] = {
        {"an ended taker", QByteArray::number(qint64(EndedPid())) + "\nTARVEKQT\n" + host + "\n", false,
         FxLockResult::kTaken},
        {"empty", "", false, FxLockResult::kTaken},
        {"no number", "x\n", false, FxLockResult::kTaken},
        {"this process, no lock here", QByteArray::number(qint64(::getpid())) + "\nTARVEKQT\n" + host + "\n",
         false, FxLockResult::kTaken},
        {"another host", "1\nTARVEKQT\nelsewhere.example\n", false, FxLockResult::kHeld},
        {"a live taker", "1\ninit\n" + host + "\n", false, FxLockResult::kHeld},
        {"a live taker past the stale age", "1\ninit\n" + host + "\n", true, FxLockResult::kTaken},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const QString lock = Path("r.lock");
        Write(lock, row.bytes);
        if (row.aged) {
            QFile file(lock);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-120),
                                         QFileDevice::FileModificationTime));
        }
        FxLockFile taker(Local(lock), FxLockKind::kRegistry);
        taker.SetStaleAge(std::chrono::seconds(30));
        EXPECT_EQ(taker.TryLock(), row.expected);
        EXPECT_FALSE(QFileInfo::exists(lock + ".rmlock")) << "the guard goes with the removal";
        taker.Unlock();
        QFile::remove(lock);
    }
}

// A guard of removal that a live taker holds keeps the stale lock file for the wait; one its taker
// left when it ended is cleared with it.
TEST_F(LockFileTest, TheGuardOfARemovalIsHonouredAndClearedWhenStale) {
    const QString lock = Path("d.dwg.lock");
    const QByteArray stale = QByteArray::number(qint64(EndedPid())) + "\nTARVEKQT\n" + HostName() + "\n";
    Write(lock, stale);
    Write(lock + ".rmlock", "1\ninit\n" + HostName() + "\n");
    FxLockFile taker(Local(lock), FxLockKind::kDrawingHold);
    EXPECT_EQ(taker.TryLock(std::chrono::milliseconds(30)), FxLockResult::kHeld);
    EXPECT_TRUE(QFileInfo::exists(lock));

    Write(lock + ".rmlock", stale);
    EXPECT_EQ(taker.TryLock(), FxLockResult::kTaken);
    EXPECT_FALSE(QFileInfo::exists(lock + ".rmlock"));
}

// A release leaves what something else put under the lock's name since: a file of another writer,
// a FIFO.
TEST_F(LockFileTest, AReleaseRemovesOnlyTheFileTheLockMade) {
    const QString lock = Path("p.lock");
    for (const QString& kind : {QStringLiteral("file"), QStringLiteral("FIFO")}) {
        SCOPED_TRACE(kind.toStdString());
        FxLockFile taker(Local(lock), FxLockKind::kDrawingHold);
        ASSERT_EQ(taker.TryLock(), FxLockResult::kTaken);
        ASSERT_TRUE(QFile::remove(lock));
        FxOddFiles files;
        if (kind == "file")
            Write(lock, "theirs");
        else
            ASSERT_TRUE(files.Make(lock, kind));
        taker.Unlock();
        EXPECT_EQ(FxOddFiles::KindAt(lock), kind);
        QFile::remove(lock);
    }
}

// Every lock the program takes has a row, with a name and a file.
TEST_F(LockFileTest, EveryLockKindHasARow) {
    ASSERT_FALSE(FxLockKinds().empty());
    for (const FxLockKindRow& row : FxLockKinds()) {
        EXPECT_NE(std::string(row.name), "");
        EXPECT_NE(std::string(row.file), "");
    }
}

// The named mutexes' files: a regular file is opened (made when missing) and locked; anything
// else is refused without blocking.
TEST_F(LockFileTest, TheFileOfANamedMutexIsARegularFile) {
    const int fd = FxOpenLockFile(Local(Path("mutex-a")), FxLockKind::kNamedMutex);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(FxLockDescriptor(fd, nullptr));
    FxUnlockDescriptor(fd);
    ::close(fd);
    for (const QString& kind : FxOddFiles::SpecialKinds()) {
        SCOPED_TRACE(kind.toStdString());
        QTemporaryDir folder;
        const QString name = folder.filePath("mutex-b");
        FxOddFiles files;
        ASSERT_TRUE(files.Make(name, kind));
        const QString before = FxOddFiles::KindAt(name);
        FxOddFiles::WithinBound({name, name + ".fifo"}, "the open",
                                [&] { EXPECT_LT(FxOpenLockFile(Local(name), FxLockKind::kNamedMutex), 0); });
        EXPECT_EQ(FxOddFiles::KindAt(name), before);
    }
}
