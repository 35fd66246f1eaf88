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

    // Another record of this process is not another process.
    CFxFileData second = record(plan);
    EXPECT_FALSE(second.IsLockedGlobal());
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
