// The families of the files a write touches beside its target. Every lock the program takes (its
// rows come from the lock taker's table): a FIFO, a socket, a folder or a link under its file, or
// under the guard of its removal, refuses the work that takes it at once and stays as it was.
// Every writer: the user's files beside its target that look like the companions the program
// makes ("<name>.backup", "<name>.orig12", "<name>.XyZ123", "<name>.Ab3dEf.tmp", hours old)
// survive the write, also while the record of the program's own files is swept.
#include "../common/FxOddFiles.h"
#include "CFxDatabaseSaver.h"
#include "CFxSettingsImpl.h"
#include "FxLockFile.h"
#include "FxOwnFiles.h"
#include "FxPrivateProfile.h"
#include "FxPrivateRuntimeDir.h"
#include "FxRegistry.h"
#include "FxSaveFile.h"
#include "FxWinSync.h"
#include "SavingFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <map>

namespace {

// What a work that takes a lock made of an odd lock file: whether it was refused, and what it said.
struct LockOutcome {
    bool refused = false;
    QString said;
};

// A work that takes the lock of its kind in the folder; planted is the lock file's name there. A
// work that speaks names the odd lock file in its refusal; one that does not answers only with a
// status its caller turns into words.
struct LockWork {
    std::function<QString(const QString& folder)> lockFile;
    std::function<LockOutcome(const QString& folder)> run;
    bool hasGuard = true;
    bool speaks = true;
};

QStringList LookAlikes(const QString& target) {
    return {target + ".backup", target + ".orig12", target + ".XyZ123", target + ".Ab3dEf.tmp"};
}

void Plant(const QString& path, int ageSeconds) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write("the user's"), 10);
    file.flush();
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                                 QFileDevice::FileModificationTime));
}

} // namespace

class LocksAndLookAlikesTest : public SavingTest {
protected:
    // The work of each lock kind, keyed by the row's name.
    std::map<std::string, LockWork> LockWorks() {
        std::map<std::string, LockWork> works;
        works["kDrawingHold"] = {[](const QString& folder) { return folder + "/n.dwg.lock"; },
                                 [this](const QString& folder) {
                                     CFxFileData target(*db->GetFileData());
                                     target.SetFilename(CFxString(folder + "/n.dwg"));
                                     const bool saved = db->Save(&target, false);
                                     return LockOutcome{!saved, db->GetSaveFailure().toQString()};
                                 }};
        works["kSettingsWrite"] = {
            [](const QString& folder) { return folder + "/profile.xml.lock-settings"; },
            [](const QString& folder) {
                CFxSettingsImpl store(1, CFxString(folder + "/profile.xml"), false);
                store.Open();
                store.SetInt("variables", "PICKBOX", 9);
                store.Close();
                return LockOutcome{!store.WriteFailure().isEmpty(), store.WriteFailure()};
            }};
        works["kRegistry"] = {[](const QString& folder) { return folder + "/registry.lock"; },
                              [](const QString& folder) {
                                  FxRegistry::SetStorageFolder(folder);
                                  FxRegistry session(FxRegistry::Access::kReadWrite);
                                  const bool open = session.IsOpen();
                                  FxRegistry::SetStorageFolder(QString());
                                  EXPECT_EQ(session.Failure(), FxRegistry::LastFailure());
                                  return LockOutcome{!open, session.Failure()};
                              }};
        works["kNamedMutex"] = {[](const QString& folder) {
                                    return folder + QStringLiteral("/mutex-") +
                                           FxNameKey(QStringLiteral("LocksAndLookAlikes"));
                                },
                                [](const QString& folder) {
                                    FxSetPrivateRuntimeDir(folder);
                                    HANDLE mutex = CreateMutexW(nullptr, FALSE, u"LocksAndLookAlikes");
                                    if (mutex)
                                        CloseHandle(mutex);
                                    FxSetPrivateRuntimeDir(QString());
                                    return LockOutcome{mutex == nullptr, QString()};
                                },
                                false, false};
        return works;
    }
};

// Every lock kind has its work here; each odd file under the lock's name, or its guard's, refuses
// the work at once with the lock file named where the work speaks, and stays as it was.
TEST_F(LocksAndLookAlikesTest, AnOddFileUnderEveryLockRefusesItsWorkAndStays) {
    const std::map<std::string, LockWork> works = LockWorks();
    for (const FxLockKindRow& row : FxLockKinds()) {
        SCOPED_TRACE(row.name);
        const auto work = works.find(row.name);
        ASSERT_NE(work, works.end()) << "no work takes the lock " << row.what << " (" << row.file
                                     << ") in this test";
        {
            // With nothing odd under its name the work takes the lock and is done.
            QTemporaryDir clean;
            EXPECT_FALSE(work->second.run(QFileInfo(clean.path()).canonicalFilePath()).refused);
            db->GetFileData()->Lock(false);
        }
        for (const char* suffix : {"", ".rmlock"}) {
            if (*suffix && !work->second.hasGuard)
                continue;
            for (const QString& kind : FxOddFiles::SpecialKinds()) {
                SCOPED_TRACE(kind.toStdString() + " at the lock" + suffix);
                QTemporaryDir folder;
                const QString canonical = QFileInfo(folder.path()).canonicalFilePath();
                const QString odd = work->second.lockFile(canonical) + suffix;
                FxOddFiles files;
                ASSERT_TRUE(files.Make(odd, kind));
                const QString before = FxOddFiles::KindAt(odd);
                LockOutcome outcome;
                FxOddFiles::WithinBound({odd, odd + ".fifo"}, row.what,
                                        [&] { outcome = work->second.run(canonical); });
                EXPECT_TRUE(outcome.refused);
                if (work->second.speaks) {
                    EXPECT_TRUE(outcome.said.contains(
                        QStringLiteral("its lock file %1 is not a regular file.").arg(odd)))
                        << outcome.said.toStdString();
                }
                EXPECT_EQ(FxOddFiles::KindAt(odd), before);
                db->GetFileData()->Lock(false);
            }
        }
    }
}

// The user's files that look like companions survive every writer, also old ones while the record
// of the program's own files is swept; a companion a killed write left goes.
TEST_F(LocksAndLookAlikesTest, TheUsersLookAlikeFilesSurviveEveryWriter) {
    const std::string previousRecord = FxOwnFilesRecord();
    FxSetOwnFilesRecord(QFile::encodeName(path("own-files")).toStdString());
    const QString canonical = QFileInfo(dir.path()).canonicalFilePath();
    const struct Writer {
        const char* name;
        QString target;
        std::function<bool(const QString&)> write;
    } writers[] = {
        {"a drawing saved as DWG", canonical + "/w.dwg",
         [this](const QString& target) {
             name(db.get(), target);
             return db->Save(nullptr, false);
         }},
        {"a drawing saved as DXF", canonical + "/w.dxf",
         [this](const QString& target) {
             name(db.get(), target, CFxFileData::kDxf);
             return db->Save(nullptr, false);
         }},
        {"a settings file", canonical + "/profile.xml",
         [](const QString& target) {
             CFxSettingsImpl store(1, CFxString(target), false);
             store.Open();
             store.SetInt("variables", "PICKBOX", 9);
             store.Close();
             return store.WriteFailure().isEmpty();
         }},
        {"an INI file", canonical + "/notes.ini",
         [](const QString& target) {
             return WritePrivateProfileStringA("S", "k", "v", QFile::encodeName(target).constData()) != FALSE;
         }},
        {"the registry", canonical + "/registry/HKEY_CURRENT_USER.json",
         [canonical](const QString&) {
             FxRegistry::SetStorageFolder(canonical + "/registry");
             bool saved = false;
             {
                 FxRegistry session(FxRegistry::Access::kReadWrite);
                 saved = session.IsOpen() &&
                         session.CreateKey("HKEY_CURRENT_USER\\Software\\T") == ERROR_SUCCESS &&
                         session.SetValue("HKEY_CURRENT_USER\\Software\\T", "v", QVariant("x")) ==
                             ERROR_SUCCESS &&
                         session.Save() == ERROR_SUCCESS;
             }
             FxRegistry::SetStorageFolder(QString());
             return saved;
         }},
        {"a whole file of the Qt writer", canonical + "/export.png",
         [](const QString& target) {
             FxSaveFile file(target);
             return file.open(QIODevice::WriteOnly) && file.write("png", 3) == 3 && file.commit();
         }},
    };
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        QDir().mkpath(QFileInfo(writer.target).path());
        for (const QString& lookAlike : LookAlikes(writer.target))
            Plant(lookAlike, 3 * 3600);
        // A write killed before its commit left a companion the program recorded as its own.
        std::string left;
        const int fd = FxCreateCompanion(QFile::encodeName(writer.target).toStdString(), left);
        ASSERT_GE(fd, 0);
        ::close(fd);
        Plant(QFile::decodeName(left.c_str()), 3 * 3600);
        FxResetLeftCompanionsSweep();
        FxRemoveLeftCompanions(); // the sweep every writer of the program's own files starts with
        for (int time = 0; time < 2; ++time)
            EXPECT_TRUE(writer.write(writer.target));
        for (const QString& lookAlike : LookAlikes(writer.target))
            EXPECT_EQ(contents(lookAlike), "the user's") << lookAlike.toStdString();
        EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(left.c_str())));
        db->GetFileData()->Lock(false);
    }
    FxSetOwnFilesRecord(previousRecord);
    FxResetLeftCompanionsSweep();
}
