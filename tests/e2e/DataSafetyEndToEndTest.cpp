// Starts the real program offscreen and checks that nothing a user makes is lost and that what it
// writes about the user stays private: drawing and closing asks to save, one file is one
// document, a minimal DXF can be edited and saved, and failed opens say why.
#include "FxMenuFileRuns.h"
#include "FxProgramHome.h"
#include "FxWaitFor.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>
#include <sys/types.h>

namespace {

using ProgramRun = FxProgramHome::Run;

class SafetyHome : public FxProgramHome {
public:
    void Write(const QString& name, const QByteArray& text) const {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    // Runs the script with the drawings named, and keeps the command window's text.
    // `waitFor` holds the command window's output back until that test-aid wait is met.
    ProgramRun RunScript(const QByteArray& script, const QStringList& drawings = {},
                         const QString& waitFor = QString()) const {
        Write("run.scr", script);
        QStringList events = {"output " + Path("output.txt"), "quit"};
        if (!waitFor.isEmpty())
            events.prepend("wait " + waitFor);
        const ProgramRun run =
            Start(QStringList{"-nologo", "/b", "run.scr"} + drawings, WithTestEvents(Environment(), events));
        return run;
    }
    QString Shown() const {
        QFile file(Path("output.txt"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QString Header(const QString& drawing, const QString& variable) const {
        return FxDxfHeaderValue(Path(drawing), variable);
    }
    // How many LINE entities the DXF drawing holds.
    int LineCount(const QString& drawing) const {
        QFile file(Path(drawing));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return -1;
        return QString::fromUtf8(file.readAll())
            .count(QRegularExpression(QStringLiteral("\n\\s*0\n\\s*LINE\n")));
    }
};

const char kMinimalDxf[] = "0\nSECTION\n2\nBLOCKS\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n"
                           "10\n0\n20\n0\n30\n0\n11\n5\n21\n5\n31\n0\n0\nENDSEC\n0\nEOF\n";

} // namespace

// A drawing made with LINE is modified: closing it asks "Save changes to ...?", and the answer
// (the default, Yes, where nobody can click) saves it under the name the script gives.
TEST(DataSafetyEndToEnd, DrawingAndClosingAsksToSave) {
    SafetyHome home;
    const ProgramRun run = home.RunScript(
        QStringLiteral("LINE 0,0 10,0\n\n_CLOSE\n%1\n_QUIT\n").arg(home.Path("kept.dxf")).toUtf8());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(home.LineCount("kept.dxf"), 1) << home.Shown().toStdString();
}

// QUIT at the end of a script, where the working folder takes no file: the changes of the new
// drawing go to the folder of automatic saves instead, the script says so naming its line (on
// standard error too), and the program ends by itself with exit status 1.
TEST(DataSafetyEndToEnd, AScriptsQuitWhoseSaveFailsKeepsTheChangesElsewhereAndEnds) {
    SafetyHome home;
    ASSERT_TRUE(QDir().mkpath(home.Path("work")));
    home.Write("quit.scr", "_LINE 0,0 10,10\n\n_QUIT\n");
    ReadOnlyFolder readOnly(home.Path("work"));
    if (!readOnly.Held())
        GTEST_SKIP() << "no way to make a folder read-only for root here (chattr failed)";
    const ProgramRun run =
        home.Start({"-nologo", "/b", home.Path("quit.scr")}, home.Environment(), 60000, home.Path("work"));
    ASSERT_TRUE(run.finished) << run.errors.toStdString();
    // It ends by itself, and a batch sees that it failed.
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("quit.scr stopped at its line 3: the drawing could not be saved as " +
                                    home.Path("work/Drawing1.dwg")))
        << run.errors.toStdString();
    const QString kept =
        QRegularExpression("its changes were saved as (\\S+) instead").match(run.errors).captured(1);
    ASSERT_FALSE(kept.isEmpty()) << run.errors.toStdString();
    EXPECT_GT(QFileInfo(kept).size(), 0) << kept.toStdString();
    EXPECT_TRUE(QDir(home.Path("work")).isEmpty());
}

// A batch OPEN of a drawing that is not there says which file and why on standard error, and the
// batch stops there: what follows was meant for that drawing.
TEST(DataSafetyEndToEnd, ABatchOpenOfAMissingDrawingNamesTheFileAndTheReason) {
    SafetyHome home;
    home.Write("open.scr", QStringLiteral("_OPEN\n%1\n_SETVAR\nUSERS1\nafter\n_SAVEAS\n%2\n_QUIT\n")
                               .arg(home.Path("missing.dwg"), home.Path("after.dxf"))
                               .toUtf8());
    const ProgramRun run = home.Start({"-nologo", "/b", "open.scr"}, home.Environment());
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains("Unable to open file " + home.Path("missing.dwg") +
                                    ": no such file. OK (the default answer"))
        << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("open.scr stopped at its line 2: unable to open file " +
                                    home.Path("missing.dwg") + ": no such file."))
        << run.errors.toStdString();
    EXPECT_FALSE(QFile::exists(home.Path("after.dxf")));
}

// A script's QSAVE that is refused (the drawing is held by another session, or read-only) stops
// the script naming the script, its line and the file, in one sentence: the box's lines run on as
// one, and no reason ends in a stray stop or starts a sentence of its own. The batch then keeps the
// changes in the folder of automatic saves and says so.
TEST(DataSafetyEndToEnd, AStopOverAHeldOrReadOnlyDrawingNamesTheScriptAndLine) {
    const struct {
        const char* name;
        bool held;
        const char* why;
    } cases[] = {
        {"held by another session", true, "%1 is open for editing in another session)."},
        {"read-only", false, "the drawing is read-only; save it under another name)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SafetyHome home;
        home.Write("plan.dxf", kMinimalDxf);
        const QString drawing = home.Path("plan.dxf");
        home.Write("edit.scr",
                   QStringLiteral("_OPEN\n%1\n_LINE 0,0 5,5\n\n_QSAVE\n_QUIT\n").arg(drawing).toUtf8());
        QLockFile otherSession(drawing + ".lock");
        std::unique_ptr<ReadOnlyFolder> readOnly;
        if (c.held) {
            ASSERT_TRUE(otherSession.tryLock(0));
        } else {
            readOnly = std::make_unique<ReadOnlyFolder>(drawing);
            if (!readOnly->Held())
                GTEST_SKIP() << "no way to make a file read-only for root here (chattr failed)";
        }
        QProcessEnvironment env = home.Environment();
        env.insert("TMPDIR", home.Path()); // the folder of automatic saves
        const ProgramRun run = home.Start({"-nologo", "/b", "edit.scr"}, env);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 1);
        if (c.held) {
            EXPECT_TRUE(run.errors.contains(drawing +
                                            " exists and is open for editing in another session or by "
                                            "another user and cannot be replaced. OK (the default"))
                << run.errors.toStdString();
        }
        EXPECT_TRUE(run.errors.contains(
            QStringLiteral("The script %1 stopped at its line 5: the drawing could not be saved as %2 (")
                .arg(home.Path("edit.scr"), drawing) +
            QString::fromUtf8(c.why).arg(drawing)))
            << run.errors.toStdString();
        EXPECT_FALSE(run.errors.contains(".;")) << run.errors.toStdString();
        const QString kept = QRegularExpression("The changes of plan.dxf were saved as (\\S+)\\.\\n")
                                 .match(run.errors)
                                 .captured(1);
        EXPECT_TRUE(kept.startsWith(home.Path())) << run.errors.toStdString();
        EXPECT_EQ(home.LineCount(QDir(home.Path()).relativeFilePath(kept)), 2) << "the changes are kept";
        EXPECT_EQ(home.LineCount("plan.dxf"), 1) << "the drawing is as it was";
    }
}

// Opening a drawing that is open already (here through a link to it) makes its document current
// with a message instead of a second document: a value set before and one set after both reach
// the file.
TEST(DataSafetyEndToEnd, ADrawingOpenAlreadyIsOneDocument) {
    SafetyHome home;
    home.Write("plan.dxf", kMinimalDxf);
    ASSERT_TRUE(QFile::link(home.Path("plan.dxf"), home.Path("link.dxf")));
    // The output is taken once the value set after the open has arrived, so that it holds the
    // open's message whatever the timing of the script.
    const ProgramRun run = home.RunScript(QStringLiteral("_SETVAR\nUSERS2\ntwo\n_OPEN\n%1\n"
                                                         "_SETVAR\nUSERS1\none\n_QSAVE\n")
                                              .arg(home.Path("link.dxf"))
                                              .toUtf8(),
                                          {"plan.dxf"}, "uservars USERS1 one");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(home.Header("plan.dxf", "$USERS1"), "one");
    EXPECT_EQ(home.Header("plan.dxf", "$USERS2"), "two");
    EXPECT_TRUE(home.Shown().contains("is already open")) << home.Shown().toStdString();
}

// A minimal DXF (only BLOCKS and ENTITIES) can be edited and saved over itself.
TEST(DataSafetyEndToEnd, AMinimalDxfIsEditedAndSaved) {
    SafetyHome home;
    home.Write("minimal.dxf", kMinimalDxf);
    const ProgramRun run = home.RunScript("LINE 5,5 10,0\n\n_QSAVE\n_QUIT\n", {"minimal.dxf"});
    ASSERT_TRUE(run.finished);
    EXPECT_FALSE(home.Shown().contains("not saved")) << home.Shown().toStdString();
    EXPECT_EQ(home.LineCount("minimal.dxf"), 2);
    EXPECT_EQ(home.Header("minimal.dxf", "$ACADVER"), "AC1012");
}

// OPEN of a folder, a named pipe, a file that is no drawing or an empty one says why in one line
// in the drawing where it was typed, not in the history of the document that was not made; nothing
// blocks.
TEST(DataSafetyEndToEnd, OpeningAFolderOrAPipeSaysWhy) {
    SafetyHome home;
    QDir(home.Path()).mkdir("folder.dwg");
    ASSERT_EQ(::mkfifo(QFile::encodeName(home.Path("pipe.dwg")).constData(), 0600), 0);
    home.Write("junk.dwg", "not a drawing at all\n");
    home.Write("empty.dxf", "");
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {{"folder.dwg", "it is a folder"},
                 {"pipe.dwg", "it is not a regular file"},
                 {"junk.dwg", "the file is not a drawing"},
                 {"empty.dxf", "the file is not a drawing"}};
    const QString typed = home.Path("typed.txt");
    QStringList events = FxTypedEntries({"SETVAR", "FILEDIA", "0"});
    for (const auto& c : cases)
        events += FxTypedEntries({"OPEN", home.Path(c.name)});
    const ProgramRun run =
        home.Start({"-nologo"},
                   home.WithTestEvents(home.Environment(), events + QStringList{"output " + typed, "quit"}));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    QFile file(typed);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString shown = QString::fromUtf8(file.readAll());
    for (const auto& c : cases) {
        const QString line = "Unable to open file " + home.Path(c.name) + ": " + c.reason + ".";
        EXPECT_EQ(shown.count(line), 1) << c.name << "\n" << shown.toStdString();
    }
    EXPECT_FALSE(shown.contains("Drawing file is not valid")) << shown.toStdString();
}

// A DXF file of one endless value (longer than any a drawing holds, without a line end) fails
// its read where the value starts, naming the limit, in the drawing where OPEN was typed; the
// recovery the program then offers (taken here, as nobody sits at an offscreen run) stops there too
// and gives the drawing read up to it, and the program goes on.
TEST(DataSafetyEndToEnd, AnEndlessValueIsRefusedNamingTheLimit) {
    SafetyHome home;
    home.Write("endless.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n  1\n" + QByteArray(40 << 20, 'x'));
    const QStringList events = FxTypedEntries({"SETVAR", "FILEDIA", "0", "OPEN", home.Path("endless.dxf")}) +
                               QStringList{"probe documents"} + FxTypedEntries({"_CLOSE", "(+ 1 2)"}) +
                               QStringList{"output " + home.Path("output.txt"), "quit"};
    const ProgramRun run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains("box Open Drawing: Drawing file requires recovery."))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("probe documents: documents 2")) << "the recovered drawing opened";
    EXPECT_TRUE(home.Shown().contains("Drawing file " + home.Path("endless.dxf") +
                                      " requires recovery: line longer than 33554432 bytes at line 7."))
        << home.Shown().toStdString();
    EXPECT_TRUE(home.Shown().contains("Command: (+ 1 2)\n3")) << home.Shown().toStdString();
}

// Nothing the program writes about its user in a fresh home can be read by another local user:
// every file and folder it made is closed to others, itself or through a folder above it that
// the program made (a folder only its owner may enter hides all that is in it). The files of the
// user's configuration folder (the profiles, the fixed profile, their copies, the customization
// and support files) are each the user's only while the program still runs, and after it quit.
TEST(DataSafetyEndToEnd, EverythingWrittenInAFreshProfileIsPrivate) {
    SafetyHome home;
    const auto openToOthers = [](const QString& path) {
        struct stat info {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISLNK(info.st_mode) &&
               (info.st_mode & 077) != 0;
    };
    // The regular files of the configuration folder that others could read or write.
    const auto exposedConfigFiles = [&] {
        QStringList exposed;
        int files = 0;
        for (QDirIterator it(home.Path("config"), QDir::Files | QDir::Hidden | QDir::System,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString path = it.next();
            ++files;
            if (openToOthers(path))
                exposed << path.mid(home.Path().size()) + " " +
                               QString::number(QFileInfo(path).permissions(), 16);
        }
        return files > 0 ? exposed : QStringList{"no file in the configuration folder"};
    };
    QProcess process;
    process.setProcessEnvironment(home.WithTestEvents(
        home.Environment(), {"output " + home.Path("started.txt"), "waitfor " + home.Path("go"), "quit"}));
    process.setWorkingDirectory(home.Path());
    process.start(QStringLiteral(FX_BIN_DIR "/TARVEKQT"), {"-nologo"});
    ASSERT_TRUE(process.waitForStarted(10000));
    ASSERT_TRUE(FxWaitFor([&] { return QFile::exists(home.Path("started.txt")); }, 60000))
        << "the program did not start";
    for (const char* file :
         {"Profiles/Default/profile.xml", "Profiles/Default/profile_copy.xml", "Profiles/profile_fixed.xml"})
        EXPECT_TRUE(QFile::exists(home.Path(QStringLiteral("config/TARVEKQT/1.0.0/") + file))) << file;
    const QStringList exposedWhileRunning = exposedConfigFiles();
    home.Write("go", "");
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(exposedWhileRunning.isEmpty()) << exposedWhileRunning.join('\n').toStdString();
    const QStringList exposedFiles = exposedConfigFiles();
    EXPECT_TRUE(exposedFiles.isEmpty()) << exposedFiles.join('\n').toStdString();

    QStringList exposed;
    int seen = 0;
    for (const char* root : {"config", "data", "cache"}) {
        const QString top = home.Path(root);
        QDirIterator it(top, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            ++seen;
            bool reachable = openToOthers(path);
            for (QString up = QFileInfo(path).path(); reachable && up != top; up = QFileInfo(up).path())
                reachable = openToOthers(up);
            if (reachable)
                exposed << path.mid(home.Path().size());
        }
    }
    EXPECT_GT(seen, 0);
    EXPECT_TRUE(exposed.isEmpty()) << exposed.join('\n').toStdString();
}

// Under an address-space limit, OPEN of a drawing larger than the memory left fails with "out of
// memory", naming the file; the batch stops there and ends by itself, the drawing it had keeps its
// changes in the folder of automatic saves (its own file stays as it was), and the large file is
// untouched.
TEST(DataSafetyEndToEnd, ADrawingTooLargeForMemoryGivesAMessageAndTheBatchEnds) {
    SafetyHome home;
    const qint64 limitKiB = 3 * 1024 * 1024; // 3 GiB of address space
    const qint64 hugeSize = qint64(3800) << 20;
    {
        QFile huge(home.Path("huge.dxf"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(hugeSize)); // sparse: no disk space is used
    }
    const QDateTime stamp = QFileInfo(home.Path("huge.dxf")).lastModified();
    home.Write("plan.dxf", kMinimalDxf);
    home.Write(
        "run.scr",
        QStringLiteral("_SETVAR\nUSERS1\nkept\n_OPEN\n%1\n_QSAVE\n").arg(home.Path("huge.dxf")).toUtf8());
    QProcess process;
    QProcessEnvironment env = home.Environment();
    env.insert("TMPDIR", home.Path()); // the folder of automatic saves
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(home.Path());
    process.start("/bin/sh", {"-c", QStringLiteral("ulimit -v %1 && exec \"%2\" -nologo /b run.scr plan.dxf")
                                        .arg(limitKiB)
                                        .arg(QStringLiteral(FX_BIN_DIR "/TARVEKQT"))});
    ASSERT_TRUE(process.waitForFinished(120000));
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1) << errors.toStdString();
    EXPECT_TRUE(errors.contains("run.scr stopped at its line 5: unable to open file " +
                                home.Path("huge.dxf") + ": out of memory."))
        << errors.toStdString();
    const QString kept =
        QRegularExpression("The changes of plan.dxf were saved as (\\S+)\\.\\n").match(errors).captured(1);
    EXPECT_EQ(FxDxfHeaderValue(kept, "$USERS1"), "kept") << errors.toStdString();
    EXPECT_EQ(home.Header("plan.dxf", "$USERS1"), "");
    EXPECT_EQ(QFileInfo(home.Path("huge.dxf")).size(), hugeSize);
    EXPECT_EQ(QFileInfo(home.Path("huge.dxf")).lastModified(), stamp);
}

// Reading a drawing remembers its folder; that is no edit of the drawing, so nothing is there to
// undo and closing it asks nothing.
TEST(DataSafetyEndToEnd, AnOpenedDrawingHasNothingToUndo) {
    const FxProgramHome home;
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(FX_SOURCE_DIR "/tests/e2e/data/house.dxf"), home.Path("house.dxf")));
    const FxProgramHome::Run run =
        home.Start({"/nologo", "house.dxf"},
                   home.WithTestEvents(home.Environment(),
                                       {"type U", "key Return", "output " + home.Path("out.txt"), "quit"}));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    QFile out(home.Path("out.txt"));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(out.readAll()).contains("Nothing to undo"));
}
