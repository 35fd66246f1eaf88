// The one writer of whole files: every target that is not a regular file is refused and left as
// it was, a file another session holds is refused, every failure names the file as asked in a
// whole sentence, and no write that fails leaves anything beside the target.
#include "../common/FxReadOnlyFolder.h"

#include "CFxFileData.h"
#include "FxSaveFile.h"
#include "FxWholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

std::string Local(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// What kind of thing lies at the path, without following a link there.
std::string KindAt(const QString& path) {
    struct stat st {};
    if (::lstat(Local(path).c_str(), &st) != 0)
        return "nothing";
    if (S_ISFIFO(st.st_mode))
        return "FIFO";
    if (S_ISCHR(st.st_mode))
        return "character device";
    if (S_ISSOCK(st.st_mode))
        return "socket";
    if (S_ISDIR(st.st_mode))
        return "folder";
    if (S_ISLNK(st.st_mode))
        return "link";
    return "file";
}

QString Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("(absent)");
}

bool WriteWhole(const QString& path, const std::string& text, std::string* failure = nullptr) {
    FxWholeFile file(Local(path));
    const bool written = file.Open() && file.Write(text.data(), text.size()) && file.Commit();
    if (failure)
        *failure = file.Failure();
    return written;
}

class WholeFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Path(const QString& name) const { return dir.filePath(name); }
    // The folder holds exactly these names: nothing was left beside a target.
    void ExpectOnly(const QStringList& names) const {
        QStringList found =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        found.sort();
        QStringList wanted = names;
        wanted.sort();
        EXPECT_EQ(found, wanted);
    }

    QTemporaryDir dir;
};

} // namespace

// A FIFO, a character device made in the test's folder, a socket, a folder and links to them are
// refused with words naming the file, by the writer and by its Qt form, and each is still what it
// was; nothing is made beside them.
TEST_F(WholeFileTest, WhatIsNotARegularFileIsRefusedAndLeftAsItWas) {
    ASSERT_EQ(::mkfifo(Local(Path("pipe.dxf")).c_str(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(Path("folder.dxf")));
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketName = Local(Path("socket.dxf"));
    ASSERT_LT(socketName.size(), sizeof address.sun_path);
    std::copy(socketName.begin(), socketName.end(), address.sun_path);
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_TRUE(QFile::link(Path("pipe.dxf"), Path("to-pipe.dxf")));
    ASSERT_TRUE(QFile::link(Path("folder.dxf"), Path("to-folder.dxf")));
    QStringList kinds = {"pipe.dxf", "folder.dxf", "socket.dxf", "to-pipe.dxf", "to-folder.dxf"};
    // A device of the kind that takes every byte, made here and only where the test may make one.
    if (::mknod(Local(Path("device.dxf")).c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        kinds << "device.dxf";
    else
        std::printf("no character device can be made here; that row is left out\n");

    for (const QString& name : kinds) {
        SCOPED_TRACE(name.toStdString());
        const std::string before = KindAt(Path(name));
        std::string failure;
        EXPECT_FALSE(WriteWhole(Path(name), "drawing", &failure));
        EXPECT_EQ(failure, Local(Path(name)) + " is not a regular file.");
        FxSaveFile qtFile(Path(name));
        EXPECT_FALSE(qtFile.open(QIODevice::WriteOnly));
        EXPECT_EQ(qtFile.Failure(), Path(name) + " is not a regular file.");
        EXPECT_EQ(KindAt(Path(name)), before);
    }
    ::close(listening);
    ExpectOnly(kinds);
}

// A file another session holds open for editing is refused by the writer of every whole file, and
// keeps its bytes; once the hold is gone it is written.
TEST_F(WholeFileTest, AFileHeldByAnotherSessionIsRefused) {
    const QString plan = Path("plan.dxf");
    ASSERT_TRUE(WriteWhole(plan, "theirs"));
    {
        // The hold of a drawing open in another document is the hold another session has.
        CFxFileData otherSession;
        otherSession.SetFilename(CFxString(plan));
        ASSERT_TRUE(otherSession.Lock(true));
        std::string failure;
        EXPECT_FALSE(WriteWhole(plan, "ours", &failure));
        EXPECT_EQ(failure, Local(plan) + " is open for editing in another session.");
        FxSaveFile qtFile(plan);
        EXPECT_FALSE(qtFile.open(QIODevice::WriteOnly));
        EXPECT_EQ(Contents(plan), "theirs");
    }
    EXPECT_TRUE(WriteWhole(plan, "ours"));
    EXPECT_EQ(Contents(plan), "ours");
    ExpectOnly({"plan.dxf"});
}

// Without the kernel's check (in a plug-in's own copy of the writer) a lock file beside the file
// holds it while the process it names runs; an empty one, or one whose process has ended, does not.
TEST_F(WholeFileTest, WithoutTheKernelsCheckALiveLockFileHolds) {
    const QString plan = Path("plan.dxf");
    ASSERT_TRUE(WriteWhole(plan, "theirs"));
    const FxWholeFileHoldCheck kernels = FxSetWholeFileHoldCheck(nullptr);
    QProcess ended;
    ended.start("true", QStringList());
    ASSERT_TRUE(ended.waitForStarted(10000));
    const qint64 endedId = ended.processId();
    ASSERT_TRUE(ended.waitForFinished(10000));
    const struct {
        const char* name;
        QByteArray lock;
        bool held;
    } rows[] = {
        {"this process",
         QByteArray::number(qint64(::getpid())) + "\nTARVEKQT\n" + QSysInfo::machineHostName().toUtf8() +
             "\n",
         true},
        {"another host", "1\nTARVEKQT\nsomewhere-else.example\n", true},
        {"an ended process",
         QByteArray::number(endedId) + "\nTARVEKQT\n" + QSysInfo::machineHostName().toUtf8() + "\n", false},
        {"empty", QByteArray(), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QFile lock(plan + ".lock");
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lock.write(row.lock);
        lock.close();
        EXPECT_EQ(FxCheckWholeFileTarget(Local(plan)),
                  row.held ? FxWholeFileError::kHeld : FxWholeFileError::kNone);
    }
    QFile::remove(plan + ".lock");
    FxSetWholeFileHoldCheck(kernels);
}

// Every refusal and failure is one sentence naming the file as it was asked for, never the
// companion it is written under.
TEST_F(WholeFileTest, FailuresNameTheAskedForFileInWholeSentences) {
    ASSERT_TRUE(QDir().mkdir(Path("ro")));
    const struct {
        const char* name;
        std::function<QString()> prepare; // gives the name to write; empty to leave the row out
        QString expected;
    } rows[] = {
        {"missing folder", [&] { return Path("missing/x.dxf"); },
         QStringLiteral("Cannot write %1: its folder %2 does not exist.")
             .arg(Path("missing/x.dxf"), Path("missing"))},
        {"no name", [] { return QString(); }, QStringLiteral("No file name was given.")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString name = row.prepare();
        std::string failure;
        EXPECT_FALSE(WriteWhole(name, "x", &failure));
        EXPECT_EQ(QString::fromStdString(failure), row.expected);
    }
    // A folder the user may not make files in (for root: one made immutable).
    ReadOnlyFolder readOnly(Path("ro"));
    if (readOnly.Held()) {
        std::string failure;
        EXPECT_FALSE(WriteWhole(Path("ro/x.dxf"), "x", &failure));
        const QString text = QString::fromStdString(failure);
        EXPECT_TRUE(text.startsWith("Cannot write " + Path("ro/x.dxf") + ": ")) << failure;
        EXPECT_TRUE(text.endsWith('.')) << failure;
        EXPECT_FALSE(text.contains(".tmp")) << failure;
        EXPECT_EQ(QDir(Path("ro")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    } else {
        std::printf("no read-only folder can be made here; that case is left out\n");
    }
    // The system's reasons as they end a sentence: a full disk, or another reason in lower case.
    EXPECT_EQ(FxWholeFileFailureText("d/x.dxf", FxWholeFileError::kWriteFailed, ENOSPC),
              "Cannot write d/x.dxf: the disk is full.");
    EXPECT_EQ(FxWholeFileFailureText("d/x.dxf", FxWholeFileError::kWriteFailed, EIO),
              "Cannot write d/x.dxf: input/output error.");
    EXPECT_EQ(FxWholeFileFailureText("x.dxf", FxWholeFileError::kReadOnly, EACCES), "x.dxf is read-only.");
}

// A write puts the whole file in place through a link, keeps the replaced file's permissions, and
// one that is given up or fails half-way leaves the old content and nothing beside it.
TEST_F(WholeFileTest, AWriteReplacesWholeOrNotAtAll) {
    const QString plan = Path("plan.dxf");
    ASSERT_TRUE(WriteWhole(plan, "first"));
    ASSERT_EQ(::chmod(Local(plan).c_str(), 0640), 0);
    ASSERT_TRUE(QFile::link(plan, Path("link.dxf")));

    EXPECT_TRUE(WriteWhole(Path("link.dxf"), "second"));
    EXPECT_EQ(KindAt(Path("link.dxf")), "link");
    EXPECT_EQ(Contents(plan), "second");
    struct stat st {};
    ASSERT_EQ(::stat(Local(plan).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    {
        FxWholeFile given(Local(plan));
        ASSERT_TRUE(given.Open());
        ASSERT_TRUE(given.Write("half", 4));
        EXPECT_TRUE(QFileInfo::exists(Path("plan.dxf.tmp"))) << "written beside the target";
    }
    FxWholeFile failing(Local(plan));
    ASSERT_TRUE(failing.Open());
    failing.NoteWriteFailure(ENOSPC);
    EXPECT_FALSE(failing.Commit());
    EXPECT_EQ(failing.Failure(), "Cannot write " + Local(plan) + ": the disk is full.");
    EXPECT_EQ(Contents(plan), "second");
    ExpectOnly({"plan.dxf", "link.dxf"});
}
