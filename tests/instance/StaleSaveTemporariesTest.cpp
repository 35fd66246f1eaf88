// What killed writes of the program's own files leave beside them is cleared once it is old: the
// companions "<file>.XXXXXX.tmp" and the "<file>.XXXXXX" of earlier versions. A fresh one (a write
// running now) and every other name stay.
#include "FxPrivateRuntimeDir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(StaleSaveTemporariesTest, OnlyOldCompanionsOfTheFileGo) {
    QTemporaryDir dir;
    const auto plant = [&](const QString& name, int ageSeconds) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("left");
        file.flush(); // the time is set after the bytes reach the file
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds),
                                     QFileDevice::FileModificationTime));
    };
    const int old = 2 * kFxStaleTemporarySeconds;
    plant("reg.json.aB3dE9.tmp", old);
    plant("reg.json.aB3dE9", old);
    plant("reg.json.Fresh1.tmp", 10);
    plant("reg.json.tmp", old);
    plant("reg.json.ab-de9.tmp", old);
    plant("other.json.aB3dE9.tmp", old);
    FxRemoveStaleSaveTemporaries(dir.filePath("reg.json"));
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::Files, QDir::Name),
        (QStringList{"other.json.aB3dE9.tmp", "reg.json.Fresh1.tmp", "reg.json.ab-de9.tmp", "reg.json.tmp"}));
}
