// The one maker of the files the program names itself: anything at a name (a link, a dangling
// link, a FIFO, a socket, a folder, a file) makes the next name taken and stays as it was, and
// nothing is ever made where a link points.

#include "CFxIncrementalTimerManager.h"
#include "FxNamedFile.h"
#include "FxOddFiles.h"
#include "FxOwnFiles.h"
#include "FxUnprivileged.h"
#include "FxWholeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Local(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

class NamedFileTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return QDir(folder.path()).filePath(name); }

    QTemporaryDir folder;
};

// Every maker, over every kind of thing planted under the first name: the planted thing stays as
// it was, nothing appears where a link leads, and the next name is taken.
TEST_F(NamedFileTest, AnythingAtTheFirstNameMakesTheNextOneTaken) {
    const QStringList kinds = FxOddFiles::SpecialKinds() + QStringList{"file of the user's"};
    for (const QString& kind : kinds) {
        SCOPED_TRACE(kind.toStdString());
        QTemporaryDir place;
        const QString first = QDir(place.path()).filePath("plan_recover.dxf");
        FxOddFiles files;
        if (kind == "file of the user's") {
            QFile mine(first);
            ASSERT_TRUE(mine.open(QIODevice::WriteOnly) && mine.write("mine") == 4);
        } else {
            ASSERT_TRUE(files.Make(first, kind));
        }
        const QString before = FxOddFiles::KindAt(first);
        const QString second = QDir(place.path()).filePath("plan_recover_1.dxf");
        const FxNameAt names = FxNumberedNames(Local(first));

        EXPECT_FALSE(FxNameIsFree(Local(first)));
        EXPECT_EQ(FxFirstFreeName(FxNamedFileKind::kRecoveryCopy, names), Local(second));
        std::string made;
        const int fd = FxMakeNamedFile(FxNamedFileKind::kRecoveryCopy, names, made);
        ASSERT_GE(fd, 0);
        ::close(fd);
        EXPECT_EQ(made, Local(second));
        EXPECT_EQ(FxOddFiles::KindAt(second), "file");
        EXPECT_TRUE(FxIsOwnFile(made));
        // A regular file of the user's own is rewritten in place; anything else is passed over.
        EXPECT_EQ(FxNameToRewrite(FxNamedFileKind::kTimers, names),
                  kind == "file of the user's" ? Local(first) : Local(second));

        EXPECT_EQ(FxOddFiles::KindAt(first), before);
        EXPECT_EQ(FxOddFiles::KindAt(first + ".nowhere"), "nothing");
        if (kind == "link to file") {
            EXPECT_EQ(ReadAll(first + ".file"), "linked");
        }
        if (kind == "file of the user's") {
            EXPECT_EQ(ReadAll(first), "mine");
        }
        FxRemoveOwnFile(made);
    }
}

TEST_F(NamedFileTest, TheMadeFileIsPrivateAndNamesRunFromTheFirst) {
    struct Case {
        const char* first;
        const char* third;
    } cases[] = {
        {"allTimers.txt", "allTimers_2.txt"},
        {"Drawing1_77.dwg", "Drawing1_77_2.dwg"},
        {"bare", "bare_2"},
        {"a.b/c", "a.b/c_2"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.first);
        EXPECT_EQ(FxNumberedNames(each.first)(2), each.third);
    }
    std::string made;
    const int fd =
        FxMakeNamedFile(FxNamedFileKind::kUndoSwap, FxNumberedNames(Local(Path("swap.und"))), made);
    ASSERT_GE(fd, 0);
    struct stat st {};
    ASSERT_EQ(::fstat(fd, &st), 0);
    ::close(fd);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(FxRemoveOwnFile(made), FxRemoval::kRemoved);
}

// A hard link another user made to one of the person's files is no file to rewrite: it has two
// names, and the person's file must keep its bytes.
TEST_F(NamedFileTest, AFileWithAnotherNameIsNotRewritten) {
    QFile notes(Path("notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly) && notes.write("notes") == 5);
    notes.close();
    ASSERT_EQ(::link(QFile::encodeName(Path("notes.txt")).constData(),
                     QFile::encodeName(Path("allTimers.txt")).constData()),
              0);
    EXPECT_EQ(FxNameToRewrite(FxNamedFileKind::kTimers, FxNumberedNames(Local(Path("allTimers.txt")))),
              Local(Path("allTimers_1.txt")));
}

// A file made only where nothing is: refused at once when anything is at the name, and never
// put over what took the name while it was written.
TEST_F(NamedFileTest, AFileMadeOnlyAnewNeverReplacesWhatIsThere) {
    FxOddFiles files;
    ASSERT_TRUE(files.Make(Path("copy.txt"), "dangling link"));
    FxWholeFile refused(Local(Path("copy.txt")));
    refused.SetOnlyNew();
    EXPECT_FALSE(refused.Open());
    EXPECT_EQ(refused.Error(), FxWholeFileError::kExists);
    EXPECT_EQ(refused.Failure(), Local(Path("copy.txt")) + " already exists.");
    EXPECT_EQ(FxOddFiles::KindAt(Path("copy.txt.nowhere")), "nothing");

    FxWholeFile raced(Local(Path("new.txt")));
    raced.SetOnlyNew();
    ASSERT_TRUE(raced.Open());
    ASSERT_TRUE(raced.Write("copy", 4));
    ASSERT_TRUE(files.Make(Path("new.txt"), "link to file"));
    EXPECT_FALSE(raced.Commit());
    EXPECT_EQ(raced.Error(), FxWholeFileError::kExists);
    EXPECT_EQ(FxOddFiles::KindAt(Path("new.txt")), "link");
    EXPECT_EQ(ReadAll(Path("new.txt.file")), "linked");
    EXPECT_EQ(QDir(folder.path()).entryList({"new.txt.*.tmp"}, QDir::Files | QDir::Hidden), QStringList());

    FxWholeFile fresh(Local(Path("fresh.txt")));
    fresh.SetOnlyNew();
    ASSERT_TRUE(fresh.Open() && fresh.Write("copy", 4) && fresh.Commit());
    EXPECT_EQ(ReadAll(Path("fresh.txt")), "copy");
}

class NamedTimersTest : public NamedFileTest {
protected:
    void SetUp() override {
        CFxIncrementalTimerManager::clear();
        CFxIncrementalTimerManager::setFolder(CFxString(folder.path()));
        CFxIncrementalTimerManager::getTimer(CFxString("open"));
    }
    void TearDown() override {
        CFxIncrementalTimerManager::setFolder(CFxString());
        CFxIncrementalTimerManager::clear();
    }

    // Writes the timers and answers the name they went to ("" on failure).
    QString Save() {
        CFxString written;
        CFxString failure;
        return CFxIncrementalTimerManager::saveAllInFolder(&written, &failure) ? written.toQString()
                                                                               : failure.toQString();
    }
};

// The timers file of an earlier run is the person's and is written afresh; another user's link
// (to a file of the person's, or dangling) makes the timers go to the next name.
TEST_F(NamedTimersTest, TheTimersNeverGoThroughALinkInTheirFolder) {
    EXPECT_EQ(Save(), Path("allTimers.txt"));
    EXPECT_EQ(Save(), Path("allTimers.txt")) << "the file of an earlier run is written afresh";
    ASSERT_TRUE(QFile::remove(Path("allTimers.txt")));

    QTemporaryDir home;
    const QString notes = QDir(home.path()).filePath("notes.txt");
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("notes") == 5);
    file.close();
    ASSERT_TRUE(QFile::link(notes, Path("allTimers.txt")));
    EXPECT_EQ(Save(), Path("allTimers_1.txt"));
    EXPECT_EQ(ReadAll(notes), "notes");
    EXPECT_TRUE(ReadAll(Path("allTimers_1.txt")).startsWith("Name\tStatus"));

    ASSERT_TRUE(QFile::remove(Path("allTimers.txt")));
    ASSERT_TRUE(QFile::link(QDir(home.path()).filePath("made.txt"), Path("allTimers.txt")));
    EXPECT_EQ(Save(), Path("allTimers_1.txt"));
    EXPECT_FALSE(QFileInfo::exists(QDir(home.path()).filePath("made.txt")));
}

// As in the shared temporary folder (mode 1777): another user plants the link, the person writes.
TEST_F(NamedTimersTest, ALinkAnotherUserPlantedInASharedFolderIsPassedOver) {
    if (!FxRunsAsRoot())
        GTEST_SKIP() << "a second user is needed to plant the link";
    QTemporaryDir shared;
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
    CFxIncrementalTimerManager::setFolder(CFxString(shared.path()));
    const QString planted = QDir(shared.path()).filePath("allTimers.txt");
    const QString elsewhere = QDir(folder.path()).filePath("made-by-the-person.txt");
    bool failed = false;
    const std::string answer = FxRunUnprivileged(
        [&] { return ::symlink(Local(elsewhere).c_str(), Local(planted).c_str()) == 0 ? "planted" : "no"; },
        &failed);
    ASSERT_EQ(answer, "planted");
    EXPECT_EQ(Save(), QDir(shared.path()).filePath("allTimers_1.txt"));
    EXPECT_FALSE(QFileInfo::exists(elsewhere));
    EXPECT_EQ(FxOddFiles::KindAt(planted), "link");
}

} // namespace
