#include "../common/FxOddFiles.h"
#include "CFxFileData.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void writeLockFile(const QString& drawing, qint64 pid, const QString& host) {
    QFile file(CFxFileData::LockFileName(CFxString(drawing)).toQString());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("%1\nTARVEKQT\n%2\n").arg(pid).arg(host).toUtf8());
}

CFxFileData record(const QString& fileName) {
    CFxFileData data;
    data.SetFilename(CFxString(fileName));
    return data;
}

} // namespace

TEST(FileHoldTest, HoldIsSeenByOthersAndReleased) {
    QTemporaryDir dir;
    const QString plan = dir.filePath("plan.dwg");
    CFxFileData mine = record(plan);
    EXPECT_TRUE(mine.Lock(true));
    EXPECT_TRUE(mine.IsLocked());
    EXPECT_TRUE(QFileInfo::exists(plan + ".lock"));
    EXPECT_FALSE(mine.IsLockedGlobal()) << "a record's own hold is not a foreign one";

    // Another record of this process (the same drawing opened in a second document) is another
    // holder: its save must not overwrite the first one's work.
    CFxFileData second = record(plan);
    EXPECT_TRUE(second.IsLockedGlobal());
    EXPECT_FALSE(second.Lock(true));

    // Copies and assignments carry the data, never the hold.
    CFxFileData copy(mine);
    EXPECT_FALSE(copy.IsLocked());
    copy = mine;
    EXPECT_FALSE(copy.IsLocked());

    EXPECT_TRUE(mine.Lock(false));
    EXPECT_FALSE(mine.IsLocked());
    EXPECT_FALSE(QFileInfo::exists(plan + ".lock"));
    EXPECT_TRUE(second.Lock(true));
}

TEST(FileHoldTest, ForeignAndStaleHolds) {
    QTemporaryDir dir;
    const QString plan = dir.filePath("plan.dwg");
    CFxFileData data = record(plan);

    writeLockFile(plan, 4242, QStringLiteral("elsewhere.example"));
    EXPECT_TRUE(data.IsLockedGlobal()) << "a hold of another host";
    EXPECT_FALSE(data.Lock(true));

    // A process of this host that no longer runs holds nothing; its lock file is cleared.
    QFile::remove(plan + ".lock");
    writeLockFile(plan, 0x7ffffff0, QSysInfo::machineHostName());
    EXPECT_FALSE(data.IsLockedGlobal());
    EXPECT_TRUE(data.Lock(true));
}

namespace {
// Restores the default pause between reads of an unreadable lock file.
struct PauseGuard {
    explicit PauseGuard(CFxFileData::RetryPause pause) { CFxFileData::SetUnreadableHoldPause(pause); }
    ~PauseGuard() { CFxFileData::SetUnreadableHoldPause(nullptr); }
};

QString g_lockBeingWritten;
int g_pauses = 0;
} // namespace

// A lock file left empty or unreadable (its writer killed before it wrote its process id) is
// stale once a short retry still cannot read it; saving is not blocked by it.
TEST(FileHoldTest, AnUnreadableLockFileIsStaleAfterARetry) {
    PauseGuard guard([](int) { ++g_pauses; });
    QTemporaryDir dir;
    const QString plan = dir.filePath("plan.dwg");
    for (const QByteArray& content : {QByteArray(), QByteArray("not a lock\n"), QByteArray("\n\n\n")}) {
        SCOPED_TRACE(content.toStdString());
        for (bool takeIt : {false, true}) {
            QFile file(plan + ".lock");
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content);
            file.close();
            g_pauses = 0;
            CFxFileData data = record(plan);
            if (takeIt) {
                EXPECT_TRUE(data.Lock(true));
            } else {
                EXPECT_FALSE(data.IsLockedGlobal());
                EXPECT_FALSE(QFileInfo::exists(plan + ".lock"));
            }
            EXPECT_EQ(g_pauses, CFxFileData::kUnreadableHoldRetries);
        }
    }
}

// A lock file its writer completes during the retry is a real hold.
TEST(FileHoldTest, ALockFileCompletedDuringTheRetryHolds) {
    QTemporaryDir dir;
    const QString plan = dir.filePath("plan.dwg");
    g_lockBeingWritten = plan;
    PauseGuard guard(
        [](int) { writeLockFile(g_lockBeingWritten, 4242, QStringLiteral("elsewhere.example")); });
    QFile(plan + ".lock").open(QIODevice::WriteOnly);
    CFxFileData data = record(plan);
    EXPECT_TRUE(data.IsLockedGlobal());
    EXPECT_FALSE(data.Lock(true));
    EXPECT_TRUE(QFileInfo::exists(plan + ".lock"));
}

// A process killed while it took the guard for clearing a stale lock file leaves that guard empty;
// the stale hold behind it must still be cleared at once, not half a minute later.
TEST(FileHoldTest, AnEmptyRemovalGuardDoesNotKeepAStaleHold) {
    PauseGuard guard([](int) {});
    QTemporaryDir dir;
    const QString plan = dir.filePath("plan.dwg");
    const QString guardName = plan + ".lock.rmlock";
    struct Case {
        const char* name;
        bool emptyLock;
        bool takeIt;
    };
    for (const Case& c : {Case{"dead holder, probe", false, false}, Case{"dead holder, take", false, true},
                          Case{"empty lock, probe", true, false}, Case{"empty lock, take", true, true}}) {
        SCOPED_TRACE(c.name);
        if (c.emptyLock)
            QFile(plan + ".lock").open(QIODevice::WriteOnly);
        else
            writeLockFile(plan, 0x7ffffff0, QSysInfo::machineHostName());
        ASSERT_TRUE(QFile(guardName).open(QIODevice::WriteOnly));
        CFxFileData data = record(plan);
        if (c.takeIt)
            EXPECT_TRUE(data.Lock(true));
        else
            EXPECT_FALSE(data.IsLockedGlobal());
        EXPECT_FALSE(QFileInfo::exists(guardName));
        data.Lock(false);
        QFile::remove(plan + ".lock");
    }
}

TEST(FileHoldTest, NoNameOrNoFolderHoldsNothing) {
    CFxFileData unnamed;
    EXPECT_FALSE(unnamed.Lock(true));
    EXPECT_FALSE(unnamed.IsLockedGlobal());
    CFxFileData nowhere = record(QStringLiteral("/nonexistent-folder-for-holds/plan.dwg"));
    EXPECT_FALSE(nowhere.Lock(true));
    EXPECT_FALSE(nowhere.IsLockedGlobal());
    EXPECT_TRUE(nowhere.Lock(false));
}

TEST(FileHoldTest, RecordReleasesItsHoldWhenDestroyedOrAssigned) {
    QTemporaryDir dir;
    const QString plan = dir.filePath("plan.dwg");
    {
        CFxFileData data = record(plan);
        ASSERT_TRUE(data.Lock(true));
    }
    EXPECT_FALSE(QFileInfo::exists(plan + ".lock"));
    CFxFileData data = record(plan);
    ASSERT_TRUE(data.Lock(true));
    data = record(dir.filePath("other.dwg"));
    EXPECT_FALSE(QFileInfo::exists(plan + ".lock"));
}

// A link and the file it points at are one drawing with one hold; the lock file is private.
TEST(FileHoldTest, ALinkSharesTheHoldOfItsFileWhichOnlyTheOwnerReads) {
    QTemporaryDir dir;
    const QString plan = dir.filePath("plan.dwg");
    const QString link = dir.filePath("link.dwg");
    QFile(plan).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(plan, link));
    EXPECT_EQ(CFxFileData::LockFileName(CFxString(link)).toQString(), plan + ".lock");

    CFxFileData mine = record(plan);
    ASSERT_TRUE(mine.Lock(true));
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    EXPECT_EQ(QFileInfo(plan + ".lock").permissions() & others, 0);
    CFxFileData throughLink = record(link);
    EXPECT_TRUE(throughLink.IsLockedGlobal());
    EXPECT_FALSE(throughLink.Lock(true));
    mine.Lock(false);
    EXPECT_TRUE(throughLink.Lock(true));
}

// A lock file, or the guard of its removal, that is no regular file is never opened (a FIFO would
// block the program for good) nor removed: taking, testing and releasing the hold answer at once,
// the drawing is neither held nor told held, and the odd file stays what it was.
TEST(FileHoldTest, ALockFileThatIsNoRegularFileIsLeftAloneAndBlocksNothing) {
    for (const char* suffix : {".lock", ".lock.rmlock"}) {
        for (const QString& kind : FxOddFiles::SpecialKinds()) {
            SCOPED_TRACE(suffix + (" " + kind.toStdString()));
            QTemporaryDir dir;
            const QString plan = dir.filePath("plan.dwg");
            const QString odd = plan + suffix;
            FxOddFiles files;
            ASSERT_TRUE(files.Make(odd, kind));
            const QString before = FxOddFiles::KindAt(odd);
            CFxFileData data = record(plan);
            FxOddFiles::WithinBound({odd, odd + ".fifo"}, "the hold", [&] {
                EXPECT_FALSE(data.IsLockedGlobal());
                EXPECT_FALSE(data.Lock(true));
                EXPECT_FALSE(data.IsLocked());
                EXPECT_TRUE(data.Lock(false));
            });
            EXPECT_EQ(FxOddFiles::KindAt(odd), before);
            if (QString(suffix) == ".lock")
                EXPECT_FALSE(QFileInfo::exists(odd + ".rmlock"));
            else
                EXPECT_FALSE(QFileInfo::exists(plan + ".lock"));
        }
    }
}

// What something else put in the place of a hold's lock file while it was held is not the hold's:
// releasing the hold leaves it.
TEST(FileHoldTest, ReleasingAHoldLeavesWhatReplacedItsLockFile) {
    QTemporaryDir dir;
    const QString plan = dir.filePath("plan.dwg");
    CFxFileData data = record(plan);
    ASSERT_TRUE(data.Lock(true));
    ASSERT_TRUE(QFile::remove(plan + ".lock"));
    FxOddFiles files;
    ASSERT_TRUE(files.Make(plan + ".lock", "FIFO"));
    FxOddFiles::WithinBound({plan + ".lock"}, "the release", [&] { EXPECT_TRUE(data.Lock(false)); });
    EXPECT_FALSE(data.IsLocked());
    EXPECT_EQ(FxOddFiles::KindAt(plan + ".lock"), "FIFO");
}

// Every name a folder takes can be held, also one too long to take ".lock" and the guard of its
// removal: its lock file has a cut name with a digest of the whole, of its own for each such name.
TEST(FileHoldTest, EveryNameAFolderTakesCanBeHeld) {
    QTemporaryDir dir;
    const QString shortName = dir.filePath(QString(239, QLatin1Char('n')) + ".dwg");
    EXPECT_EQ(CFxFileData::LockFileName(CFxString(shortName)).toQString(), shortName + ".lock");
    QStringList locks;
    for (const char* last : {"a", "b"}) {
        const QString plan = dir.filePath(QString(250, QLatin1Char('n')) + last + ".dwg");
        QFile(plan).open(QIODevice::WriteOnly);
        const QString lock = CFxFileData::LockFileName(CFxString(plan)).toQString();
        EXPECT_LE(QFile::encodeName(QFileInfo(lock + ".rmlock").fileName()).size(), 255);
        locks << lock;
        CFxFileData mine = record(plan);
        ASSERT_TRUE(mine.Lock(true)) << lock.toStdString();
        EXPECT_TRUE(QFileInfo::exists(lock));
        EXPECT_TRUE(record(plan).IsLockedGlobal());
        mine.Lock(false);
        EXPECT_FALSE(QFileInfo::exists(lock));
    }
    EXPECT_NE(locks[0], locks[1]);
}
