/*
 * Exercises SaveCrashReportAttachments, the crash callback that writes text files about the open
 * drawings and hands them to a crash manager, against a fake environment and a recording manager.
 * The fixture registers both before each test and withdraws them afterwards. A typical test fills
 * the fake's documents and switches, runs the callback, then compares the recorded steps, the
 * attachments and the files in the test folder. Two tests use a plain CFxCrashEnvironment instead,
 * to check how a drawing's memory is freed and which folders are chosen by default.
 */
#include "CFxAllocImpl.h"
#include "CFxCrashEnvironment.h"
#include "CFxCrashRecovery.h"
#include "CFxGsModel.h"
#include "CFxRecordingCrashManager.h"
#include "FxCrashReportAttachments.h"
#include "FxStartupHooks.h"
#include "OdDbDictionary.h"
#include "OdDbRasterImageDef.h"
#include "../common/FxTempUserFolders.h"
#include "SavingFixture.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <algorithm>

namespace {

// Records the steps of the callback in order.
class FxTraceCrashEnvironment : public CFxCrashEnvironment {
public:
    // The added slash lets a file name be appended directly. Log and temporary folder are this
    // same folder, so every file the callback writes can be found with path().
    explicit FxTraceCrashEnvironment(const QString& folder)
        : m_folder(QDir::toNativeSeparators(folder + "/")) {}
    std::vector<FxCrashDocument> Documents() override { return documents; }
    QString LogFolder() override { return m_folder; }
    QString TempFolder() override { return m_folder; }
    // Only the bare file name is traced, because the folder differs between runs. The base class
    // still does the writing, which is why history.txt really exists after a run.
    void SaveHistory(const QString& fileName) override {
        trace.push_back("history " + QFileInfo(fileName).fileName().toStdString());
        CFxCrashEnvironment::SaveHistory(fileName);
    }
    // Only the drawing set in `formatted` has history lines. For any other, including all of them
    // while `formatted` is null, the false result leaves the report ending after its "History : "
    // heading.
    bool HistoryTexts(CFxDatabase* db, std::vector<QString>& texts) override {
        if (db != formatted)
            return false;
        texts = {"LINE 0,0 10,0", "CIRCLE 5,5 2.5"};
        return true;
    }
    // Gives three distinguishable results: 1033 for LANGUAGE, 0 for DEBUGMODE and -2 for any other
    // name. DEVOPTIONS therefore appears as -2 in variables.txt.
    long long HostVariable(const char* name) override {
        return std::string(name) == "LANGUAGE" ? 1033 : std::string(name) == "DEBUGMODE" ? 0 : -2;
    }
    bool RasterPreview() override { return rasterPreview; }
    void SetRasterPreview(bool on) override {
        rasterPreview = on;
        trace.push_back(on ? "preview on" : "preview off");
    }
    bool IsLowMemory() override { return lowMemory; }
    // Throws after tracing its step, so a test can see what still happens when the clean-up breaks
    // off in the middle.
    void DeleteTextureCache() override {
        trace.push_back("textures");
        throw std::runtime_error("failing already");
    }
    void FreeDrawingMemory(CFxDatabase*) override { trace.push_back("drawing memory"); }
    void ShrinkPools() override { trace.push_back("pools"); }
    void CrashRecoverySave() override { trace.push_back("recovery save"); }
    // Reports that the file never arrived. The traces then expect a second, forced wait with a
    // timeout of 0 after the first of 10000 ms.
    bool WaitForGLInfoFile(int timeoutMs, bool force) override {
        trace.push_back("wait " + std::to_string(timeoutMs) + (force ? " force" : ""));
        return false;
    }

    // Each entry pairs a drawing with its active flag, which the report prints as "Was Active". A
    // null drawing is allowed and must be skipped by the callback.
    std::vector<FxCrashDocument> documents;
    CFxDatabase* formatted = nullptr;
    bool lowMemory = false;
    bool rasterPreview = true;
    std::vector<std::string> trace;

private:
    QString m_folder;
};

class CrashAttachmentsTest : public SavingTest {
protected:
    // The registrations point at members of this fixture, so TearDown clears them before those
    // members are destroyed; otherwise later code could reach dead objects.
    void SetUp() override {
        SavingTest::SetUp();
        CFxCrashEnvironment::Install(&crash);
        SetCrashManager(&manager);
    }
    void TearDown() override {
        SetCrashManager(nullptr);
        CFxCrashEnvironment::Install(nullptr);
        SavingTest::TearDown();
    }
    FxTraceCrashEnvironment crash{dir.path()};
    CFxRecordingCrashManager manager;
};

} // namespace

TEST_F(CrashAttachmentsTest, WritesAndAttachesEveryFileThenOffersRecovery) {
    // Two dots in the name show how it is split: the report is called plan.txt, from the part
    // before the first dot, while the extension is "dwg", from the part after the last.
    name(db.get(), path("plan.v2.dwg"));
    // Saving puts a real file on disk, so that the report has a size other than 0 to show.
    ASSERT_TRUE(db->Save(nullptr, true));
    CFxDatabaseImplPtr other = newDatabase();
    name(other.get(), path("other.dxf"));
    crash.documents = {{db.get(), false}, {nullptr, false}, {other.get(), true}};
    crash.formatted = db.get();

    EXPECT_EQ(SaveCrashReportAttachments(0), 1);

    EXPECT_EQ(crash.trace, (std::vector<std::string>{"history history.txt", "recovery save", "wait 10000",
                                                     "wait 0 force"}));
    // Three documents give two attachments, because the null one is passed over, and variables.txt
    // is the third. The file history.txt is written but not attached. The assertion must stop the
    // test on a wrong count, since the lines below index the list.
    ASSERT_EQ(manager.GetAttachments().size(), 3u);
    EXPECT_EQ(manager.GetAttachments()[0].filePath, path("plan.txt"));
    EXPECT_EQ(manager.GetAttachments()[0].description, "plan's command history");
    EXPECT_EQ(manager.GetAttachments()[1].description, "other's command history");
    EXPECT_EQ(manager.GetAttachments()[2].filePath, path("variables.txt"));
    EXPECT_EQ(manager.GetAttachments()[2].description, "Application's variables");
    EXPECT_TRUE(QFile::exists(path("history.txt")));

    // Rebuilds the expected size from the saved file itself, in units of 1024 * 1024 bytes with
    // six significant digits, so the test does not depend on how large a saved drawing is.
    const double megabytes = QFileInfo(path("plan.v2.dwg")).size() / 1048576.0;
    EXPECT_EQ(contents(path("plan.txt")),
              "File Name : plan\r\nFile Path : " + path("plan.v2.dwg").toStdString() +
                  "\r\nFile Extension : dwg\r\nFile Version: AC1024\r\nFile SavedByVersion: AC1024\r\n"
                  "File Size : " +
                  QString::number(megabytes, 'g', 6).toStdString() +
                  " MB\r\nWas Active : False\r\nHistory : \r\nLINE 0,0 10,0\r\nCIRCLE 5,5 2.5\r\n");
    // A drawing without a units formatter stops after "History : "; a missing file has size 0.
    EXPECT_EQ(contents(path("other.txt")),
              "File Name : other\r\nFile Path : " + path("other.dxf").toStdString() +
                  "\r\nFile Extension : dxf\r\nFile Version: AC1024\r\nFile SavedByVersion: AC1024\r\n"
                  "File Size : 0 MB\r\nWas Active : True\r\nHistory : \r\n");
    EXPECT_EQ(contents(path("variables.txt")),
              "System locale: " + QLocale::system().name().toStdString() +
                  "\r\nLANGUAGE = 1033\r\nDEBUGMODE = 0\r\nDEVOPTIONS = -2\r\n");
}

TEST_F(CrashAttachmentsTest, OutOfMemoryFreesMemoryAndSavesNothing) {
    name(db.get(), path("plan.dwg"));
    crash.documents = {{db.get(), true}, {nullptr, false}};
    crash.lowMemory = true;
    // Undoes the registration from SetUp, leaving the callback with nobody to receive attachments.
    SetCrashManager(nullptr);

    EXPECT_EQ(SaveCrashReportAttachments(0), 1);

    // The clean-up's exception ends the clean-up only; the preview setting comes back.
    EXPECT_EQ(crash.trace, (std::vector<std::string>{"preview off", "textures", "preview on", "pools",
                                                     "history history.txt", "wait 10000", "wait 0 force"}));
    EXPECT_TRUE(crash.rasterPreview);
    EXPECT_TRUE(QFile::exists(path("plan.txt"))) << "files are written without a crash manager";
    EXPECT_TRUE(QFile::exists(path("variables.txt")));
}

TEST_F(CrashAttachmentsTest, UnwritableFolderSkipsTheFiles) {
    FxTraceCrashEnvironment nowhere(QStringLiteral("/nonexistent-folder-for-reports"));
    CFxCrashEnvironment::Install(&nowhere);
    name(db.get(), path("plan.dwg"));
    nowhere.documents = {{db.get(), true}};
    // The result is still 1 although no file could be written, so it says nothing about whether
    // attachments exist.
    EXPECT_EQ(SaveCrashReportAttachments(0), 1);
    EXPECT_TRUE(manager.GetAttachments().empty());
    // `nowhere` dies at the end of this body, before TearDown runs, so the longer-lived
    // environment is put back first. The checks above are EXPECTs, which do not return early and
    // so cannot skip this line.
    CFxCrashEnvironment::Install(&crash);
}

// Out of memory: the allocator's handler asks the armed crash manager for a report, whose callback
// frees memory and offers no recovery save.
TEST_F(CrashAttachmentsTest, AllocatorReportsThroughTheArmedManager) {
    FxCrashSetup setup;
    ASSERT_TRUE(GetFxStartupHooks().installCrashManager(setup));
    // The hook is fetched only after installation, because installing the manager is what sets it;
    // the last check shows that shutting down clears it again.
    void (*request)(DWORD, ULONG_PTR) = CFxAllocImpl::GetHooks().requestCrashReport;
    ASSERT_NE(request, nullptr);
    crash.lowMemory = true;
    request(CFxAllocImpl::kNoMemoryStatus, 0);
    EXPECT_EQ(manager.GetReports(), std::vector<std::uint32_t>{CFxAllocImpl::kNoMemoryStatus});
    EXPECT_EQ(manager.GetCallbackResults(), std::vector<int>{1});
    EXPECT_EQ(std::count(crash.trace.begin(), crash.trace.end(), "recovery save"), 0);
    EXPECT_EQ(std::count(crash.trace.begin(), crash.trace.end(), "pools"), 1);
    GetFxStartupHooks().shutdownCrashManager();
    EXPECT_EQ(CFxAllocImpl::GetHooks().requestCrashReport, nullptr);
}

TEST_F(CrashAttachmentsTest, MemoryCleanUpKeepsTheDrawing) {
    name(db.get(), path("plan.dwg"));
    setMark(db.get(), "kept");
    OdDbDictionaryPtr images = OdDbDictionary::cast(
        OdDbRasterImageDef::createImageDictionary(db.get()).safeOpenObject(OdDb::kForWrite));
    OdDbRasterImageDefPtr definition = OdDbRasterImageDef::createObject();
    definition->load();
    const OdDbObjectId definitionId = images->setAt(OdString("photo"), definition);
    // Both pointers are let go so that the objects are closed before the clean-up, which has to
    // open the image definition itself to unload it.
    definition.release();
    images.release();
    // Without undo records to begin with, the later check that they are gone would prove nothing.
    ASSERT_TRUE(db->hasUndo());

    CFxCrashEnvironment().FreeDrawingMemory(db.get());

    EXPECT_FALSE(db->hasUndo());
    EXPECT_EQ(db->GetGsModel()->GetReleaseCount(), 1);
    EXPECT_FALSE(OdDbRasterImageDef::cast(definitionId.safeOpenObject())->isLoaded());
    EXPECT_EQ(static_cast<OdDbDatabase*>(db.get())->getUSERS1(), OdString("kept"));
}

// While the profile names no log or temporary folder, the attachments go to a folder of the
// user's own, never to the temporary folder every user shares.
TEST_F(CrashAttachmentsTest, WithoutProfileFoldersTheFilesGoToAPrivateFolder) {
    FxTempUserFolders home;
    CFxCrashEnvironment plain;
    for (const QString& folder : {plain.LogFolder(), plain.TempFolder()}) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_TRUE(folder.startsWith(home.Path() + "/"))
            << "not the shared " << QDir::tempPath().toStdString();
        EXPECT_TRUE(QFileInfo(folder).isDir());
        // The mask 0x7077 keeps the owner, group and other bits but drops Qt's separate "user"
        // bits (0x0700), which describe the current user's access. What remains must be exactly
        // read, write and execute for the owner.
        EXPECT_EQ(QFileInfo(folder).permissions() & QFileDevice::Permissions(0x7077),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

// A link planted under an attachment's name is not written through: the file it points at stays
// as it was. The attachments that are written are for their owner only.
TEST_F(CrashAttachmentsTest, APlantedLinkIsLeftUntouchedAndAttachmentsArePrivate) {
    const QString victim = path("victim.txt");
    writeText(victim, "someone else's file");
    ASSERT_TRUE(QFile::link(victim, path("plan.txt")));
    name(db.get(), path("plan.dwg"));
    CFxDatabaseImplPtr other = newDatabase();
    name(other.get(), path("other.dwg"));
    // The second drawing has no obstacle in its way, so other.txt shows that a skipped attachment
    // does not stop those after it.
    crash.documents = {{db.get(), true}, {other.get(), false}};

    SaveCrashReportAttachments(0);

    EXPECT_EQ(contents(victim), "someone else's file");
    EXPECT_TRUE(QFileInfo(path("plan.txt")).isSymLink());
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    for (const char* written : {"other.txt", "variables.txt", "history.txt"}) {
        ASSERT_TRUE(QFileInfo::exists(path(written))) << written;
        EXPECT_EQ(QFileInfo(path(written)).permissions() & others, 0) << written;
    }
}
