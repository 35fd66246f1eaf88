// Each place that refuses input, driven by each party that can give it: an entry too long, an unknown
// command and an open that fails, from a batch (its script), from an automation client (SendCommand)
// and from the person at the window. The refusal goes back to whoever gave the input, in words: a
// batch ends with status 1 and says it on standard error, a client's call fails with the sentence,
// the person reads it on the command line and the session goes on. Nothing refused is done.
#include "FxPrivateBus.h"
#include "FxProgramHome.h"
#include "FxWaitFor.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct Refusal {
    const char* name;
    // The batch's script, and what the batch says.
    QByteArray batch;
    QString batchSaid;
    // The client's statement, and the error it answers with.
    QString client;
    QString clientSaid;
    // The person's input (test-aid lines), and the line the command line then shows.
    QStringList person;
    QString personSaid;
};

class RefusalsEndToEnd : public ::testing::Test {
protected:
    QProcessEnvironment Env() const {
        QProcessEnvironment env = home.Environment();
        if (bus.IsRunning())
            env.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
        return env;
    }
    // An fxauto run of one statement given on standard input; its output and exit status.
    QString Client(const QString& statement, int* exitCode) const {
        QProcess client;
        client.setProcessEnvironment(Env());
        client.start(QStringLiteral(FX_BIN_DIR "/fxauto"), QStringList());
        client.write(statement.toUtf8() + '\n');
        client.closeWriteChannel();
        if (!client.waitForFinished(30000)) {
            client.kill();
            client.waitForFinished(5000);
            return QStringLiteral("timed out");
        }
        *exitCode = client.exitCode();
        return QString::fromLocal8Bit(client.readAllStandardOutput()).trimmed();
    }
    void Write(const QString& name, const QByteArray& bytes) const {
        QFile file(home.Path(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    }
    QString Read(const QString& name) const {
        QFile file(home.Path(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    FxProgramHome home;
    FxPrivateBus bus;
};

} // namespace

TEST_F(RefusalsEndToEnd, EveryRefusalGoesBackToWhoeverGaveTheInput) {
    const QString missing = home.Path("nosuch.dxf");
    const QString script = home.Path("batch.scr");
    // A line of 65,540 characters: longer than any entry the command line takes (65,536), and
    // than a script's line.
    const QString longLine = "(setq a 1)" + QString(65530, ' ');
    const Refusal refusals[] = {
        {"an entry too long",
         (longLine + "\n_QUIT\n").toUtf8(),
         QStringLiteral("Cannot read script file \"%1\": line 1 is longer than").arg(script),
         "ActiveDocument.SendCommand(\"" + longLine + "\")",
         "error 0x80004005: Input of 65540 characters refused: an entry holds at most 65536.",
         {"type (", "paste " + QString(16385, 'x')},
         "Input of 16386 characters refused: an entry holds at most 16384."},
        {"an unknown command", "FROBNICATE\n_QUIT\n",
         QStringLiteral("The script %1 stopped at its line 1: unknown command FROBNICATE.").arg(script),
         "ActiveDocument.SendCommand(\"FROBNICATE \")", "error 0x80004005: Unrecognized command FROBNICATE.",
         FxTypedEntries({"FROBNICATE"}), "Unrecognized command FROBNICATE."},
        {"an open that fails",
         QStringLiteral("_SETVAR\nFILEDIA\n0\n_OPEN\n%1\n_QUIT\n").arg(missing).toUtf8(),
         QStringLiteral("The script %1 stopped at its line 5: unable to open file %2: no such file.")
             .arg(script, missing),
         "ActiveDocument.SendCommand(\"_SETVAR FILEDIA 0 _OPEN " + missing + " \")",
         "error 0x80004005: Unable to open file " + missing + ": no such file.",
         FxTypedEntries({"_SETVAR", "FILEDIA", "0", "_OPEN", missing}),
         "Unable to open file " + missing + ": no such file."},
    };

    // The batch: status 1, the sentence on standard error.
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(std::string("batch, ") + r.name);
        Write("batch.scr", r.batch);
        const FxProgramHome::Run run = home.Start({"-nologo", "/b", script}, home.Environment());
        ASSERT_TRUE(run.finished) << run.errors.toStdString();
        EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(r.batchSaid)) << run.errors.toStdString();
    }

    // The person: the line on the command line, and the session ends well.
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(std::string("person, ") + r.name);
        const FxProgramHome::Run run = home.Start(
            {"-nologo"},
            home.WithTestEvents(home.Environment(),
                                r.person + QStringList{"output " + home.Path("shown.txt"), "quit"}));
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        const QString shown = Read("shown.txt");
        EXPECT_TRUE(shown.contains(r.personSaid)) << shown.right(2000).toStdString();
    }

    // The client: its call fails with the sentence, and nothing of the input is done.
    if (!bus.IsRunning())
        GTEST_SKIP() << "dbus-daemon cannot be started here: the client's column is not driven";
    QProcess program;
    program.setProcessEnvironment(Env());
    program.setWorkingDirectory(home.Path());
    program.start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), {"-nologo"});
    ASSERT_TRUE(program.waitForStarted(10000));
    int code = -1;
    ASSERT_TRUE(FxWaitFor([&] { return Client("Version", &code) != "timed out" && code == 0; }, 30000));
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(std::string("client, ") + r.name);
        EXPECT_EQ(Client(r.client, &code), r.clientSaid);
        EXPECT_EQ(code, 1);
        EXPECT_EQ(Client("ActiveDocument.ModelSpace.Count", &code), "0");
        EXPECT_EQ(Client("ActiveDocument.Name", &code), "Drawing1.dwg");
    }
    Client("Quit()", &code);
    if (!program.waitForFinished(30000))
        program.kill();
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}
