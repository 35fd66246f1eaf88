// Every kind of refused input of the program's one table (platform/kernel/FxInputRefusalRows.h),
// driven by each party that can give it: a batch (its script), an automation client (SendCommand)
// and the person at the window. The refusal goes back to whoever gave the input, in words: a batch
// ends with status 1 and says it on standard error, a client's call fails with the sentence, the
// person reads it on the command line and the session goes on. Nothing refused is done. The test
// aid names the kind of each refusal as it is noted and whose input it was, so each act is seen to
// reach its kind's place; a kind added to the table fails here until it has its acts. (A batch
// that closed its last drawing goes on without one: what needs a drawing is said and skipped.)
#include "../../platform/kernel/FxInputRefusalRows.h"
#include "FxPrivateBus.h"
#include "FxProgramHome.h"
#include "FxWaitFor.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The rows of the program's table, by name.
std::vector<std::string> RefusalKinds() {
#define FX_REFUSAL_NAME(ID) #ID,
    return {FX_INPUT_REFUSALS(FX_REFUSAL_NAME)};
#undef FX_REFUSAL_NAME
}

// What one party gives and gets for a kind; the texts may hold "%home" for the test's home folder.
struct Column {
    // No act of this party reaches the refusal: why.
    const char* unreachable = nullptr;
    // The batch's script, the client's statement, or the person's test-aid lines.
    QString given;
    QStringList lines;
    // What comes back: on the batch's standard error, as the client's answer, on the command line.
    QString said;
    // The batch's exit status: 1 where the refusal stops it.
    int status = 1;
    // The person's act reaches a box that is asked of the person, who answers it: no refusal.
    bool personAnswers = false;
    // The client's act: another client's statement that holds the command line meanwhile.
    QString holder;
    // The client's act: statements and their answers afterwards, which show nothing was done.
    std::vector<std::pair<QString, QString>> after = {{"ActiveDocument.ModelSpace.Count", "0"},
                                                      {"ActiveDocument.Name", "Drawing1.dwg"}};
};

Column Unreachable(const char* why) {
    Column column;
    column.unreachable = why;
    return column;
}

Column Batch(const QString& script, const QString& said) {
    Column column;
    column.given = script;
    column.said = said;
    return column;
}

Column Client(const QString& statement, const QString& said, const QString& holder = QString()) {
    Column column;
    column.given = statement;
    column.said = said;
    column.holder = holder;
    return column;
}

Column Person(const QStringList& lines, const QString& said) {
    Column column;
    column.lines = lines;
    column.said = said;
    return column;
}

struct Acts {
    Column batch;
    Column client;
    Column person;
};

// A line of 65,540 characters: longer than any entry the command line takes (65,536), and than a
// script's line.
QString LongLine() {
    return "(setq a 1)" + QString(65530, ' ');
}

const std::map<std::string, Acts>& KindActs() {
    static const QString deep = QStringLiteral("(defun c:deep () (command \"_deep\"))");
    static const std::map<std::string, Acts> acts = {
        {"EntryTooLong",
         {Unreachable(
              "a script's line longer than 8191 bytes refuses the whole script first (ScriptRefused)"),
          Client("ActiveDocument.SendCommand(\"" + LongLine() + "\")",
                 "error 0x80004005: Input of 65540 characters refused: an entry holds at most 65536."),
          Unreachable(
              "what the person types or pastes is refused at 16384 characters first (TypedEntryTooLong); "
              "a menu's macro this long takes the client's way")}},
        {"TypedEntryTooLong",
         {Unreachable("only keys and pastes at the window reach the command line's entry"),
          Unreachable("only keys and pastes at the window reach the command line's entry"),
          Person({"type (", "paste " + QString(16385, 'x')},
                 "Input of 16386 characters refused: an entry holds at most 16384.")}},
        {"ScriptRefused",
         {Batch("%long", "Cannot read script file \"%home/long.scr\": line 2 is longer than 8191 bytes."),
          Client("ActiveDocument.SendCommand(\"_SCRIPT %home/long.scr \")",
                 "error 0x80004005: Cannot read script file \"%home/long.scr\": line 2 is longer than 8191 "
                 "bytes."),
          Person(FxTypedEntries({"_SETVAR", "FILEDIA", "0", "_SCRIPT", "%home/long.scr"}),
                 "Cannot read script file \"%home/long.scr\": line 2 is longer than 8191 bytes.")}},
        {"UnknownCommand",
         {Batch("FROBNICATE\n_QUIT\n",
                "The script %home/batch.scr stopped at its line 1: unknown command FROBNICATE."),
          Client("ActiveDocument.SendCommand(\"FROBNICATE \")",
                 "error 0x80004005: Unrecognized command FROBNICATE."),
          Person(FxTypedEntries({"FROBNICATE"}), "Unrecognized command FROBNICATE.")}},
        {"OpenFailed",
         {Batch("_SETVAR\nFILEDIA\n0\n_OPEN\n%home/nosuch.dxf\n_QUIT\n",
                "The script %home/batch.scr stopped at its line 5: unable to open file %home/nosuch.dxf: no "
                "such "
                "file."),
          Client("ActiveDocument.SendCommand(\"_SETVAR FILEDIA 0 _OPEN %home/nosuch.dxf \")",
                 "error 0x80004005: Unable to open file %home/nosuch.dxf: no such file."),
          Person(FxTypedEntries({"_SETVAR", "FILEDIA", "0", "_OPEN", "%home/nosuch.dxf"}),
                 "Unable to open file %home/nosuch.dxf: no such file.")}},
        {"NeedsDrawing",
         {[] {
              // A batch that closed its last drawing goes on without one, running what needs none.
              Column batch = Batch("_CLOSE\n_LINE\n_QUIT\n", "LINE command needs an open drawing.");
              batch.status = 0;
              return batch;
          }(),
          Unreachable("a client sends its input through a drawing's SendCommand: a drawing is open"),
          Person(FxTypedEntries({"_CLOSE", "_LINE"}), "LINE command needs an open drawing.")}},
        {"DrawingClosed",
         {Unreachable("a script goes on in the drawing that becomes active, or without one (NeedsDrawing)"),
          [] {
              Column client = Client("ActiveDocument.SendCommand(\"_CLOSE _LINE 0,0 5,5 ;\")",
                                     "error 0x80004005: _LINE was not run: its drawing was closed.");
              client.after = {{"Documents.Count", "0"}};
              return client;
          }(),
          Unreachable("the person's entries go to the drawing that is active when each is given")}},
        {"NotTransparent",
         {Batch("_LINE\n0,0\n'_CIRCLE\n5,5\n\n_QUIT\n",
                "The script %home/batch.scr stopped at its line 3: CIRCLE cannot be started while another "
                "command runs."),
          Client("ActiveDocument.SendCommand(\"_LINE 0,0 '_CIRCLE ^C \")",
                 "error 0x80004005: Command cannot be activated while another command is active."),
          Person(FxTypedEntries({"_LINE", "0,0", "'_CIRCLE"}) + QStringList{"key Escape"},
                 "Command cannot be activated while another command is active")}},
        {"TooDeep",
         {Batch(
              deep + "\n_deep\n_QUIT\n",
              "The script %home/batch.scr stopped at its line 2: (C:DEEP) was not run: commands nest deeper "
              "than 10."),
          Client("ActiveDocument.SendCommand(\"" + QString(deep).replace("\"", "\\\"") + " _deep \")",
                 "error 0x80004005: Exceeded maximum command stack depth '(C:DEEP)' was not executed."),
          Person(FxTypedEntries({deep, "_deep"}),
                 "Exceeded maximum command stack depth '(C:DEEP)' was not executed.")}},
        {"DuringReferenceEdit",
         {Unreachable("no command opens a reference edit, and none is refused during one"),
          Unreachable("no command opens a reference edit, and none is refused during one"),
          Unreachable("no command opens a reference edit, and none is refused during one")}},
        {"MacroExpression",
         {Unreachable("a script's lines are read as typed entries, not as a macro"),
          Client("ActiveDocument.SendCommand(\"$M \")",
                 "error 0x80004005: Macro expression \"$M\" refused: no DIESEL expression follows \"$M\"."),
          Unreachable(
              "only a macro holds \"$M\", and no shipped menu or tool holds one without its expression")}},
        {"CommandLineOwned",
         {Unreachable("a script may always answer a request at the command line"),
          Client(
              "ActiveDocument.SendCommand(\"_LINE 0,0 5,5 ;\")",
              "error 0x8001010a: another client's request is waiting for input; try again when it has ended",
              "ActiveDocument.Utility.GetReal(\"Held:\")"),
          Unreachable("the person may always answer a request at the command line")}},
        // "~" for a file name asks for it in the file dialog.
        {"BoxUnanswered",
         {Batch("_SETVAR\nFILEDIA\n0\n_SAVEAS\n~\n_QUIT\n",
                "The script %home/batch.scr stopped at its line 5: SAVEAS was cancelled: a running script "
                "cannot "
                "answer \"Save Drawing As\", whose default answer is Cancel."),
          Client("ActiveDocument.SendCommand(\"_SETVAR FILEDIA 0 _SAVEAS ~ \")",
                 "error 0x80004005: SAVEAS was cancelled: an automation client cannot answer \"Save Drawing "
                 "As\", whose default answer is Cancel."),
          [] {
              // The person's SAVEAS asks the person, who cancels the dialog: the person's own answer.
              Column person = Person(QStringList{"answer file cancel"} +
                                         FxTypedEntries({"_SETVAR", "FILEDIA", "0", "_SAVEAS", "~"}),
                                     "asked FileDialog: the person");
              person.personAnswers = true;
              return person;
          }()}},
    };
    return acts;
}

class RefusalsEndToEnd : public ::testing::TestWithParam<std::string> {
protected:
    QString Home(QString text) const { return text.replace("%home", home.Path()); }
    QStringList Home(QStringList lines) const {
        for (QString& line : lines)
            line = Home(line);
        return lines;
    }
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
    // The refusal the test aid reported for the kind and the party, as it was noted.
    static QString Refused(const std::string& kind, const char* party) {
        return QStringLiteral("TARVEKQT: refused %1 (%2)").arg(QString::fromStdString(kind), party);
    }

    FxProgramHome home;
    FxPrivateBus bus;
};

} // namespace

TEST_P(RefusalsEndToEnd, GoesBackToWhoeverGaveTheInput) {
    const std::string kind = GetParam();
    const auto found = KindActs().find(kind);
    ASSERT_NE(found, KindActs().end()) << "the refusal " << kind << " of the table has no acts in this test";
    const Acts& acts = found->second;
    // A script whose second line is longer than a script's line may be.
    Write("long.scr", "_LINE\n" + QByteArray(9000, '0') + "\n_QUIT\n");

    // The batch: status 1, the sentence on standard error.
    if (!acts.batch.unreachable) {
        SCOPED_TRACE("the batch");
        // "%long" runs the script with the line too long itself.
        const bool longScript = acts.batch.given == "%long";
        if (!longScript)
            Write("batch.scr", Home(acts.batch.given).toUtf8());
        const QString script = home.Path(longScript ? "long.scr" : "batch.scr");
        const FxProgramHome::Run run =
            home.Start({"-nologo", "/b", script}, home.WithTestEvents(home.Environment(), {}));
        ASSERT_TRUE(run.finished) << run.errors.toStdString();
        EXPECT_EQ(run.exitCode, acts.batch.status) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(Home(acts.batch.said))) << run.errors.toStdString();
        EXPECT_TRUE(run.output.contains(Refused(kind, "the script"))) << run.output.toStdString();
    }

    // The person: the line on the command line, and the session ends well.
    if (!acts.person.unreachable) {
        SCOPED_TRACE("the person");
        const FxProgramHome::Run run = home.Start(
            {"-nologo"}, home.WithTestEvents(home.Environment(),
                                             Home(acts.person.lines) +
                                                 QStringList{"output " + home.Path("shown.txt"), "quit"}));
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        if (acts.person.personAnswers) {
            EXPECT_TRUE(run.output.contains(Home(acts.person.said))) << run.output.toStdString();
            EXPECT_FALSE(run.output.contains("TARVEKQT: refused " + QString::fromStdString(kind)))
                << run.output.toStdString();
        } else {
            const QString shown = Read("shown.txt");
            EXPECT_TRUE(shown.contains(Home(acts.person.said))) << shown.right(2000).toStdString();
            EXPECT_TRUE(run.output.contains(Refused(kind, "the person"))) << run.output.toStdString();
        }
    }

    // The client: its call fails with the sentence, and nothing of the input is done.
    if (acts.client.unreachable)
        return;
    if (!bus.IsRunning())
        GTEST_SKIP() << "dbus-daemon cannot be started here: the client's column is not driven";
    SCOPED_TRACE("the client");
    QProcess program;
    program.setProcessEnvironment(home.WithTestEvents(Env(), {}));
    program.setWorkingDirectory(home.Path());
    program.start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), {"-nologo"});
    ASSERT_TRUE(program.waitForStarted(10000));
    int code = -1;
    ASSERT_TRUE(FxWaitFor([&] { return Client("Version", &code) != "timed out" && code == 0; }, 30000));
    // Another client's request that holds the command line meanwhile: its wait is seen when a
    // harmless call of this client is refused for it.
    QProcess holder;
    if (!acts.client.holder.isEmpty()) {
        holder.setProcessEnvironment(Env());
        holder.start(QStringLiteral(FX_BIN_DIR "/fxauto"), QStringList());
        ASSERT_TRUE(holder.waitForStarted(10000));
        holder.write(acts.client.holder.toUtf8() + '\n');
        holder.waitForBytesWritten(10000);
        holder.closeWriteChannel();
        ASSERT_TRUE(FxWaitFor(
            [&] {
                return Client("ActiveDocument.Utility.Prompt(\"probe\")", &code)
                    .contains("another client's request");
            },
            30000));
    }
    EXPECT_EQ(Client(Home(acts.client.given), &code), Home(acts.client.said));
    EXPECT_EQ(code, 1);
    if (holder.state() != QProcess::NotRunning) {
        // The holder leaves the bus: its request is cancelled, and the command line is free again.
        holder.kill();
        holder.waitForFinished(5000);
        EXPECT_TRUE(FxWaitFor(
            [&] { return Client("ActiveDocument.Utility.Prompt(\"probe\")", &code).isEmpty() && code == 0; },
            30000));
    }
    for (const auto& [statement, answer] : acts.client.after)
        EXPECT_EQ(Client(statement, &code), answer) << statement.toStdString();
    Client("Quit()", &code);
    if (!program.waitForFinished(30000))
        program.kill();
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
    EXPECT_TRUE(output.contains(Refused(kind, "the client"))) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryKind, RefusalsEndToEnd, ::testing::ValuesIn(RefusalKinds()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
