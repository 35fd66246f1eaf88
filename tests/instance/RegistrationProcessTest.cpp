// The real program with a registration switch edits the registry and ends; one that cannot says
// why on standard error.
#include "../common/FxOddFiles.h"
#include "FxRegistry.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Starts the built program with registration switches in a temporary home and checks from outside
// what it did: exit code, error output, the raw JSON hive, and the registry as a client session
// reads it. The first test registers, looks, unregisters and looks again, so its steps depend on
// their order. The second puts an odd file where the registry lock belongs and expects a failure
// that leaves everything alone. Both are skipped if the program has not been built.
TEST(RegistrationProcessTest, ProgramRegistersAndUnregistersWithoutStarting) {
    const QString program = QStringLiteral(FX_BIN_DIR "/TARVEKQT");
    if (!QFile::exists(program))
        GTEST_SKIP() << "the program is not built";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The home and configuration folders are redirected so that the program edits a registry
    // inside the temporary folder and not the user's own.
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("XDG_RUNTIME_DIR", home.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    const QString machineHive = home.filePath("config/tarvekqt/registry/HKEY_LOCAL_MACHINE.json");

    // Each call is a new process. It returns the exit code, or -1 if the process crashed or had to
    // be killed after 20 seconds.
    auto run = [&](const QString& argument) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, {argument});
        if (!process.waitForFinished(20000)) {
            process.kill();
            return -1;
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    };
    // Reads the file anew on each call, since the program changes it in between. An unreadable
    // hive gives empty bytes, so a search in it finds nothing.
    auto hive = [&] {
        QFile file(machineHive);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    ASSERT_EQ(run("/RegServer"), 0);
    EXPECT_TRUE(hive().contains("{723232FD-862B-46A4-8DCB-E44DC33CCE0D}"));
    EXPECT_TRUE(hive().contains("QDAR_AC_X.AcadSecurityParams.1"));
    // The type library and the layer-state manager's class, as a client reads them.
    FxRegistry::SetStorageFolder(home.filePath("config/tarvekqt/registry"));
    const QString typeLib = "HKEY_CLASSES_ROOT\\TypeLib\\{2270C89B-AC1F-4094-AB3D-46D71F9AF36B}\\3.5";
    const QString layerStates = "HKEY_CLASSES_ROOT\\CLSID\\{4A3E944F-4C05-4F59-AFA8-48DDD42F80AB}";
    {
        // The block closes this session before the program is started again to edit the same
        // registry.
        FxRegistry registry;
        EXPECT_EQ("QDAR_AC_X", registry.Value(typeLib, QString()).toString());
        // Both sides are resolved to canonical paths, as the same program file may be reached
        // through differently spelled paths or links.
        EXPECT_EQ(
            QFileInfo(program).canonicalFilePath(),
            QFileInfo(registry.Value(typeLib + "\\409\\win64", QString()).toString()).canonicalFilePath());
        EXPECT_EQ("QDAR_AC_X.AcadLayerStateManager.1",
                  registry.Value(layerStates + "\\ProgID", QString()).toString());
        EXPECT_EQ("{4A3E944F-4C05-4F59-AFA8-48DDD42F80AB}",
                  registry.Value("HKEY_CLASSES_ROOT\\QDAR_AC_X.AcadLayerStateManager\\CLSID", QString())
                      .toString());
        EXPECT_EQ("QDAR_AC_X.AcadLayerStateManager.1",
                  registry.Value("HKEY_CLASSES_ROOT\\QDAR_AC_X.AcadLayerStateManager\\CurVer", QString())
                      .toString());
    }
    // The other switch character and all capitals, so both spellings are covered across the two
    // runs.
    ASSERT_EQ(run("-UNREGSERVER"), 0);
    EXPECT_FALSE(hive().contains("{723232FD-862B-46A4-8DCB-E44DC33CCE0D}"));
    // Unregistering takes out its own entries and not the whole hive. This also shows that the
    // hive could still be read, without which the check above would pass on empty bytes.
    EXPECT_TRUE(hive().contains("\"AppID\""));
    {
        FxRegistry registry;
        EXPECT_FALSE(registry.KeyExists(typeLib));
        EXPECT_FALSE(registry.KeyExists(layerStates));
        EXPECT_FALSE(registry.KeyExists("HKEY_CLASSES_ROOT\\QDAR_AC_X.AcadLayerStateManager"));
        EXPECT_TRUE(registry.KeyExists("HKEY_CLASSES_ROOT\\CLSID")) << "the CLSID key itself stays";
    }
    // The storage folder is a static setting that outlives this test, so it is taken back.
    FxRegistry::SetStorageFolder(QString());
}

// A registration whose registry lock file is no regular file ends at once with a failing status
// and the sentence that names that file, which stays as it was; the hives are not written.
TEST(RegistrationProcessTest, AnOddRegistryLockFailsTheRegistrationWithItsReason) {
    const QString program = QStringLiteral(FX_BIN_DIR "/TARVEKQT");
    if (!QFile::exists(program))
        GTEST_SKIP() << "the program is not built";
    for (const QString& kind : FxOddFiles::SpecialKinds()) {
        // Each pairing of file kind and switch gets a fresh home, so no run sees what another
        // left.
        for (const char* argument : {"/RegServer", "/UnregServer"}) {
            SCOPED_TRACE(kind.toStdString() + " " + argument);
            QTemporaryDir home;
            ASSERT_TRUE(home.isValid());
            // The expected message holds this path in full, so links in the temporary path are
            // resolved beforehand.
            const QString config = QFileInfo(home.path()).canonicalFilePath() + "/config";
            const QString folder = config + "/tarvekqt/registry";
            // The folder has to exist before the program runs, or the odd file could not take the
            // lock's place.
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString lock = folder + "/registry.lock";
            FxOddFiles odd;
            ASSERT_TRUE(odd.Make(lock, kind));
            const QString before = FxOddFiles::KindAt(lock);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("HOME", home.path());
            environment.insert("XDG_CONFIG_HOME", config);
            environment.insert("XDG_RUNTIME_DIR", home.path());
            environment.insert("QT_QPA_PLATFORM", "offscreen");
            QProcess process;
            process.setProcessEnvironment(environment);
            process.start(program, {argument});
            // Ending in time is part of the check: opening some special files, such as a FIFO with
            // no one at the other end, can block.
            ASSERT_TRUE(process.waitForFinished(20000)) << "the registration did not end";
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
            EXPECT_NE(process.exitCode(), 0);
            const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
            // The sentence must name the switch as it was given, the registry folder and the lock
            // file, in that order.
            EXPECT_TRUE(
                errors.contains(QStringLiteral("%1 failed: Cannot write the registry in %2: its lock file "
                                               "%3 is not a regular file.")
                                    .arg(argument, folder, lock)))
                << errors.toStdString();
            EXPECT_EQ(FxOddFiles::KindAt(lock), before);
            EXPECT_FALSE(QFile::exists(folder + "/HKEY_LOCAL_MACHINE.json"));
        }
    }
}
