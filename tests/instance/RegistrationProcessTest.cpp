// The real program with a registration switch edits the registry and ends.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(RegistrationProcessTest, ProgramRegistersAndUnregistersWithoutStarting) {
    const QString program = QStringLiteral(FX_BIN_DIR "/TARVEKQT");
    if (!QFile::exists(program))
        GTEST_SKIP() << "the program is not built";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("XDG_RUNTIME_DIR", home.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    const QString machineHive = home.filePath("config/tarvekqt/registry/HKEY_LOCAL_MACHINE.json");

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
    auto hive = [&] {
        QFile file(machineHive);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    ASSERT_EQ(run("/RegServer"), 0);
    EXPECT_TRUE(hive().contains("{723232FD-862B-46A4-8DCB-E44DC33CCE0D}"));
    EXPECT_TRUE(hive().contains("QDAR_AC_X.AcadSecurityParams.1"));
    ASSERT_EQ(run("-UNREGSERVER"), 0);
    EXPECT_FALSE(hive().contains("{723232FD-862B-46A4-8DCB-E44DC33CCE0D}"));
    EXPECT_TRUE(hive().contains("\"AppID\""));
}
