// Every kind of file the program names itself (the rows of FX_NAMED_FILE_KINDS) made by the work
// that makes it, in a shared folder where another user planted a dangling link under the kind's
// first name: the work goes through the one maker with that row, passes the link over, and makes
// nothing where it points. A row added later fails here until its work is in the table.
#include "FxServicesFixture.h"

#include "CFxCrashRecovery.h"
#include "CFxDatabase.h"
#include "CFxIncrementalTimerManager.h"
#include "CFxMainTracker.h"
#include "CFxOleObject.h"
#include "CKVTWrapper.h"
#include "FxNamedFile.h"
#include "FxOwnFilesQt.h"
#include "FxStorage.h"
#include "FxWholeFile.h"
#include "UndoSwapFile.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <sys/stat.h>

namespace {

// What a kind's work needs: the names to plant links under (the first names it tries, where they
// can be known), and the work itself, in the shared folder.
struct KindWork {
    // An empty list means the name cannot be known beforehand. No link is planted for such a kind,
    // so only the observer and the check of the other folder say anything about it.
    std::function<QStringList(const QString& folder)> firstNames;
    std::function<void(const QString& folder)> run;
};

// Adds to the services fixture a table of works, keyed by the row's name, and puts back the
// process-wide state those works change: TMPDIR, the observer and the timers' folder.
class NamedFileKindsTest : public FxServicesTest {
protected:
    // The base class makes the application that Initialize needs, so it goes first.
    void SetUp() override {
        FxServicesTest::SetUp();
        Initialize();
        m_previousTemp = qgetenv("TMPDIR");
    }
    void TearDown() override {
        qputenv("TMPDIR", m_previousTemp);
        // The observer refers to locals of the test body, so it is cleared here too in case the
        // body ended before its own reset. The base class comes last because it destroys the
        // application.
        FxSetNamedFileObserver(nullptr);
        CFxIncrementalTimerManager::setFolder(CFxString());
        FxServicesTest::TearDown();
    }

    // The works are only stored here and run later, so they capture the process number and the
    // name helper by value. Those that need the services capture the fixture, which outlives them.
    std::map<std::string, KindWork> Works() {
        const QString pid = QString::number(QCoreApplication::applicationPid());
        // Fills %1 with count successive numbers beginning at from: from 10 with count 90 gives 10
        // to 99.
        const auto numbered = [](const QString& pattern, int from, int count) {
            QStringList names;
            for (int n = from; n < from + count; ++n)
                names << pattern.arg(n);
            return names;
        };
        std::map<std::string, KindWork> works;
        works["kCompanion"] = {[](const QString&) { return QStringList(); },
                               [](const QString& folder) {
                                   FxWholeFile file(FxLocalName(folder + "/plan.txt"));
                                   EXPECT_TRUE(file.Open() && file.Write("x", 1) && file.Commit());
                               }};
        works["kTimers"] = {[](const QString& folder) { return QStringList{folder + "/allTimers.txt"}; },
                            [](const QString& folder) {
                                // The folder is a static setting, which TearDown clears again for
                                // later tests.
                                CFxIncrementalTimerManager::setFolder(CFxString(folder));
                                CFxIncrementalTimerManager::getTimer(CFxString("open"));
                                EXPECT_TRUE(CFxIncrementalTimerManager::saveAllInFolder(nullptr, nullptr));
                            }};
        works["kRecoveryCopy"] = {[](const QString& folder) {
                                      return QStringList{folder + "/plan_recover_" +
                                                         QDate::currentDate().toString(Qt::ISODate) + ".dwg"};
                                  },
                                  [](const QString& folder) {
                                      const QString name = CFxCrashRecovery::RecoveryFileName(
                                          folder + "/plan.dwg", QDate::currentDate(), {});
                                      // The work returns a name that must be free, so the file
                                      // itself cannot be looked for afterwards. The observer is
                                      // what shows that the maker was used.
                                      EXPECT_TRUE(FxNameIsFree(FxLocalName(name))) << name.toStdString();
                                  }};
        works["kExtensionTempName"] = {
            [numbered](const QString& folder) {
                // Two patterns keep the number three digits wide: 1 to 9 give $VL~~001 to
                // $VL~~009, and 10 to 99 give $VL~~010 to $VL~~099.
                return numbered(folder + "/$VL~~00%1", 1, 9) + numbered(folder + "/$VL~~0%1", 10, 90);
            },
            [](const QString& folder) {
                // The call below is given no folder, so the shared one is passed through the
                // environment. TearDown restores the old value.
                qputenv("TMPDIR", QFile::encodeName(folder));
                CKVTWrapper api;
                std::u16string buffer(1024, u'#');
                EXPECT_EQ(api.TempFileNameW(nullptr, nullptr, nullptr, buffer.data(), 1024), 5100);
            }};
        works["kCompoundTemporary"] = {[numbered, pid](const QString& folder) {
                                           // The names carry the process number and a counter.
                                           // Links are planted for 0 to 299, not just for 0, so
                                           // the work is still tested if the counter has already
                                           // moved on.
                                           return numbered(folder + "/~fxdf" + pid + "_%1.tmp", 0, 300);
                                       },
                                       [](const QString& folder) {
                                           qputenv("TMPDIR", QFile::encodeName(folder));
                                           IStorage* storage = nullptr;
                                           // A null name asks for a temporary file with a name of
                                           // the storage's own choosing. Because of
                                           // STGM_DELETEONRELEASE the file goes away with the last
                                           // Release, so the pointer must be released.
                                           EXPECT_EQ(StgCreateDocfile(nullptr,
                                                                      STGM_DELETEONRELEASE | STGM_CREATE |
                                                                          STGM_SHARE_EXCLUSIVE |
                                                                          STGM_READWRITE,
                                                                      0, &storage),
                                                     S_OK);
                                           if (storage)
                                               storage->Release();
                                       }};
        works["kEmbeddedDrawing"] = {
            [numbered, pid](const QString& folder) {
                return numbered(folder + "/Drawing%1_" + pid + ".dwg", 1, 60);
            },
            [this](const QString& folder) {
                // This kind takes its folder from the current profile's auto-save path, not from
                // TMPDIR.
                services().GetProfileManager()->GetCurrentProfile()->GetSystemFiles()->SetAutoSavePath(
                    CFxString(folder + "/"));
                CComObject<CFxOleObject>* object = nullptr;
                ASSERT_EQ(CComObject<CFxOleObject>::CreateInstance(&object), S_OK);
                // CreateInstance hands the object over with a reference count of zero. This
                // reference keeps it alive during the call, and the Release below destroys it.
                object->AddRef();
                const QString name = object->MakeTempFileName().toQString();
                EXPECT_TRUE(FxNameIsFree(FxLocalName(name))) << name.toStdString();
                object->Release();
            }};
        works["kDragDrawing"] = {[](const QString&) { return QStringList(); },
                                 [](const QString& folder) {
                                     // The observer has noted the name by the time the drawings
                                     // are removed, so cleaning up does not hide it from the
                                     // checks.
                                     EXPECT_FALSE(CFxMainTracker::MakeTemporaryDrawingName(folder).isEmpty());
                                     CFxMainTracker::RemoveTemporaryDrawings();
                                 }};
        works["kUndoSwap"] = {
            [](const QString&) { return QStringList(); },
            [this](const QString& folder) {
                services().GetProfileManager()->GetCurrentProfile()->GetSystemFiles()->SetTempPath(
                    CFxString(folder + "/"));
                // Checked before anything is written, so that a wrong folder stops the work. The
                // ASSERT leaves only this lambda; the test body goes on to its own checks.
                ASSERT_TRUE(UndoSwapFile::Folder().startsWith(folder));
                UndoSwapFile swap;
                const UndoSwapFile::Block block(10, 7);
                EXPECT_TRUE(swap.Append({&block}));
            }};
        works["kTempPlaceholder"] = {[](const QString&) { return QStringList(); },
                                     [this](const QString& folder) {
                                         services().SetTempFolder(CFxString(folder));
                                         EXPECT_TRUE(services().GetTempPlaceholder()->isOpen());
                                     }};
        return works;
    }

    QByteArray m_previousTemp;
};

// Runs each row's work against planted links and checks three things: the maker reported a name of
// that kind, no reported name was a planted one, and the links and their target folder are
// unchanged.
TEST_F(NamedFileKindsTest, EveryKindPassesOverALinkAnotherUserPlantedUnderItsName) {
    std::map<std::string, KindWork> works = Works();
    for (const FxNamedFileKindRow& row : FxNamedFileKinds()) {
        // Adds the row's name to each failure below, including those raised inside the work.
        SCOPED_TRACE(row.name);
        const auto work = works.find(row.name);
        ASSERT_NE(work, works.end()) << "no work makes " << row.what << " (" << row.names << ") in this test";
        // Both folders are new for each row, so one kind's leftovers cannot affect the next. The
        // shared one gets mode 01777, like a system temporary folder: anyone may write, and the
        // sticky bit limits who may remove entries.
        QTemporaryDir shared;
        QTemporaryDir elsewhere;
        ::chmod(QFile::encodeName(shared.path()).constData(), 01777);
        const QStringList planted = work->second.firstNames(shared.path());
        int index = 0;
        // Each link points to a numbered name in the other folder where no file exists. A work
        // that opened its file through the link would create that file, and the last check would
        // find it.
        for (const QString& name : planted)
            ASSERT_TRUE(QFile::link(elsewhere.filePath(QString::number(index++)), name))
                << name.toStdString();

        std::vector<std::string> made;
        FxSetNamedFileObserver([&](FxNamedFileKind kind, const std::string& name) {
            // A work may make files of other kinds on its way, and those must not count for this
            // row.
            if (kind == row.kind)
                made.push_back(name);
        });
        work->second.run(shared.path());
        // Cleared before the checks, since the observer refers to this pass's row and list, which
        // are gone in the next pass.
        FxSetNamedFileObserver(nullptr);

        EXPECT_FALSE(made.empty()) << "the work did not go through the one maker";
        for (const std::string& name : made)
            EXPECT_FALSE(planted.contains(QFile::decodeName(name.c_str()))) << name;
        // The links must still be links: deleting one or replacing it with a real file is a
        // failure too, even if nothing was written through it.
        for (const QString& name : planted)
            EXPECT_TRUE(QFileInfo(name).isSymLink()) << name.toStdString();
        EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
}

} // namespace
