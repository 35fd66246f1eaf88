// The one writer of whole files: every target that is not a regular file is refused and left as
// it was, a file another session holds is refused, every failure names the file as asked in a
// whole sentence, and no write that fails leaves anything beside the target.
#include "../common/FxOddFiles.h"
#include "../common/FxReadOnlyFolder.h"

#include "CFxFileData.h"
#include "FxSaveFile.h"
#include "FxWholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <random>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

std::string Local(const QString& path) {
    return QFile::encodeName(path).toStdString();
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
        const QString before = FxOddFiles::KindAt(Path(name));
        std::string failure;
        EXPECT_FALSE(WriteWhole(Path(name), "drawing", &failure));
        EXPECT_EQ(failure, Local(Path(name)) + " is not a regular file.");
        FxSaveFile qtFile(Path(name));
        EXPECT_FALSE(qtFile.open(QIODevice::WriteOnly));
        EXPECT_EQ(qtFile.Failure(), Path(name) + " is not a regular file.");
        EXPECT_EQ(FxOddFiles::KindAt(Path(name)), before);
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
    EXPECT_EQ(FxOddFiles::KindAt(Path("link.dxf")), "link");
    EXPECT_EQ(Contents(plan), "second");
    struct stat st {};
    ASSERT_EQ(::stat(Local(plan).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    {
        FxWholeFile given(Local(plan));
        ASSERT_TRUE(given.Open());
        ASSERT_TRUE(given.Write("half", 4));
        EXPECT_TRUE(QFileInfo::exists(QFile::decodeName(given.Companion().c_str())))
            << "written beside the target";
    }
    FxWholeFile failing(Local(plan));
    ASSERT_TRUE(failing.Open());
    failing.NoteWriteFailure(ENOSPC);
    EXPECT_FALSE(failing.Commit());
    EXPECT_EQ(failing.Failure(), "Cannot write " + Local(plan) + ": the disk is full.");
    EXPECT_EQ(Contents(plan), "second");
    ExpectOnly({"plan.dxf", "link.dxf"});
}

namespace {

// Writes the text through the Qt form of the writer; its failure, if any, to failure.
bool WriteWithQt(const QString& path, const QByteArray& text, QString* failure = nullptr) {
    FxSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
    if (failure)
        *failure = file.Failure();
    return written;
}

// A file name of `size` bytes ending in ".dxf", made of the letter (one byte) or the character
// (two bytes) given.
QString NameOfBytes(int size, const QString& character = QStringLiteral("n")) {
    QString name;
    while (QFile::encodeName(name + character).size() + 4 <= size)
        name += character;
    while (QFile::encodeName(name).size() + 4 < size)
        name += 'n';
    return name + ".dxf";
}

// Lets files grow to at most `bytes` for the life of the object: a write past that fails as on a
// full disk (EFBIG), without a file system of the test's own.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    void (*m_handler)(int) = nullptr;
};

} // namespace

// A lock file beside the target, or the guard of its removal, that is no regular file is never
// opened (a FIFO would block the writer for good): both writers refuse the target at once, naming
// it, whether the target is there yet or not, and leave the odd file as it was.
TEST_F(WholeFileTest, ALockFileThatIsNoRegularFileRefusesTheWrite) {
    for (const char* suffix : {".lock", ".lock.rmlock"}) {
        for (const QString& kind : FxOddFiles::SpecialKinds()) {
            for (bool targetThere : {false, true}) {
                SCOPED_TRACE(std::string(suffix) + " " + kind.toStdString() +
                             (targetThere ? ", target" : ""));
                QTemporaryDir folder;
                const QString plan = folder.filePath("plan.dxf");
                if (targetThere) {
                    ASSERT_TRUE(WriteWhole(plan, "old"));
                }
                FxOddFiles odd;
                const QString lock = plan + suffix;
                ASSERT_TRUE(odd.Make(lock, kind));
                const QString expected =
                    QStringLiteral("Cannot write %1: its lock file %2 is not a regular file.")
                        .arg(plan, lock);
                FxOddFiles::WithinBound({lock, lock + ".fifo"}, "write", [&] {
                    std::string failure;
                    EXPECT_FALSE(WriteWhole(plan, "new", &failure));
                    EXPECT_EQ(QString::fromStdString(failure), expected);
                    QString qtFailure;
                    EXPECT_FALSE(WriteWithQt(plan, "new", &qtFailure));
                    EXPECT_EQ(qtFailure, expected);
                });
                EXPECT_EQ(FxOddFiles::KindAt(lock), kind.contains("link") ? "link" : kind);
                EXPECT_EQ(Contents(plan), targetThere ? "old" : "(absent)");
            }
        }
    }
}

// A companion has a name no file had, of the form "<name>.XXXXXX.tmp": files under the names
// companions had before, or of the companions' form, are the user's and outlive writes that
// succeed, fail or are given up.
TEST_F(WholeFileTest, ACompanionHasANameNoFileHad) {
    const QString plan = Path("plan.dxf");
    const std::string local = Local(plan);
    const std::string companion = FxCompanionName(local);
    EXPECT_TRUE(FxIsCompanionNameOf(local, companion.substr(companion.rfind('/') + 1))) << companion;
    EXPECT_NE(FxCompanionName(local), companion) << "each call gives another name";
    for (const char* notOne :
         {"plan.dxf.tmp", "plan.dxf.ABCDEF", "plan.dxf.ABC-EF.tmp", "plan.dxf.ABCDEFG.tmp"})
        EXPECT_FALSE(FxIsCompanionNameOf(local, notOne)) << notOne;

    const QStringList users = {"plan.dxf.tmp", "plan.dxf.AAAAAA.tmp", "plan.dxf.AAAAAA"};
    for (const QString& name : users)
        ASSERT_TRUE(WriteWhole(Path(name), name.toStdString()));
    ASSERT_TRUE(WriteWhole(plan, "first"));
    ASSERT_TRUE(WriteWithQt(plan, "second"));
    {
        FxWholeFile failing(local);
        ASSERT_TRUE(failing.Open());
        failing.NoteWriteFailure(ENOSPC);
        EXPECT_FALSE(failing.Commit());
        FxSaveFile givenUp(plan);
        ASSERT_TRUE(givenUp.open(QIODevice::WriteOnly));
        givenUp.write("third");
        givenUp.cancelWriting();
        EXPECT_FALSE(givenUp.commit());
        FxSaveFile dropped(plan);
        ASSERT_TRUE(dropped.open(QIODevice::WriteOnly));
        dropped.write("fourth");
    }
    for (const QString& name : users)
        EXPECT_EQ(Contents(Path(name)), name);
    EXPECT_EQ(Contents(plan), "second");
    ExpectOnly(users + QStringList{"plan.dxf"});
}

// Every name a folder takes can be written, also one of 252 to 255 bytes, to which a companion
// suffix would not fit: its companion's name is cut (at a character's start) to fit. A name one
// byte over the limit is refused as too long.
TEST_F(WholeFileTest, EveryNameAFolderTakesCanBeWritten) {
    const QString twoBytes = QString(QChar(0x00E9));
    for (const QString& name : {NameOfBytes(252), NameOfBytes(253), NameOfBytes(254), NameOfBytes(255),
                                NameOfBytes(255, twoBytes), NameOfBytes(254, twoBytes)}) {
        SCOPED_TRACE(QFile::encodeName(name).size());
        ASSERT_LE(QFile::encodeName(name).size(), 255);
        std::string failure;
        EXPECT_TRUE(WriteWhole(Path(name), "whole", &failure)) << failure;
        EXPECT_TRUE(WriteWhole(Path(name), "again", &failure)) << failure;
        QString qtFailure;
        EXPECT_TRUE(WriteWithQt(Path(name), "and again", &qtFailure)) << qtFailure.toStdString();
        EXPECT_EQ(Contents(Path(name)), "and again");
        const std::string companion = FxCompanionName(Local(Path(name)));
        const std::string companionName = companion.substr(companion.rfind('/') + 1);
        EXPECT_LE(companionName.size(), 255u);
        EXPECT_TRUE(QString::fromUtf8(companionName.c_str()).toUtf8() == QByteArray(companionName.c_str()))
            << "cut at a character's start";
        ExpectOnly({name});
        QFile::remove(Path(name));
    }
    std::string failure;
    EXPECT_FALSE(WriteWhole(Path(NameOfBytes(256)), "x", &failure));
    EXPECT_EQ(failure, "Cannot write " + Local(Path(NameOfBytes(256))) + ": file name too long.");
    ExpectOnly({});
}

// The Qt form of the writer checks every write as it is made: a write that fails half-way (here a
// file grown past the process's file size limit, as on a full disk) fails the write and the commit
// with a sentence naming the file, whoever writes (bytes, a text stream, an image encoder), and the
// old file keeps its bytes; nothing is left beside it.
TEST_F(WholeFileTest, TheQtWriterFailsAWriteThatDoesNotReachTheDiskAndKeepsTheOldFile) {
    const QString keep = Path("keep.png");
    ASSERT_TRUE(WriteWhole(keep, "the old picture"));
    std::mt19937 random(7);
    const auto noise = [&](int side) {
        QImage image(side, side, QImage::Format_RGB32);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                image.setPixel(x, y, static_cast<QRgb>(random()));
        return image;
    };
    const QImage small = noise(50); // a few kilobytes, less than a write buffer holds
    const QImage big = noise(600);
    const QByteArray large(256 * 1024, 'x');
    const QByteArray piece(3000, 'y');
    const struct {
        const char* name;
        std::function<bool(FxSaveFile&)> write;
    } writers[] = {
        {"bytes at once", [&](FxSaveFile& file) { return file.write(large) == large.size(); }},
        {"small pieces",
         [&](FxSaveFile& file) {
             bool all = true;
             for (int i = 0; i < 4; ++i)
                 all = file.write(piece) == piece.size() && all;
             return all;
         }},
        {"text stream",
         [&](FxSaveFile& file) {
             QTextStream out(&file);
             out << large;
             out.flush();
             return out.status() == QTextStream::Ok;
         }},
        {"small PNG", [&](FxSaveFile& file) { return QImageWriter(&file, "png").write(small); }},
        {"large PNG", [&](FxSaveFile& file) { return QImageWriter(&file, "png").write(big); }},
    };
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.name);
        FxSaveFile file(keep);
        bool wrote = false;
        bool committed = false;
        {
            FileSizeLimit limit(4 * 1024);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            wrote = writer.write(file);
            committed = file.commit();
        }
        EXPECT_FALSE(wrote);
        EXPECT_FALSE(committed);
        EXPECT_EQ(file.Failure(), QStringLiteral("Cannot write %1: file too large.").arg(keep));
        EXPECT_EQ(Contents(keep), "the old picture");
        ExpectOnly({"keep.png"});
    }
    // A commit that was not preceded by a failed write puts the file in place.
    ASSERT_TRUE(WriteWithQt(keep, large));
    EXPECT_EQ(QFileInfo(keep).size(), large.size());
}

// A file the Qt writer writes may be made private before its commit, as the settings are: the
// companion takes the permissions, and the target has them once in place.
TEST_F(WholeFileTest, TheQtWritersPermissionsGoToTheFileWritten) {
    const QString settings = Path("settings.ini");
    ASSERT_TRUE(WriteWhole(settings, "old"));
    ASSERT_EQ(::chmod(Local(settings).c_str(), 0644), 0);
    FxSaveFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    struct stat st {};
    ASSERT_EQ(::stat(Local(settings).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u) << "the target is untouched before the commit";
    file.write("new");
    ASSERT_TRUE(file.commit());
    ASSERT_EQ(::stat(Local(settings).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(Contents(settings), "new");
}
