// Starts the real program offscreen with lock files that are no regular files: a drawing whose
// lock file is a FIFO opens and says so in its own command history, and a session whose settings
// lock is a FIFO ends at QUIT with the sentence that says why its settings were not saved, the
// FIFO left as it was.
#include "../common/FxOddFiles.h"
#include "FxProgramHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const char kMinimalDxf[] = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n"
                           "10\n0\n20\n0\n30\n0\n11\n5\n21\n5\n31\n0\n0\nENDSEC\n0\nEOF\n";

void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QString ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// The drawing opened with OPEN over another one is the active one once it shows, and its own
// command history holds the sentence.
TEST(OddLockFilesEndToEnd, TheHoldSentenceIsInTheOpenedDrawingsHistory) {
    FxProgramHome home;
    WriteFile(home.Path("first.dxf"), kMinimalDxf);
    WriteFile(home.Path("held.dxf"), kMinimalDxf);
    FxOddFiles odd;
    ASSERT_TRUE(odd.Make(home.Path("held.dxf.lock"), "FIFO"));
    QStringList events = FxTypedEntries({"SETVAR", "FILEDIA", "0", "OPEN", home.Path("held.dxf")});
    events << "probe drawings"
           << "output " + home.Path("history.txt") << "quit";
    const FxProgramHome::Run run =
        home.Start({"-nologo", home.Path("first.dxf")}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    const QString history = ReadFile(home.Path("history.txt"));
    EXPECT_TRUE(history.contains(QFileInfo(home.Path("held.dxf")).canonicalFilePath() +
                                 ".lock is not a regular file: other sessions are not told that held.dxf is "
                                 "open, and it cannot be saved under its name."))
        << history.toStdString();
    EXPECT_EQ(FxOddFiles::KindAt(home.Path("held.dxf.lock")), "FIFO");
}

// A setting changed in a session whose settings lock is a FIFO: QUIT ends the program (it hung in
// the open of the FIFO), the sentence names the lock file, and the FIFO and the settings file stay.
TEST(OddLockFilesEndToEnd, ASettingsLockThatIsAFifoEndsTheSessionWithTheSentence) {
    FxProgramHome home;
    const QString profile = home.Path("config/TARVEKQT/1.0.0/Profiles/Default/profile.xml");
    // A first run makes the profile.
    ASSERT_TRUE(home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), {"quit"})).finished);
    ASSERT_TRUE(QFile::exists(profile));
    const QString before = ReadFile(profile);
    const QString lock = profile + ".lock-settings";
    FxOddFiles odd;
    ASSERT_TRUE(odd.Make(lock, "FIFO"));
    QStringList events = FxTypedEntries({"PICKBOX", "9"});
    events << "quit";
    const FxProgramHome::Run run =
        home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events), 30000);
    ASSERT_TRUE(run.finished) << "the session did not end";
    EXPECT_TRUE(
        (run.output + run.errors)
            .contains("Cannot write " + profile + ": its lock file " + lock + " is not a regular file."))
        << (run.output + run.errors).toStdString();
    EXPECT_EQ(FxOddFiles::KindAt(lock), "FIFO");
    EXPECT_EQ(ReadFile(profile), before);
}

// A batch that changes a setting and quits, its settings lock a FIFO: the change is lost, so the
// batch ends with a failing status and the sentence; a session the person drives ends with 0 (the
// test above). The same batch with nothing odd ends with 0 and keeps its change.
TEST(OddLockFilesEndToEnd, ABatchWhoseSettingsCannotBeWrittenFails) {
    FxProgramHome home;
    const QString profile = home.Path("config/TARVEKQT/1.0.0/Profiles/Default/profile.xml");
    ASSERT_TRUE(home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), {"quit"})).finished);
    WriteFile(home.Path("pickbox.scr"), "_PICKBOX 7\n_QUIT\n");
    const QString lock = profile + ".lock-settings";
    for (const bool odd : {true, false}) {
        SCOPED_TRACE(odd ? "the lock a FIFO" : "no odd lock");
        FxOddFiles files;
        if (odd) {
            ASSERT_TRUE(files.Make(lock, "FIFO"));
        }
        const QString before = ReadFile(profile);
        const FxProgramHome::Run run =
            home.Start({"-nologo", "/b", "pickbox.scr"}, home.Environment(), 30000);
        ASSERT_TRUE(run.finished) << "the batch did not end";
        EXPECT_EQ(run.exitCode, odd ? 1 : 0) << run.errors.toStdString();
        EXPECT_EQ((run.output + run.errors).contains("its lock file " + lock + " is not a regular file."),
                  odd)
            << (run.output + run.errors).toStdString();
        if (odd) {
            EXPECT_EQ(FxOddFiles::KindAt(lock), "FIFO");
            EXPECT_EQ(ReadFile(profile), before);
            QFile::remove(lock);
        } else {
            EXPECT_TRUE(ReadFile(profile).contains("name=\"PICKBOX\" type=\"int\" value=\"7\""));
        }
    }
}
