// A person's SAVEAS, typed and answered in the file dialog, onto targets that must not be written:
// the command line names the file asked for and the reason in whole sentences, never the file
// written beside it, what was there is left as it was, and nothing is left beside it. A full disk
// is a small file system of the test's own, mounted for the program alone where the test may.
#include "../common/FxReadOnlyFolder.h"
#include "FxProgramHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const char kOneLine[] = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n5\n21\n5\n31\n0\n"
                        "0\nENDSEC\n0\nEOF\n";

QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void WriteText(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The test aid's lines of a typed SAVEAS answered in the file dialog.
QStringList TypedSaveAs(const QString& target) {
    return {"answer file " + target, "type SAVEAS", "key Return"};
}

bool IsFifo(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

} // namespace

TEST(SaveTargetsEndToEnd, ATypedSaveAsThatFailsNamesTheAskedForFileInWholeSentences) {
    FxProgramHome home;
    WriteText(home.Path("a.dxf"), kOneLine);
    ASSERT_TRUE(QDir().mkdir(home.Path("ro")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(home.Path("pipe.dxf")).constData(), 0600), 0);
    ReadOnlyFolder readOnly(home.Path("ro"));
    QStringList events = TypedSaveAs(home.Path("missing/x.dxf")) + TypedSaveAs(home.Path("pipe.dxf"));
    if (readOnly.Held())
        events += TypedSaveAs(home.Path("ro/x.dxf"));
    events << "output " + home.Path("output.txt") << "quit";
    const FxProgramHome::Run run =
        home.Start({"-nologo", home.Path("a.dxf")}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QString shown = ReadText(home.Path("output.txt"));
    EXPECT_TRUE(shown.contains(
        QStringLiteral("The drawing was not saved. Cannot write %1: its folder %2 does not exist.")
            .arg(home.Path("missing/x.dxf"), home.Path("missing"))))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(
        QStringLiteral("The drawing was not saved. %1 is not a regular file.").arg(home.Path("pipe.dxf"))))
        << shown.toStdString();
    if (readOnly.Held()) {
        EXPECT_TRUE(shown.contains(
            QStringLiteral("The drawing was not saved. Cannot write %1: there is no permission "
                           "to make files in its folder %2.")
                .arg(home.Path("ro/x.dxf"), home.Path("ro"))))
            << shown.toStdString();
        EXPECT_TRUE(QDir(home.Path("ro")).isEmpty());
    }
    EXPECT_FALSE(shown.contains(".tmp")) << shown.toStdString();
    EXPECT_TRUE(IsFifo(home.Path("pipe.dxf")));
    EXPECT_EQ(QDir(home.Path()).entryList({"*.tmp"}, QDir::Files | QDir::System), QStringList());
}

// The program runs with a 64 KiB file system mounted on a folder of the home in a mount namespace
// of its own; a drawing larger than that saved there fails with the full disk named, and the folder
// is empty afterwards (looked at before the namespace ends).
TEST(SaveTargetsEndToEnd, ATypedSaveAsOntoAFullDiskSaysSoAndLeavesNothing) {
    const QString unshare = QStandardPaths::findExecutable("unshare");
    if (unshare.isEmpty())
        GTEST_SKIP() << "no unshare here to give the program a mount namespace of its own";
    FxProgramHome home;
    QByteArray lines;
    for (int i = 0; i < 3000; ++i)
        lines +=
            QStringLiteral("0\nLINE\n8\n0\n10\n%1\n20\n0\n30\n0\n11\n%1\n21\n5\n31\n0\n").arg(i).toUtf8();
    WriteText(home.Path("big.dxf"), "0\nSECTION\n2\nENTITIES\n" + lines + "0\nENDSEC\n0\nEOF\n");
    ASSERT_TRUE(QDir().mkdir(home.Path("small")));
    const QString target = home.Path("small/big.dxf");
    const QProcessEnvironment env = home.WithTestEvents(
        home.Environment(), TypedSaveAs(target) + QStringList{"output " + home.Path("output.txt"), "quit"});
    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(home.Path());
    // The listing is taken inside the namespace, where the small file system still is.
    const QString script =
        QStringLiteral("mount -t tmpfs -o size=64k tmpfs \"$1\" || exit 77; shift; \"$@\"; "
                       "ls -A \"%1\" > \"%2\"")
            .arg(home.Path("small"), home.Path("listing.txt"));
    program.start(unshare, {"--mount", "--propagation", "private", "sh", "-c", script, "sh",
                            home.Path("small"), FX_BIN_DIR "/TARVEKQT", "-nologo", home.Path("big.dxf")});
    ASSERT_TRUE(program.waitForFinished(120000));
    if (program.exitCode() == 77 || !QFile::exists(home.Path("listing.txt")))
        GTEST_SKIP() << "the test may not mount a file system here: "
                     << program.readAllStandardError().toStdString();
    const QString shown = ReadText(home.Path("output.txt"));
    EXPECT_TRUE(shown.contains("The drawing was not saved. Cannot write " + target + ": the disk is full."))
        << shown.toStdString();
    EXPECT_EQ(ReadText(home.Path("listing.txt")).trimmed(), QString()) << "nothing was left on the full disk";
}

// The files a typed save touches beside the drawing. A QSAVE whose backup name is a FIFO saves the
// drawing and says that no backup was made and why; a SAVEAS to a drawing whose lock file is a FIFO
// is refused at once with words and leaves no removal guard; a file named like the companion
// outlives a SAVEAS; a name of 252 bytes is saved. Each odd file is still what it was.
TEST(SaveTargetsEndToEnd, TypedSavesLeaveTheFilesBesideTheDrawingAlone) {
    FxProgramHome home;
    const QString folder = QFileInfo(home.Path()).canonicalFilePath();
    const QString drawing = folder + "/q.dxf";
    WriteText(drawing, kOneLine);
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "/q.bak").constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "/n.dxf.lock").constData(), 0600), 0);
    WriteText(folder + "/clash.dxf.tmp", "the user's");
    const QString longName = folder + "/" + QString(248, QLatin1Char('n')) + ".dxf";
    QStringList events = {"type QSAVE", "key Return"};
    events += TypedSaveAs(folder + "/n.dxf") + TypedSaveAs(folder + "/clash.dxf") + TypedSaveAs(longName);
    events << "output " + home.Path("output.txt") << "quit";
    const FxProgramHome::Run run =
        home.Start({"-nologo", drawing}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QString shown = ReadText(home.Path("output.txt"));
    EXPECT_TRUE(shown.contains(
        QStringLiteral("No backup of %1 was made. %2/q.bak is not a regular file.").arg(drawing, folder)))
        << shown.toStdString();
    EXPECT_TRUE(ReadText(drawing).contains("$ACADVER")) << "saved whole, with its header";
    EXPECT_TRUE(IsFifo(folder + "/q.bak"));
    EXPECT_TRUE(
        shown.contains(QStringLiteral("The drawing was not saved. Cannot write %1/n.dxf: its lock file "
                                      "%1/n.dxf.lock is not a regular file.")
                           .arg(folder)))
        << shown.toStdString();
    EXPECT_TRUE(IsFifo(folder + "/n.dxf.lock"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/n.dxf.lock.rmlock"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/n.dxf"));
    EXPECT_TRUE(ReadText(folder + "/clash.dxf").contains("$ACADVER"));
    EXPECT_EQ(ReadText(folder + "/clash.dxf.tmp"), "the user's");
    EXPECT_TRUE(ReadText(longName).contains("$ACADVER")) << shown.toStdString();
    EXPECT_EQ(QDir(folder).entryList({"*.??????.tmp"}, QDir::Files | QDir::System), QStringList());
}

// A name whose suffix is no drawing suffix ("plan.v2") is saved with ".dwg" after it, in the file
// dialog and typed alike, so that the open dialog lists it; a drawing suffix in any case stays.
TEST(SaveTargetsEndToEnd, ANameWithoutADrawingSuffixIsSavedWithOne) {
    FxProgramHome home;
    WriteText(home.Path("a.dxf"), kOneLine);
    QStringList events = TypedSaveAs(home.Path("plan.v2")) + TypedSaveAs(home.Path("upper.DXF"));
    events << "type (setvar \"FILEDIA\" 0)"
           << "key Return"
           << "type SAVEAS"
           << "key Return"
           << "type " + home.Path("typed.") << "key Return"
           << "quit";
    const FxProgramHome::Run run =
        home.Start({"-nologo", home.Path("a.dxf")}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    for (const char* saved : {"plan.v2.dwg", "upper.DXF", "typed.dwg"})
        EXPECT_TRUE(QFileInfo(home.Path(saved)).isFile()) << saved;
    for (const char* bare : {"plan.v2", "typed.", "upper.DXF.dwg"})
        EXPECT_FALSE(QFileInfo::exists(home.Path(bare))) << bare;
}

// Every way a person saves a drawing under a name writes the format the name's suffix says, also
// for a drawing never saved, whose own kind is none yet: typed SAVEAS, SAVEAS answered in the file
// dialog, LISP's (command "_SAVEAS" ...) and an extension's save under a name. A ".dxf" file is ASCII
// DXF that another reader (ezdxf) reads with the line drawn; a ".dwg" file is a drawing file.
TEST(SaveTargetsEndToEnd, EveryWayOfSavingUnderANameWritesWhatTheNameSays) {
    FxProgramHome home;
    const struct {
        const char* way;
        QStringList (*events)(const QString& target);
    } ways[] = {
        {"typed",
         [](const QString& t) {
             return FxTypedEntries({"FILEDIA", "0", "_SAVEAS", t});
         }},
        {"dialog",
         [](const QString& t) {
             return QStringList{"answer file " + t} + FxTypedEntries({"FILEDIA", "1", "_SAVEAS"});
         }},
        {"lisp", [](const QString& t) { return FxTypedEntries({"(command \"_SAVEAS\" \"" + t + "\")"}); }},
        {"extension", [](const QString& t) { return FxTypedEntries({"(kvtsaveas \"" + t + "\")"}); }},
    };
    QStringList events = FxTypedEntries({"_LINE", "0,0", "5,5", ""}) + QStringList{"wait idle idle 1"} +
                         FxTypedEntries({"(loadext \"" FX_KVTPROBE "\")"});
    QStringList dxfFiles, dwgFiles;
    for (const auto& way : ways) {
        for (const char* suffix : {"dxf", "DXF", "dwg"}) {
            const QString target = home.Path(QStringLiteral("%1.%2").arg(way.way, suffix));
            events += QStringList{"wait idle idle 1"} + way.events(target);
            (QString(suffix).compare("dwg") == 0 ? dwgFiles : dxfFiles) << target;
        }
    }
    events << "output " + home.Path("output.txt") << "quit";
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << ReadText(home.Path("output.txt")).toStdString();

    QProcess ezdxf;
    ezdxf.start("/usr/bin/python3",
                QStringList{"-c", "import ezdxf,sys\n"
                                  "for f in sys.argv[1:]:\n"
                                  " print(' '.join(e.dxftype() for e in ezdxf.readfile(f).modelspace()))"} +
                    dxfFiles);
    ASSERT_TRUE(ezdxf.waitForFinished(60000));
    EXPECT_EQ(ezdxf.exitCode(), 0) << ezdxf.readAllStandardError().toStdString();
    const QStringList read = QString::fromUtf8(ezdxf.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QStringList lines;
    for (int i = 0; i < dxfFiles.size(); ++i)
        lines << "LINE";
    EXPECT_EQ(read, lines) << ReadText(home.Path("output.txt")).toStdString();
    for (const QString& file : dwgFiles) {
        const QString head = ReadText(file).left(6);
        EXPECT_TRUE(head.startsWith("AC10")) << file.toStdString() << " starts with " << head.toStdString();
    }
}
