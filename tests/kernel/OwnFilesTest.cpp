// The one remover: only what the program made goes (a file noted by this run, one inside a folder
// of its own, a companion the record names), a name another file took since stays, a link goes as
// a link and never what it leads to, and files that look like the program's companions but were
// never recorded stay, however old.
#include "../common/FxOddFiles.h"

#include "FxOwnFiles.h"
#include "FxWholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

std::string Local(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

void Write(const QString& path, const QByteArray& bytes, int ageSeconds = 0) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.flush(); // the time is set after the bytes reach the file
    if (ageSeconds) {
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                                     QFileDevice::FileModificationTime));
    }
}

QString Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("(absent)");
}

QStringList Names(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// The names a user may give files beside one of theirs that look like the companions a writer
// makes: "<name>.backup", six letters or digits, and six of them with ".tmp".
QStringList LookAlikes(const QString& name) {
    return {name + ".backup", name + ".orig12", name + ".XyZ123", name + ".Ab3dEf.tmp"};
}

// Points the record of own files at a file of the test's folder for the test's span.
class RecordScope {
public:
    explicit RecordScope(const QString& record) : m_previous(FxOwnFilesRecord()) {
        FxSetOwnFilesRecord(Local(record));
        FxResetLeftCompanionsSweep();
    }
    ~RecordScope() {
        FxSetOwnFilesRecord(m_previous);
        FxResetLeftCompanionsSweep();
    }

private:
    std::string m_previous;
};

class OwnFilesTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

} // namespace

// A file noted by this run goes; one never noted stays; one whose name another file took since
// the note stays; a folder never goes here.
TEST_F(OwnFilesTest, OnlyAFileThisRunMadeGoes) {
    Write(Path("made"), "ours");
    FxNoteOwnFile(Local(Path("made")));
    EXPECT_EQ(FxRemoveOwnFile(Local(Path("made"))), FxRemoval::kRemoved);
    EXPECT_EQ(FxRemoveOwnFile(Local(Path("made"))), FxRemoval::kAbsent);

    Write(Path("theirs"), "theirs");
    EXPECT_EQ(FxRemoveOwnFile(Local(Path("theirs"))), FxRemoval::kNotOwn);

    Write(Path("taken"), "ours");
    FxNoteOwnFile(Local(Path("taken")));
    ASSERT_TRUE(QFile::remove(Path("taken")));
    Write(Path("taken"), "theirs");
    EXPECT_EQ(FxRemoveOwnFile(Local(Path("taken"))), FxRemoval::kNotOwn);
    EXPECT_EQ(Contents(Path("taken")), "theirs");

    ASSERT_TRUE(QDir().mkdir(Path("folder")));
    FxNoteOwnFile(Local(Path("folder")));
    EXPECT_EQ(FxRemoveOwnFile(Local(Path("folder"))), FxRemoval::kNotOwn);
    EXPECT_TRUE(QFileInfo(Path("folder")).isDir());
}

// In a folder of the program's own, a file goes and a link goes as a link; what lies outside it,
// also reached through "..", stays, and so does what a link in it leads to.
TEST_F(OwnFilesTest, AFolderOfTheProgramsOwnProvesItsFiles) {
    const QString own = Path("own");
    ASSERT_TRUE(QDir().mkdir(own));
    Write(own + "/cache", "ours");
    Write(Path("outside"), "theirs");
    ASSERT_TRUE(QFile::link(Path("outside"), own + "/link"));
    const FxOwnProof proof = FxOwnProof::InFolder(Local(own));
    EXPECT_EQ(FxRemoveOwnFile(Local(own + "/cache"), proof), FxRemoval::kRemoved);
    EXPECT_EQ(FxRemoveOwnFile(Local(own + "/../outside"), proof), FxRemoval::kNotOwn);
    EXPECT_EQ(FxRemoveOwnFile(Local(own + "/link"), proof), FxRemoval::kRemoved);
    EXPECT_EQ(Contents(Path("outside")), "theirs");

    // A folder goes with its content only inside the own folder; links in it go as links.
    ASSERT_TRUE(QDir().mkpath(own + "/download/1"));
    Write(own + "/download/1/a.shx", "ours");
    ASSERT_TRUE(QFile::link(Path("outside"), own + "/download/1/link"));
    EXPECT_EQ(FxRemoveOwnFolder(Local(Path("elsewhere")), Local(own), true), FxRemoval::kAbsent);
    ASSERT_TRUE(QDir().mkdir(Path("elsewhere")));
    EXPECT_EQ(FxRemoveOwnFolder(Local(Path("elsewhere")), Local(own), true), FxRemoval::kNotOwn);
    EXPECT_EQ(FxRemoveOwnFolder(Local(own + "/download"), Local(own)), FxRemoval::kFailed) << "not empty";
    EXPECT_EQ(FxRemoveOwnFolder(Local(own + "/download"), Local(own), true), FxRemoval::kRemoved);
    EXPECT_EQ(Contents(Path("outside")), "theirs");
    EXPECT_EQ(Names(own), QStringList());
}

// What a caller names goes as named: a link, never what it leads to; a folder only when empty; a
// move never takes a name that is there.
TEST_F(OwnFilesTest, WhatACallerNamesIsRemovedOrMovedAsNamed) {
    Write(Path("target"), "theirs");
    ASSERT_TRUE(QFile::link(Path("target"), Path("link")));
    EXPECT_TRUE(FxRemoveAskedFile(Local(Path("link"))));
    EXPECT_EQ(Contents(Path("target")), "theirs");
    ASSERT_TRUE(QDir().mkdir(Path("folder")));
    EXPECT_FALSE(FxRemoveAskedFile(Local(Path("folder"))));
    EXPECT_TRUE(FxRemoveAskedFolder(Local(Path("folder"))));

    Write(Path("from"), "moved");
    EXPECT_FALSE(FxMoveAskedFile(Local(Path("from")), Local(Path("target"))));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(Contents(Path("target")), "theirs");
    EXPECT_TRUE(FxMoveAskedFile(Local(Path("from")), Local(Path("to"))));
    EXPECT_EQ(Contents(Path("to")), "moved");
}

// A companion a killed write left behind is recorded and goes once it is old; a fresh one (a write
// under way) stays, and so do the user's files that look like companions, however old, and a file
// that took a recorded name since. The record keeps only what is still to come.
TEST_F(OwnFilesTest, OnlyRecordedCompanionsOfKilledWritesAreCleared) {
    RecordScope scope(Path("own-files"));
    const int old = 2 * 3600;
    const QString target = Path("notes.ini");
    Write(target, "[S]\n");
    for (const QString& lookAlike : LookAlikes(target))
        Write(lookAlike, "the user's", old);

    // Three writes killed before their commit: companions made and never placed.
    std::string left, fresh, retaken;
    for (std::string* companion : {&left, &fresh, &retaken}) {
        const int fd = FxCreateCompanion(Local(target), *companion);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    const auto age = [&](const std::string& name, int seconds) {
        Write(QFile::decodeName(name.c_str()), "half", seconds);
    };
    age(left, old);
    age(fresh, 10);
    // Another file, moved under the recorded name.
    Write(Path("elsewhere"), "half", old);
    ASSERT_EQ(::rename(Local(Path("elsewhere")).c_str(), retaken.c_str()), 0);

    FxRemoveLeftCompanions();
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(left.c_str())));
    EXPECT_TRUE(QFileInfo::exists(QFile::decodeName(fresh.c_str())));
    EXPECT_TRUE(QFileInfo::exists(QFile::decodeName(retaken.c_str())));
    for (const QString& lookAlike : LookAlikes(target))
        EXPECT_EQ(Contents(lookAlike), "the user's") << lookAlike.toStdString();

    // Looked for once a run; the record now names only the fresh one.
    QFile record(Path("own-files"));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    const QByteArray kept = record.readAll();
    EXPECT_TRUE(kept.contains(QByteArray(fresh.c_str())));
    EXPECT_FALSE(kept.contains(QByteArray(left.c_str())));
    EXPECT_FALSE(kept.contains(QByteArray(retaken.c_str())));
    EXPECT_EQ(QFileInfo(Path("own-files")).permissions() & 0x0077, 0) << "the record is the user's only";
}

// A whole-file write that is placed or given up leaves nothing in this run's notes: a file of the
// user's that takes the companion's name later is not the program's.
TEST_F(OwnFilesTest, APlacedOrDiscardedCompanionIsNoLongerOwn) {
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "placed" : "given up");
        FxWholeFile file(Local(Path("w.dxf")));
        ASSERT_TRUE(file.Open());
        const std::string companion = file.Companion();
        if (commit)
            ASSERT_TRUE(file.Commit());
        else
            file.Discard();
        Write(QFile::decodeName(companion.c_str()), "the user's");
        EXPECT_EQ(FxRemoveOwnFile(companion), FxRemoval::kNotOwn);
        EXPECT_EQ(Contents(QFile::decodeName(companion.c_str())), "the user's");
    }
}
