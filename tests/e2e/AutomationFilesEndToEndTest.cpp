// The real TARVEKQT served to fxauto over a private session bus: a client sends a command to the
// drawing, reads and sets variables, saves it as DXF under another name (with the save events),
// closes it without a prompt and opens the saved file again; the security-parameters class
// answers for the active drawing; the writers that take a name write what the name says.
#include "../common/FxReadOnlyFolder.h"
#include "FxPrivateBus.h"
#include "FxProgramHome.h"
#include "FxWaitFor.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

// Readable texts in test messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

struct FxAutoRun {
    int exitCode = -1;
    QStringList lines;
};

class AutomationFilesEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!bus.IsRunning())
            GTEST_SKIP() << "dbus-daemon cannot be started here";
        env = home.Environment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
    }
    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }

    // Selects everything of the active drawing into the set "ALL", the last one made.
    void SelectAll() {
        ASSERT_EQ(FxAuto({"ActiveDocument.SelectionSets.Add(\"ALL\").Select(5)"}).exitCode, 0);
    }

    FxAutoRun FxAuto(const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(FX_BIN_DIR "/fxauto"), arguments);
        FxAutoRun run;
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished(5000);
            return run;
        }
        run.exitCode = process.exitCode();
        run.lines = QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n');
        if (!run.lines.isEmpty() && run.lines.last().isEmpty())
            run.lines.removeLast();
        return run;
    }

    // Sends "_LINE <first>" from a client of its own, which waits in the call while the command
    // waits for its next point; true once the program runs the LINE.
    bool SendWaitingLine(QProcess& client, const QString& first) {
        client.setProcessEnvironment(env);
        client.start(QStringLiteral(FX_BIN_DIR "/fxauto"),
                     {QStringLiteral("ActiveDocument.SendCommand(\"_LINE %1\")").arg(first)});
        return client.waitForStarted(10000) &&
               FxWaitFor(
                   [&] {
                       return FxAuto({"ActiveDocument.GetVariable(\"CMDNAMES\")"}).lines ==
                              QStringList{"LINE"};
                   },
                   20000);
    }

    // The names in the home that were left beside what the program was asked to write.
    QStringList Leftovers(const QString& folder) {
        return QDir(folder).entryList({"*.tmp", "*.wblock-tmp"}, QDir::Files | QDir::System | QDir::Hidden);
    }

    // What kind of thing lies at the path, without following a link there.
    QString KindAt(const QString& path) {
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            return "nothing";
        if (S_ISFIFO(st.st_mode))
            return "FIFO";
        if (S_ISCHR(st.st_mode))
            return "character device";
        if (S_ISDIR(st.st_mode))
            return "folder";
        if (S_ISLNK(st.st_mode))
            return "link";
        return "file";
    }

    QByteArray Bytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(absent)");
    }

    // Registers the server and its type library, then starts the program on the drawing (none
    // for an empty name), through the command `under` when one is given, and waits until it
    // answers, at most 30 s.
    bool StartOn(const QString& drawing, const QStringList& under = QStringList()) {
        QProcess registration;
        registration.setProcessEnvironment(env);
        registration.start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), {"/RegServer"});
        if (!registration.waitForFinished(30000) || registration.exitCode() != 0)
            return false;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(home.Path());
        const QStringList arguments =
            drawing.isEmpty() ? QStringList{"/nologo"} : QStringList{"/nologo", drawing};
        if (under.isEmpty())
            program.start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), arguments);
        else
            program.start(under.front(), under.mid(1) + QStringList{FX_BIN_DIR "/TARVEKQT"} + arguments);
        return FxWaitFor(
                   [&] {
                       return program.state() == QProcess::NotRunning || FxAuto({"Version"}).exitCode == 0;
                   },
                   30000) &&
               program.state() != QProcess::NotRunning;
    }

    FxPrivateBus bus;
    FxProgramHome home;
    QProcessEnvironment env;
    QProcess program;
};

// A DXF file with one line from (0, 0) to (5, 5).
void WriteOneLine(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
    file.write("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n5\n21\n5\n31\n0\n"
               "0\nENDSEC\n0\nEOF\n");
}

TEST_F(AutomationFilesEndToEnd, CommandVariablesSaveAsCloseAndOpenAgain) {
    WriteOneLine(home.Path("a.dxf"));
    ASSERT_TRUE(StartOn("a.dxf"));

    // The macro's ";" is the Enter that ends LINE, so the call returns with the line drawn.
    EXPECT_EQ(FxAuto({"ActiveDocument.SendCommand(\"_LINE 0,0 10,10 ;\")", "ActiveDocument.ModelSpace.Count",
                      "ActiveDocument.GetVariable(\"CLAYER\")", "ActiveDocument.SetVariable(\"OSMODE\",33)",
                      "ActiveDocument.GetVariable(\"OSMODE\")"})
                  .lines,
              (QStringList{"", "2", "0", "", "33"}));
    // A command left waiting for input keeps its call; another client's text is refused at once
    // and never answers it, and the command ends when its client leaves.
    QProcess waiting;
    ASSERT_TRUE(SendWaitingLine(waiting, "20,0"));
    const FxAutoRun refused = FxAuto({"ActiveDocument.SendCommand(\"30,0 ;\")"});
    EXPECT_EQ(refused.lines,
              QStringList{"error 0x8001010a: another client's request is waiting for input; try "
                          "again when it has ended"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(FxAuto({"ActiveDocument.ModelSpace.Count"}).lines, QStringList{"2"});
    waiting.kill();
    waiting.waitForFinished(5000);
    EXPECT_TRUE(FxWaitFor(
        [&] { return FxAuto({"ActiveDocument.GetVariable(\"CMDACTIVE\")"}).lines == QStringList{"0"}; },
        20000));
    EXPECT_EQ(FxAuto({"ActiveDocument.SendCommand(\"_LINE 20,0 30,0 ;\")", "ActiveDocument.ModelSpace.Count"})
                  .lines,
              (QStringList{"", "3"}))
        << "with no request waiting, the text runs";

    const FxAutoRun unknown = FxAuto({"ActiveDocument.GetVariable(\"NOSUCHVARIABLE\")"});
    EXPECT_EQ(unknown.lines, QStringList{"error 0x80004005: the program could not do it"});
    // No security settings on the drawing: the class has no record to answer from.
    EXPECT_EQ(FxAuto({"GetInterfaceObject(\"QDAR_AC_X.AcadSecurityParams\").Password"}).lines,
              QStringList{"error 0x80004005: the program could not do it"});

    QProcess listener;
    listener.setProcessEnvironment(env);
    listener.start(QStringLiteral(FX_BIN_DIR "/fxauto"), {"--events", "4"});
    ASSERT_TRUE(listener.waitForReadyRead(15000));
    EXPECT_EQ(listener.readLine().trimmed(), "ready");
    EXPECT_EQ(FxAuto({"ActiveDocument.SaveAs(\"out.dxf\",37)", "ActiveDocument.Name"}).lines,
              (QStringList{"", "out.dxf"}));
    ASSERT_TRUE(listener.waitForFinished(30000));
    const QStringList events =
        QString::fromLocal8Bit(listener.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(events.contains("Document BeginSave out.dxf")) << events.join('|').toStdString();
    EXPECT_TRUE(events.contains("Document EndSave out.dxf")) << events.join('|').toStdString();
    EXPECT_LT(events.indexOf("Document BeginSave out.dxf"), events.indexOf("Document EndSave out.dxf"));

    QFile saved(home.Path("out.dxf"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    EXPECT_TRUE(text.contains("AC1021")) << "DXF of version 2007";
    EXPECT_EQ(text.count("\nLINE\n"), 3);

    // A change, then Close(false): no prompt, the change is dropped, the program goes on.
    EXPECT_EQ(FxAuto({"ActiveDocument.SendCommand(\"_LINE 50,50 60,60 ;\")", "ActiveDocument.Close(false)",
                      "Documents.Count"})
                  .lines,
              (QStringList{"", "", "0"}));
    EXPECT_EQ(FxAuto({"Documents.Open(\"out.dxf\").ModelSpace.Count", "ActiveDocument.Name"}).lines,
              (QStringList{"3", "out.dxf"}));
    // Close() without arguments drops the changes in the same way: scripts rely on it never asking.
    EXPECT_EQ(FxAuto({"ActiveDocument.SendCommand(\"_LINE 50,50 60,60 ;\")", "ActiveDocument.Close()",
                      "Documents.Count", "Documents.Open(\"out.dxf\").ModelSpace.Count"})
                  .lines,
              (QStringList{"", "", "0", "3"}));
}

// A client's stream of commands is shown as a running script's output is, a few times a second;
// once the stream ends the history holds the last command, and a sent command that waits for a
// point shows its prompt at the command line.
TEST_F(AutomationFilesEndToEnd, StreamOfSentCommandsEndsShownAndAWaitingPromptShows) {
    WriteOneLine(home.Path("a.dxf"));
    const QString sent = home.Path("sent");
    const QString history = home.Path("history.txt");
    env = home.WithTestEvents(env, {"waitfor " + sent, "output " + history});
    ASSERT_TRUE(StartOn("a.dxf"));
    QStringList stream;
    for (int i = 0; i < 40; ++i)
        stream << QStringLiteral("ActiveDocument.SendCommand(\"_LINE %1,0 %1,5 ;\")").arg(i);
    stream << "ActiveDocument.ModelSpace.Count";
    const FxAutoRun run = FxAuto(stream);
    ASSERT_EQ(run.lines.size(), 41);
    EXPECT_EQ(run.lines.last(), "41");
    QProcess waiting;
    ASSERT_TRUE(SendWaitingLine(waiting, "50,0"));
    QFile(sent).open(QIODevice::WriteOnly);
    ASSERT_TRUE(FxWaitFor([&] { return QFile::exists(history); }, 20000));
    QFile file(history);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).trimmed().split('\n');
    EXPECT_TRUE(lines.filter("39,0").size() > 0) << lines.join('|').toStdString();
    EXPECT_TRUE(lines.last().startsWith("Specify next point")) << lines.join('|').toStdString();
    program.kill();
    waiting.waitForFinished(10000);
}

// SaveAs and Wblock over a FIFO, a folder, a link to a FIFO and a character device made in the
// home each fail with words naming the file and the reason, and leave it what it was; nothing is
// left beside it.
TEST_F(AutomationFilesEndToEnd, SaveAsAndWblockLeaveWhatIsNotARegularFileAlone) {
    WriteOneLine(home.Path("a.dxf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(home.Path("pipe.dxf")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(home.Path("folder.dxf")));
    ASSERT_TRUE(QFile::link(home.Path("pipe.dxf"), home.Path("to-pipe.dxf")));
    QStringList targets = {"pipe.dxf", "folder.dxf", "to-pipe.dxf"};
    // A device that takes every byte, made in the home only where the test may make one.
    if (::mknod(QFile::encodeName(home.Path("device.dxf")).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        targets << "device.dxf";
    ASSERT_TRUE(StartOn("a.dxf"));
    SelectAll();
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        const QString kind = KindAt(home.Path(target));
        const QString refused = "error 0x80004005: " + target + " is not a regular file.";
        EXPECT_EQ(FxAuto({QStringLiteral("ActiveDocument.SaveAs(\"%1\",37)").arg(target)}).lines,
                  QStringList{refused});
        EXPECT_EQ(FxAuto({QStringLiteral("ActiveDocument.Wblock(\"%1\",ActiveDocument.SelectionSets.Item(0))")
                              .arg(target)})
                      .lines,
                  QStringList{refused});
        EXPECT_EQ(KindAt(home.Path(target)), kind);
    }
    // Close(true) with such a name saves nothing and closes nothing.
    EXPECT_EQ(
        FxAuto({"ActiveDocument.SendCommand(\"_LINE 0,0 1,1 ;\")", "ActiveDocument.Close(true,\"pipe.dxf\")"})
            .lines,
        (QStringList{"", "error 0x80004005: pipe.dxf is not a regular file."}));
    EXPECT_EQ(FxAuto({"Documents.Count"}).lines, QStringList{"1"});
    EXPECT_EQ(KindAt(home.Path("pipe.dxf")), "FIFO");
    EXPECT_EQ(Leftovers(home.Path()), QStringList());
    // The drawing keeps its own name, and a regular target is written.
    EXPECT_EQ(FxAuto({"ActiveDocument.Name",
                      "ActiveDocument.Wblock(\"part.dxf\",ActiveDocument.SelectionSets.Item(0))"})
                  .lines,
              (QStringList{"a.dxf", ""}));
    EXPECT_TRUE(Bytes(home.Path("part.dxf")).contains("\nLINE\n"));
}

// A drawing another session holds open is not replaced by Wblock, SaveAs or Export: each answers
// with the words of the hold, and the file keeps its bytes.
TEST_F(AutomationFilesEndToEnd, AHeldDrawingIsNotReplacedByAnyWriter) {
    WriteOneLine(home.Path("a.dxf"));
    WriteOneLine(home.Path("lk2.dxf"));
    const QByteArray before = Bytes(home.Path("lk2.dxf"));
    ASSERT_TRUE(StartOn("a.dxf"));
    SelectAll();
    QLockFile otherSession(home.Path("lk2.dxf.lock"));
    ASSERT_TRUE(otherSession.tryLock(0));
    const QString held = "error 0x80004005: lk2.dxf is open for editing in another session.";
    EXPECT_EQ(FxAuto({"ActiveDocument.Wblock(\"lk2.dxf\",ActiveDocument.SelectionSets.Item(0))"}).lines,
              QStringList{held});
    EXPECT_EQ(FxAuto({"ActiveDocument.SaveAs(\"lk2.dxf\",37)"}).lines, QStringList{held});
    EXPECT_EQ(
        FxAuto({"ActiveDocument.Export(\"lk2.dxf\",\"png\",ActiveDocument.SelectionSets.Item(0))"}).lines,
        QStringList{held});
    EXPECT_EQ(Bytes(home.Path("lk2.dxf")), before);
    EXPECT_EQ(Leftovers(home.Path()), QStringList());
}

// The files beside what a client writes. A FIFO under a target's lock file refuses SaveAs, Wblock
// and Export at once with words, the program answers right after, and the FIFO stays without a
// removal guard beside it; files named like the companions outlive every writer; a name of 252
// bytes is written.
TEST_F(AutomationFilesEndToEnd, TheFilesBesideATargetAreLeftAloneAndEveryNameIsWritten) {
    WriteOneLine(home.Path("a.dxf"));
    for (const char* lock : {"n.dxf.lock", "n.png.lock"})
        ASSERT_EQ(::mkfifo(QFile::encodeName(home.Path(lock)).constData(), 0600), 0);
    const QStringList users = {"clash.dxf.tmp", "part.dxf.tmp", "clash.png.tmp", "closed.dxf.tmp"};
    for (const QString& user : users) {
        QFile file(home.Path(user));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(user.toUtf8());
    }
    ASSERT_TRUE(StartOn("a.dxf"));
    SelectAll();
    const QString set = "ActiveDocument.SelectionSets.Item(0)";
    const QString refused = "error 0x80004005: Cannot write %1: its lock file %1.lock is not a regular file.";
    EXPECT_EQ(FxAuto({"ActiveDocument.SaveAs(\"n.dxf\",37)"}).lines, QStringList{refused.arg("n.dxf")});
    EXPECT_EQ(FxAuto({"ActiveDocument.Wblock(\"n.dxf\"," + set + ")"}).lines,
              QStringList{refused.arg("n.dxf")});
    EXPECT_EQ(FxAuto({"ActiveDocument.Export(\"n.png\",\"png\"," + set + ")"}).lines,
              QStringList{refused.arg("n.png")});
    EXPECT_EQ(FxAuto({"Version"}).exitCode, 0) << "the program answers after the refusals";
    for (const char* lock : {"n.dxf.lock", "n.png.lock"}) {
        EXPECT_EQ(KindAt(home.Path(lock)), "FIFO");
        EXPECT_FALSE(QFileInfo::exists(home.Path(QString(lock) + ".rmlock")));
    }
    EXPECT_FALSE(QFileInfo::exists(home.Path("n.dxf")));

    const QString longName = QString(248, QLatin1Char('n')) + ".dxf";
    const QStringList writes = {
        "ActiveDocument.Wblock(\"part.dxf\"," + set + ")",
        "ActiveDocument.Export(\"clash.png\",\"png\"," + set + ")",
        "ActiveDocument.Wblock(\"w" + longName + "\"," + set + ")",
        "ActiveDocument.SaveAs(\"clash.dxf\",37)",
        "ActiveDocument.SaveAs(\"" + longName + "\",37)",
        "ActiveDocument.SendCommand(\"_LINE 0,0 1,1 ;\")",
    };
    const FxAutoRun run = FxAuto(writes);
    EXPECT_EQ(run.exitCode, 0) << run.lines.join(QLatin1Char('\n')).toStdString();
    // Close(true) saves a drawing with changes: once the sent line is drawn.
    ASSERT_TRUE(FxWaitFor(
        [&] { return FxAuto({"ActiveDocument.GetVariable(\"DBMOD\")"}).lines != QStringList{"0"}; }));
    EXPECT_EQ(FxAuto({"ActiveDocument.Close(true,\"closed.dxf\")"}).exitCode, 0);
    EXPECT_TRUE(Bytes(home.Path("closed.dxf")).startsWith("  0\nSECTION")) << "saved as its name says";
    for (const char* written : {"part.dxf", "clash.dxf"})
        EXPECT_TRUE(Bytes(home.Path(written)).contains("\nLINE\n")) << written;
    EXPECT_TRUE(Bytes(home.Path("clash.png")).startsWith("\x89PNG"));
    EXPECT_TRUE(Bytes(home.Path(longName)).contains("\nLINE\n"));
    EXPECT_TRUE(Bytes(home.Path("w" + longName)).contains("\nLINE\n"));
    for (const QString& user : users)
        EXPECT_EQ(Bytes(home.Path(user)), user.toUtf8());
    QStringList sorted = users;
    sorted.sort();
    EXPECT_EQ(Leftovers(home.Path()), sorted);
}

// An export onto a disk that fills: the program runs with a 64 KiB file system of its own, mounted
// in a mount namespace where the test may, holding keep.png and a file that fills the rest. The
// call answers with the full disk named, and keep.png keeps its bytes (compared inside the
// namespace once the program has ended); nothing is left beside it.
TEST_F(AutomationFilesEndToEnd, AnExportOntoAFullDiskFailsWithWordsAndKeepsTheOldFile) {
    const QString unshare = QStandardPaths::findExecutable("unshare");
    if (unshare.isEmpty())
        GTEST_SKIP() << "no unshare here to give the program a mount namespace of its own";
    WriteOneLine(home.Path("a.dxf"));
    {
        QFile seed(home.Path("seed.png"));
        ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
        seed.write(QByteArray("\x89PNG old picture ").repeated(400));
    }
    ASSERT_TRUE(QDir().mkdir(home.Path("small")));
    const QString script = QStringLiteral(
        "small=$1; seed=$2; out=$3; shift 3; mount -t tmpfs -o size=64k tmpfs \"$small\" || exit 77; "
        "cp \"$seed\" \"$small/keep.png\" || exit 77; head -c 1000000 /dev/zero > \"$small/filler\"; "
        "\"$@\"; if cmp -s \"$seed\" \"$small/keep.png\"; then echo same; else echo changed; fi > \"$out\"; "
        "ls -A \"$small\" >> \"$out\"");
    const bool started =
        StartOn("a.dxf", {unshare, "--mount", "--propagation", "private", "sh", "-c", script, "sh",
                          home.Path("small"), home.Path("seed.png"), home.Path("result.txt")});
    if (!started && program.state() == QProcess::NotRunning && program.exitCode() == 77)
        GTEST_SKIP() << "the test may not mount a file system here: "
                     << program.readAllStandardError().toStdString();
    ASSERT_TRUE(started) << program.readAllStandardError().toStdString();
    SelectAll();
    EXPECT_EQ(
        FxAuto({"ActiveDocument.Export(\"small/keep.png\",\"png\",ActiveDocument.SelectionSets.Item(0))"})
            .lines,
        QStringList{"error 0x80004005: Cannot write small/keep.png: the disk is full."});
    EXPECT_EQ(FxAuto({"Version"}).exitCode, 0);
    FxAuto({"ActiveDocument.Close(false)", "Quit()"});
    ASSERT_TRUE(program.waitForFinished(30000));
    QFile result(home.Path("result.txt"));
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(result.readAll()).split('\n', Qt::SkipEmptyParts),
              (QStringList{"same", "filler", "keep.png"}));
}

// A failed SaveAs or Wblock names the file as it was asked for, in a whole sentence, and leaves no
// file beside it: onto a folder, into a folder that is not there, into one the user may not write.
TEST_F(AutomationFilesEndToEnd, FailedSavesNameTheAskedForFileAndLeaveNothing) {
    WriteOneLine(home.Path("a.dxf"));
    ASSERT_TRUE(QDir().mkdir(home.Path("x.dxf")));
    ASSERT_TRUE(QDir().mkdir(home.Path("ro")));
    ASSERT_TRUE(StartOn("a.dxf"));
    SelectAll();
    const struct {
        const char* target;
        const char* words;
    } rows[] = {
        {"x.dxf", "x.dxf is not a regular file."},
        {"missing/x.dxf", "Cannot write missing/x.dxf: its folder missing does not exist."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.target);
        const QString expected = QStringLiteral("error 0x80004005: ") + row.words;
        EXPECT_EQ(FxAuto({QStringLiteral("ActiveDocument.SaveAs(\"%1\",37)").arg(row.target)}).lines,
                  QStringList{expected});
        EXPECT_EQ(FxAuto({QStringLiteral("ActiveDocument.Wblock(\"%1\",ActiveDocument.SelectionSets.Item(0))")
                              .arg(row.target)})
                      .lines,
                  QStringList{expected});
    }
    EXPECT_EQ(Leftovers(home.Path()), QStringList());
    EXPECT_EQ(Leftovers(home.Path("x.dxf")), QStringList());
    ReadOnlyFolder readOnly(home.Path("ro"));
    if (!readOnly.Held())
        GTEST_SKIP() << "no way to make a folder read-only for root here (chattr failed)";
    for (const QString& call :
         {QStringLiteral("ActiveDocument.SaveAs(\"ro/x.dxf\",37)"),
          QStringLiteral("ActiveDocument.Wblock(\"ro/x.dxf\",ActiveDocument.SelectionSets.Item(0))")}) {
        SCOPED_TRACE(call.toStdString());
        EXPECT_EQ(
            FxAuto({call}).lines,
            QStringList{"error 0x80004005: Cannot write ro/x.dxf: there is no permission to make files in "
                        "its folder ro."});
    }
    EXPECT_TRUE(QDir(home.Path("ro")).isEmpty());
    EXPECT_EQ(FxAuto({"ActiveDocument.Name"}).lines, QStringList{"a.dxf"}) << "still the drawing it was";
}

// A DXF file cut inside its TABLES section opens by recovery, and the call says so instead of a
// plain success: which file, that it is damaged and what was kept, in its answer and on the
// command line. The recovered drawing stays open as the active one.
TEST_F(AutomationFilesEndToEnd, AnOpenThatNeededRecoveryIsToldAsSuch) {
    QFile cut(home.Path("cut.dxf"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(
        "0\nSECTION\n2\nHEADER\n9\n$"
        "ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n"
        "5\n2\n70\n2\n0\nLAYER\n5\n10\n330\n2\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\n"
        "WALLS\n70\n0\n62\n1\n6\nCONTINUOUS\n0\nLAYER\n5\n11\n330\n2\n100\n");
    cut.close();
    const QString opened = home.Path("opened");
    const QString history = home.Path("history.txt");
    env = home.WithTestEvents(env, {"waitfor " + opened, "output " + history});
    ASSERT_TRUE(StartOn(QString()));
    const FxAutoRun run = FxAuto({"Documents.Open(\"cut.dxf\").Name"});
    ASSERT_EQ(run.lines.size(), 1);
    const QString answer = run.lines.front();
    EXPECT_TRUE(answer.startsWith("error 0x80004005: cut.dxf is damaged (")) << answer.toStdString();
    EXPECT_TRUE(answer.endsWith(
        "and was opened by recovering it; what could be read was kept: 0 entities, 3 layers and 0 blocks."))
        << answer.toStdString();
    EXPECT_EQ(FxAuto({"ActiveDocument.Name", "ActiveDocument.Layers.Item(\"WALLS\").Name"}).lines,
              (QStringList{"cut.dxf", "WALLS"}));
    QFile(opened).open(QIODevice::WriteOnly);
    ASSERT_TRUE(FxWaitFor([&] { return QFile::exists(history); }, 20000));
    QFile shown(history);
    ASSERT_TRUE(shown.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(shown.readAll());
    EXPECT_TRUE(text.contains("is damaged (") &&
                text.contains("what could be read was kept: 0 entities, 3 layers"))
        << text.toStdString();
}

} // namespace

// A client's writers that take a name and no type write the format the name's suffix says, also
// for a drawing never saved: SaveAs without a type, Close(true, name) of a changed drawing and
// Wblock. A ".dxf" file (in any letter case) is ASCII DXF that ezdxf reads with the line drawn; a
// ".dwg" file is a drawing file the program opens again with its line.
TEST_F(AutomationFilesEndToEnd, ClientWritersWriteWhatTheNameSays) {
    ASSERT_TRUE(StartOn(QString()));
    const struct {
        const char* way;
        QStringList (*statements)(const QString& target);
    } ways[] = {
        {"SaveAs", [](const QString& t) { return QStringList{"ActiveDocument.SaveAs(\"" + t + "\")"}; }},
        {"Wblock",
         [](const QString& t) {
             return QStringList{"ActiveDocument.SelectionSets.Add(\"S" + QFileInfo(t).fileName() +
                                    "\").Select(5)",
                                "ActiveDocument.Wblock(\"" + t + "\",ActiveDocument.SelectionSets.Item(\"S" +
                                    QFileInfo(t).fileName() + "\"))"};
         }},
        {"Close",
         [](const QString& t) {
             // A changed variable makes the drawing modified without another line; the next row
             // gets a new drawing with one line.
             return QStringList{"ActiveDocument.SetVariable(\"USERI1\",1)",
                                "ActiveDocument.Close(true,\"" + t + "\")", "Documents.Add().Name",
                                "ActiveDocument.ModelSpace.AddLine([0,0,0],[5,5,0]).Handle"};
         }},
    };
    ASSERT_EQ(FxAuto({"ActiveDocument.ModelSpace.AddLine([0,0,0],[5,5,0]).Handle"}).exitCode, 0);
    QStringList dxfFiles, dwgFiles;
    for (const auto& way : ways) {
        for (const char* suffix : {"dxf", "DXF", "dwg"}) {
            const QString target = home.Path(QStringLiteral("%1.%2").arg(way.way, suffix));
            const FxAutoRun run = FxAuto(way.statements(target));
            EXPECT_EQ(run.exitCode, 0) << way.way << " " << run.lines.join('|').toStdString();
            (QString(suffix) == "dwg" ? dwgFiles : dxfFiles) << target;
        }
    }

    QProcess ezdxf;
    ezdxf.start("/usr/bin/python3",
                QStringList{"-c", "import ezdxf,sys\n"
                                  "for f in sys.argv[1:]:\n"
                                  " print(' '.join(e.dxftype() for e in ezdxf.readfile(f).modelspace()))"} +
                    dxfFiles);
    ASSERT_TRUE(ezdxf.waitForFinished(60000));
    EXPECT_EQ(ezdxf.exitCode(), 0) << ezdxf.readAllStandardError().toStdString();
    QStringList lines;
    for (int i = 0; i < dxfFiles.size(); ++i)
        lines << "LINE";
    EXPECT_EQ(QString::fromUtf8(ezdxf.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts), lines);
    for (const QString& file : dwgFiles) {
        EXPECT_TRUE(Bytes(file).startsWith("AC10")) << file.toStdString();
        EXPECT_EQ(FxAuto({"Documents.Open(\"" + file + "\").ModelSpace.Count", "ActiveDocument.Close(false)"})
                      .lines,
                  (QStringList{"1", ""}))
            << file.toStdString();
    }
}
