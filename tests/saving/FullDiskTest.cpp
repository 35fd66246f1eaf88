// A save onto a disk that fills up during the write, on a small file system of the test's own: a
// tmpfs mounted in a mount namespace of a child run (so that nothing outlives it), where the test
// may make one. The save fails naming the file and the full disk, and leaves nothing there.
#include "SavingFixture.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <sys/mount.h>

namespace {

const char* const kFolderVariable = "FX_FULL_DISK_FOLDER";

} // namespace

// The child: mounts a 64 KiB tmpfs on the folder, saves a drawing larger than that into it and
// prints the failure and what the folder holds afterwards. Run by the test below, never alone.
TEST_F(SavingTest, DISABLED_SaveOntoASmallFileSystem) {
    const QString folder = qEnvironmentVariable(kFolderVariable);
    ASSERT_FALSE(folder.isEmpty());
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0) {
        std::printf("cannot mount\n");
        return;
    }
    CFxSaveEnvironment::Install(nullptr); // the real writers, to the real file system
    OdDbBlockTableRecordPtr modelSpace =
        OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
    for (int i = 0; i < 5000; ++i) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d(i, 0, 0));
        line->setEndPoint(OdGePoint3d(i, 1, 0));
        modelSpace->appendOdDbEntity(line);
    }
    name(db.get(), QDir(folder).filePath("plan.dxf"), CFxFileData::kDxf);
    const bool saved = db->Save(nullptr, false);
    db->GetFileData()->Lock(false); // the open drawing's own hold, as when it is closed
    std::printf("saved: %d\nfailure: %s\nleft: %s\n", saved ? 1 : 0,
                db->GetSaveFailure().toQString().toUtf8().constData(),
                QDir(folder)
                    .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                    .join(',')
                    .toUtf8()
                    .constData());
}

TEST(FullDiskTest, ASaveOntoAFullDiskNamesTheFileAndLeavesNothing) {
    const QString unshare = QStandardPaths::findExecutable("unshare");
    if (unshare.isEmpty())
        GTEST_SKIP() << "no unshare here to give the child a mount namespace of its own";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath("small");
    ASSERT_TRUE(QDir().mkdir(folder));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kFolderVariable, folder);
    child.setProcessEnvironment(environment);
    child.start(unshare, {"--mount", "--propagation", "private", QCoreApplication::applicationFilePath(),
                          "--gtest_also_run_disabled_tests",
                          "--gtest_filter=SavingTest.DISABLED_SaveOntoASmallFileSystem"});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    if (child.exitCode() != 0 && output.isEmpty())
        GTEST_SKIP() << "no mount namespace here: " << child.readAllStandardError().toStdString();
    if (output.contains("cannot mount"))
        GTEST_SKIP() << "the test may not mount a file system here";
    const QString target = QDir(folder).filePath("plan.dxf");
    EXPECT_TRUE(output.contains("saved: 0")) << output.toStdString();
    EXPECT_TRUE(output.contains("failure: Cannot write " + target + ": the disk is full."))
        << output.toStdString();
    EXPECT_TRUE(output.contains("left: \n")) << output.toStdString();
    EXPECT_TRUE(QDir(folder).isEmpty()) << "the small file system went with the child";
}
