// The files a save touches beside the drawing: its lock file, its backup and its companion. Each
// gets the check the drawing gets; a lock file that is no regular file refuses the save with words,
// a backup that cannot be made is said and the drawing is saved all the same, and every name the
// folder takes can be saved.
#include "../common/FxOddFiles.h"
#include "../common/FxReadOnlyFolder.h"
#include "CFxDatabaseSaver.h"
#include "SavingFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

// A file name of `size` bytes: the letter repeated, then ".dwg".
QString NameOfBytes(int size) {
    return QString(size - 4, QLatin1Char('n')) + QStringLiteral(".dwg");
}

} // namespace

// A save to a drawing whose lock file (or its removal guard) is no regular file is refused at once
// with a sentence naming both, whether the drawing is there yet or not; the odd file and the
// drawing stay as they were and nothing is left beside them.
TEST_F(SavingTest, ALockFileThatIsNoRegularFileRefusesTheSave) {
    for (const char* suffix : {".lock", ".lock.rmlock"}) {
        for (const QString& kind : FxOddFiles::SpecialKinds()) {
            for (bool drawingThere : {false, true}) {
                SCOPED_TRACE(suffix + (" " + kind.toStdString()) + (drawingThere ? ", drawing there" : ""));
                QTemporaryDir folder;
                const QString plan = QDir(folder.path()).filePath("n.dwg");
                if (drawingThere)
                    writeText(plan, "theirs");
                FxOddFiles odd;
                const QString lock = plan + suffix;
                ASSERT_TRUE(odd.Make(lock, kind));
                const QString before = FxOddFiles::KindAt(lock);
                CFxFileData target(*db->GetFileData());
                target.SetFilename(CFxString(plan));
                FxOddFiles::WithinBound({lock, lock + ".fifo"}, "the save",
                                        [&] { EXPECT_FALSE(db->Save(&target, false)); });
                EXPECT_EQ(db->GetSaveFailure().toQString(),
                          QStringLiteral("Cannot write %1: its lock file %2 is not a regular file.")
                              .arg(plan, lock));
                EXPECT_EQ(FxOddFiles::KindAt(lock), before);
                EXPECT_EQ(contents(plan), drawingThere ? "theirs" : "(absent)");
                EXPECT_EQ(companions(folder.path()), QStringList());
                EXPECT_TRUE(env.messages.empty()) << "no box says the drawing is held elsewhere";
            }
        }
    }
}

// A backup name that is no regular file is not replaced: the drawing is saved, the command line
// says that no backup was made and why, and the odd file stays. A backup is never written through
// a link, whatever it leads to: the link stays, and so does the file it leads to.
TEST_F(SavingTest, ABackupThatCannotBeMadeIsSaidAndTheDrawingIsSaved) {
    for (const QString& kind : FxOddFiles::SpecialKinds()) {
        SCOPED_TRACE(kind.toStdString());
        QTemporaryDir folder;
        const QString canonical = QFileInfo(folder.path()).canonicalFilePath();
        const QString plan = canonical + "/q.dwg";
        const QString backup = canonical + "/q.bak";
        name(db.get(), plan);
        setMark(db.get(), "old");
        ASSERT_TRUE(db->Save(nullptr, true));
        FxOddFiles odd;
        ASSERT_TRUE(odd.Make(backup, kind));
        const QString before = FxOddFiles::KindAt(backup);
        setMark(db.get(), "new");
        env.lines.clear();
        FxOddFiles::WithinBound({backup, backup + ".fifo"}, "the save", [&] {
            EXPECT_TRUE(db->Save(nullptr, false)) << db->GetSaveFailure().toQString().toStdString();
        });
        EXPECT_EQ(markOf(plan), "new");
        EXPECT_EQ(FxOddFiles::KindAt(backup), before);
        const QString reason =
            kind.contains("link") ? QStringLiteral("is a link and is not written through")
                                  : QStringLiteral("is not a regular file");
        EXPECT_EQ(env.lines,
                  QStringList{QStringLiteral("No backup of %1 was made. %2 %3.").arg(plan, backup, reason)});
        if (kind == "link to file")
            EXPECT_EQ(contents(backup + ".file"), "linked");
        EXPECT_FALSE(QFileInfo::exists(backup + ".nowhere"));
        EXPECT_EQ(companions(canonical), QStringList());
        db->GetFileData()->Lock(false);
    }
}

// A backup the user may not replace is kept, and the save says so; one that fails to be made
// (its second name cannot be made) keeps the previous backup, and the save says so too.
TEST_F(SavingTest, ABackupThatCannotBeReplacedIsKept) {
    const QString canonical = QFileInfo(dir.path()).canonicalFilePath();
    const QString plan = canonical + "/q.dwg";
    name(db.get(), plan);
    setMark(db.get(), "old");
    ASSERT_TRUE(db->Save(nullptr, true));
    writeText(canonical + "/q.bak", "older backup");
    env.failAt = "duplicate";
    EXPECT_TRUE(db->Save(nullptr, false));
    EXPECT_EQ(contents(canonical + "/q.bak"), "older backup");
    ASSERT_EQ(env.lines.size(), 1);
    EXPECT_TRUE(env.lines.front().startsWith(QStringLiteral("No backup of %1 was made. ").arg(plan)))
        << env.lines.front().toStdString();
    env.failAt.clear();
    env.lines.clear();
    if (::geteuid() == 0) {
        std::printf("the superuser writes read-only files; that case is left out\n");
        return;
    }
    ASSERT_TRUE(QFile::setPermissions(canonical + "/q.bak", QFileDevice::ReadOwner));
    EXPECT_TRUE(db->Save(nullptr, false));
    EXPECT_EQ(contents(canonical + "/q.bak"), "older backup");
    EXPECT_EQ(
        env.lines,
        QStringList{QStringLiteral("No backup of %1 was made. %2/q.bak is read-only.").arg(plan, canonical)});
}

// Every name the folder takes can be saved, with its backup: also names of 252 to 255 bytes, to
// which a companion suffix would not fit. One byte more is refused as too long.
TEST_F(SavingTest, EveryNameTheFolderTakesCanBeSaved) {
    for (int size : {252, 253, 254, 255}) {
        SCOPED_TRACE(size);
        const QString plan = path(NameOfBytes(size));
        name(db.get(), plan);
        setMark(db.get(), "first");
        ASSERT_TRUE(db->Save(nullptr, false)) << db->GetSaveFailure().toQString().toStdString();
        setMark(db.get(), "second");
        ASSERT_TRUE(db->Save(nullptr, false)) << db->GetSaveFailure().toQString().toStdString();
        EXPECT_EQ(markOf(plan), "second");
        EXPECT_EQ(markOf(path(QString(size - 4, QLatin1Char('n')) + ".bak")), "first");
        EXPECT_EQ(env.lines, QStringList());
        EXPECT_EQ(companions(), QStringList());
        db->GetFileData()->Lock(false);
    }
    const QString tooLong = path(NameOfBytes(256));
    name(db.get(), tooLong);
    EXPECT_FALSE(db->Save(nullptr, false));
    EXPECT_EQ(db->GetSaveFailure().toQString(),
              QStringLiteral("Cannot write %1: file name too long.").arg(tooLong));
}
