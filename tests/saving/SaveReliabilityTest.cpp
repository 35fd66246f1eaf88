// A process that saves a drawing over and over is killed at random moments; after every kill the
// drawing on disk must open and be the version before the kill or a later one.

#include "CFxDatabaseImpl.h"
#include "SavingFixture.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>

namespace {

const char* const kFileVariable = "FX_SAVE_LOOP_FILE";
const char* const kStartVariable = "FX_SAVE_LOOP_START";

// A drawing large enough that a save takes a few milliseconds.
CFxDatabaseImplPtr NewBusyDrawing(OdDbHostAppServices& services) {
    OdDbDatabasePtr made = services.createDatabase();
    CFxDatabaseImplPtr db(static_cast<CFxDatabaseImpl*>(made.get()));
    OdDbBlockTableRecordPtr modelSpace =
        OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
    for (int i = 0; i < 2000; ++i) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d(i, 0, 0));
        line->setEndPoint(OdGePoint3d(i, 1, 0));
        line->setDatabaseDefaults(db.get());
        modelSpace->appendOdDbEntity(line);
    }
    return db;
}

void SetVersion(CFxDatabaseImpl* db, long long version) {
    static_cast<OdDbDatabase*>(db)->setUSERS1(OdString(std::to_string(version).c_str()));
}

// The version of the drawing in the file; -1 when it does not open.
long long VersionOnDisk(OdDbHostAppServices& services, const QString& fileName) {
    try {
        OdDbDatabasePtr read = services.readFile(CFxString(fileName).toOdString());
        return std::stoll(read->getUSERS1().toUtf8());
    } catch (...) {
        return -1;
    }
}

} // namespace

// The saving process: run by the test below, never on its own.
TEST(SaveLoopChild, DISABLED_SaveForever) {
    const QString fileName = qEnvironmentVariable(kFileVariable);
    ASSERT_FALSE(fileName.isEmpty());
    CFxFileData::SetUnreadableHoldPause([](int) {});
    OdStaticRxObject<FxSavingHostServices> services;
    CFxDatabaseImplPtr db = NewBusyDrawing(services);
    db->GetFileData()->SetFilename(CFxString(fileName));
    std::printf("ready\n");
    std::fflush(stdout);
    const long long start = qEnvironmentVariable(kStartVariable).toLongLong();
    for (long long version = start; version < start + 100000; ++version) {
        SetVersion(db.get(), version);
        ASSERT_TRUE(db->Save(nullptr, false)) << version << ": " << db->GetSaveFailure().toUtf8();
        std::printf("saved\n");
        std::fflush(stdout);
    }
}

namespace {

// Reads the child's output until a line starting with prefix; false when it ends or is silent
// for the timeout. The lines passed over are kept in seen, for the message of a failure.
bool WaitForLine(QProcess& child, const char* prefix, int timeoutMs, QByteArray* seen = nullptr) {
    while (child.state() == QProcess::Running) {
        while (child.canReadLine()) {
            const QByteArray line = child.readLine();
            if (line.startsWith(prefix))
                return true;
            if (seen)
                seen->append(line);
        }
        if (!child.waitForReadyRead(timeoutMs))
            return false;
    }
    return false;
}

// Kills that many saving children one after the other. With emptyLock each killed child leaves an
// empty lock file, as one killed between creating its lock file and writing its process id does.
void RunKilledSaves(int kills, bool emptyLock) {
    QTemporaryDir dir;
    const QString fileName = dir.filePath("plan.dwg");
    OdStaticRxObject<FxSavingHostServices> services;
    {
        CFxDatabaseImplPtr first = NewBusyDrawing(services);
        first->GetFileData()->SetFilename(CFxString(fileName));
        SetVersion(first.get(), 0);
        ASSERT_TRUE(first->Save(nullptr, false));
    }
    long long version = 0;
    for (int kill = 0; kill < kills; ++kill) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kFileVariable, fileName);
        environment.insert(kStartVariable, QString::number(version + 1));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_also_run_disabled_tests", "--gtest_filter=SaveLoopChild.DISABLED_SaveForever"});
        ASSERT_TRUE(child.waitForStarted(10000));
        // The test framework prints its own lines first.
        ASSERT_TRUE(WaitForLine(child, "ready", 10000)) << child.readAllStandardError().toStdString();
        // Every fourth child is killed only after a save of its own: on a busy machine a save
        // (which flushes the file to disk) can take longer than any random wait below, and the
        // drawing must still move on.
        if (kill % 4 == 3) {
            QByteArray seen;
            ASSERT_TRUE(WaitForLine(child, "saved", 120000, &seen))
                << "kill " << kill
                << (child.state() == QProcess::Running ? " (still saving): " : " (ended): ")
                << seen.toStdString() << child.readAllStandardOutput().toStdString()
                << child.readAllStandardError().toStdString();
        }
        QThread::usleep(QRandomGenerator::global()->bounded(2000u, 60000u));
        ASSERT_EQ(child.state(), QProcess::Running) << child.readAll().toStdString();
        child.kill();
        // A child killed in the middle of flushing the file ends once the flush is done, which on
        // a busy disk takes seconds: until it has ended its lock file is a live one.
        ASSERT_TRUE(child.waitForFinished(120000)) << "kill " << kill << ": the killed child did not end";
        if (emptyLock) {
            QFile lock(fileName + ".lock");
            ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        }

        const long long onDisk = VersionOnDisk(services, fileName);
        ASSERT_GE(onDisk, version) << "after kill " << kill << " the drawing is whole and not older";
        version = onDisk;
    }
    // A child that found the drawing held by its killed predecessor would have stopped saving.
    EXPECT_GE(version, kills / 4) << "the children saved";
}

} // namespace

TEST(SaveReliabilityTest, KilledSavesLeaveAWholeDrawing) {
    RunKilledSaves(200, false);
}

// A lock file left empty by a killed saver never blocks the next one.
TEST(SaveReliabilityTest, KilledSavesLeavingAnEmptyLockFileLeaveAWholeDrawing) {
    RunKilledSaves(50, true);
}
