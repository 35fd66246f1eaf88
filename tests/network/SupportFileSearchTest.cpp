// The support-file search: hints and extensions, folder modes, reports of
// missing files, the caches and remote files.
#include "CFxFolderNameIndex.h"
#include "CFxNetworkAccessManagerImpl.h"
#include "CFxSupportFileSearch.h"
#include "CFxUtils.h"
#include "FxTestHttpServer.h"
#include "HTTPServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the support-file search against a small folder tree in a temporary directory, with the
// drawing SDK, the printing and the downloads replaced by callbacks. Path and Touch build the
// tree, SetUp wires the callbacks to fixture members, and tests fill those members and then read
// back the counters and lists. Because the callbacks look at the members when called, a test can
// change folders, answers or drawing records after SetUp. The current folder and the application
// folder belong to the whole process, so SetUp changes them and TearDown puts them back. Separate
// tests cover the key functions and the folder name index.
class SupportFileSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousCurrent = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(Path("work")));
        SetApplicationDirPath(CFxString(Path("program")));
        // One entry may hold several folders joined by ";". The support files of the tests lie in
        // the second of them, so they are found only if the entry is split. The empty entry must
        // do no harm.
        folders.supportPaths = {CFxString(Path("missing-folder") + ";" + Path("support")), CFxString()};
        folders.fontsPaths = {CFxString(Path("fonts"))};
        folders.menusPaths = {CFxString(Path("menus"))};
        folders.xrefPath = CFxString(Path("xref"));
        env = CFxSupportFileSearch::DefaultEnvironment();
        env.supportFolders = [this] { return folders; };
        // Counts each call, which lets tests tell a cached answer from a new search. The count()
        // check keeps a lookup from adding an empty answer to the map.
        env.sdkFindFile = [this](const CFxString& name, OdDbDatabase*, int) {
            ++sdkCalls;
            return sdkAnswers.count(name) ? sdkAnswers[name] : CFxString();
        };
        env.activeDrawingPrefix = [this] { return prefix; };
        env.print = [this](const CFxString& text) { printed.append(text.toQString()); };
        // Writes the URL itself as the file's content, so no network is needed. A URL containing
        // "broken" is recorded and then fails without creating a file.
        env.download = [this](const CFxString& url, const CFxString& local) -> HRESULT {
            downloads.append(url.toQString());
            if (url.toQString().contains("broken"))
                return E_FAIL;
            QFile file(local.toQString());
            return file.open(QIODevice::WriteOnly) && file.write(url.toQString().toUtf8()) > 0 ? 0 : E_FAIL;
        };
        // Hands out a pointer into the map. That is sound because std::map does not move its
        // elements when others are added; a drawing without a record gives null.
        env.drawingRecord = [this](OdDbDatabase* database) -> CFxSupportFileSearch::DrawingRecord* {
            return records.count(database) ? &records[database] : nullptr;
        };
        env.attachingDatabase = [this] { return attaching; };
    }
    // Runs before the members are destroyed, so the process has left the temporary tree by the
    // time root removes it.
    void TearDown() override {
        QDir::setCurrent(previousCurrent);
        SetApplicationDirPath(CFxString());
    }

    // A path under the test folder; its folders exist.
    QString Path(const QString& relative) {
        const QString path = root.filePath(relative);
        // A dot marks the path as a file, and only its parent is created: "fonts/romans.shx" makes
        // fonts, while "fonts" is made itself. A folder name with a dot in it would therefore not
        // be created.
        QDir().mkpath(relative.contains('.') ? QFileInfo(path).path() : path);
        return path;
    }
    // Creates an empty file, or empties an existing one, and returns its path with native
    // separators, the form in which the search results are compared.
    QString Touch(const QString& relative) {
        const QString path = Path(relative);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        return QDir::toNativeSeparators(path);
    }

    QTemporaryDir root;
    QString previousCurrent;
    CFxSupportFolders folders;
    CFxSupportFileSearch::Environment env;
    std::map<CFxString, CFxString> sdkAnswers;
    int sdkCalls = 0;
    CFxString prefix;
    QStringList printed;
    QStringList downloads;
    std::map<OdDbDatabase*, CFxSupportFileSearch::DrawingRecord> records;
    OdDbDatabase* attaching = nullptr;
};

TEST_F(SupportFileSearchTest, HintsChooseExtensionFoldersAndReports) {
    const QString romans = Touch("fonts/romans.shx");
    const QString arial = Touch("fonts/arial.ttf");
    const QString hatch = Touch("support/hatch.pat");
    const QString ltype = Touch("support/sub/dashes.lin");
    const QString fontMap = Touch("fonts/map.fmp");
    const QString ref = Touch("xref/ref.dwg");
    const QString local = Touch("drawing/local.dwg");
    const QString inProgram = Touch("program/tool.cfg");
    const QString inWork = Touch("work/notes.txt");
    const QString folderFont = Touch("fonts/dirfont.shx");
    // Folders with file-like names: found in general mode, passed over in the font mode.
    QDir().mkpath(root.filePath("support/dirfont.shx"));
    QDir().mkpath(root.filePath("support/menu.mnu"));
    const QString menu = Touch("menus/real.mnu");
    Touch("support/far.shx");
    prefix = CFxString(Path("drawing"));
    // Only the address of this variable matters: it serves as a distinct, non-null drawing handle,
    // and the fixture's callbacks do not look behind it. No record is registered for it, so
    // drawingRecord returns null.
    int database = 0;
    auto* drawing = reinterpret_cast<OdDbDatabase*>(&database);

    struct Case {
        const char* name;
        int hint;
        OdDbDatabase* database;
        QString expected;
        QString printedName; // empty: nothing printed
    };
    // The hint picks the extension, the folders and whether a miss is printed. "romans" with hint
    // 1 finds romans.shx in the fonts folder, and "arial" with hint 3 finds arial.ttf. A missing
    // font is silent for hints 1 and 3, but a missing shape with hint 2 is printed under the name
    // as requested, without the added extension. An absolute path into a folder that does not
    // exist is a miss, even though support/far.shx has the same file name.
    const Case cases[] = {
        {"romans", 1, nullptr, romans, ""},
        {"ROMANS.SHX", 2, nullptr, romans, ""},
        {"arial", 3, nullptr, arial, ""},
        {"nofont", 1, nullptr, "", ""},
        {"nofont", 3, nullptr, "", ""},
        {"noshape", 2, nullptr, "", "noshape"},
        {"hatch", 6, nullptr, hatch, ""},
        {"acad.pat", 6, nullptr, "", ""},
        {"ACADISO.PAT", 6, nullptr, "", ""},
        {"acadiso", 6, nullptr, "", "acadiso"}, // the quiet names are compared as requested
        {"nopattern", 6, nullptr, "", "nopattern"},
        {"map", 8, nullptr, fontMap, ""},
        {"sub/dashes.lin", 0, nullptr, ltype, ""},
        {"ref.dwg", 5, drawing, ref, ""},
        {"noref.dwg", 5, drawing, "", "noref.dwg"},
        {"local.dwg", 4, nullptr, local, ""},
        {"tool.cfg", 0, nullptr, inProgram, ""},
        {"notes.txt", 0, nullptr, inWork, ""},
        {"dirfont", 1, nullptr, folderFont, ""},
        {"menu.mnu", 0, nullptr, QDir::toNativeSeparators(root.filePath("support/menu.mnu")), ""},
        {"/no/such/folder/far.shx", 2, nullptr, "", "/no/such/folder/far.shx"},
        {"txt.shx", 2, nullptr, "", ""},
        {"startup.rx", 0, nullptr, "", ""},
        {"acad.rx", 99, nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " hint " + std::to_string(c.hint));
        printed.clear();
        // A new search for each case starts with empty caches, so no earlier hit or report can
        // affect the result.
        CFxSupportFileSearch search(env);
        EXPECT_EQ(search.FindFile(CFxString(c.name), true, c.database, c.hint).toQString(), c.expected);
        if (QString(c.printedName).isEmpty())
            EXPECT_TRUE(printed.isEmpty()) << printed.join("|").toStdString();
        else
            EXPECT_EQ(printed, QStringList(QString("\nFile not found - %1\n").arg(c.printedName)));
    }

    // Menus folders serve only the menu mode; fonts folders only the font mode.
    CFxSupportFileSearch search(env);
    CFxString found;
    // SearchSupportFile returns 0 for a hit and -1 for a miss. It takes the mode directly, so the
    // same name can be tried against different sets of folders.
    EXPECT_EQ(search.SearchSupportFile(CFxString("real.mnu"), CFxSupportFileSearch::MenuFolders, found), 0);
    EXPECT_EQ(found.toQString(), menu);
    EXPECT_EQ(search.SearchSupportFile(CFxString("real.mnu"), CFxSupportFileSearch::FontFolders, found), -1);
    EXPECT_EQ(search.SearchSupportFile(CFxString("real.mnu"), 3, found), -1);
}

TEST_F(SupportFileSearchTest, MissingFileIsReportedOncePerNameWhileTheCacheIsOn) {
    CFxSupportFileSearch search(env);
    // The three spellings differ only in case and a leading "./", so they share one key and give
    // one report.
    search.FindFile(CFxString("lost.pat"), true, nullptr, 6);
    search.FindFile(CFxString("LOST.PAT"), true, nullptr, 6);
    search.FindFile(CFxString("./lost.pat"), true, nullptr, 6);
    EXPECT_EQ(printed.size(), 1);
    // A false second argument keeps the miss from being printed.
    search.FindFile(CFxString("quiet.pat"), false, nullptr, 6);
    EXPECT_EQ(printed.size(), 1);

    // With the cache off, nothing remembers earlier reports: the next two calls each print, which
    // makes 1 + 2 = 3, and the last stays quiet because of its argument.
    search.EnableFindFileCache(false);
    EXPECT_FALSE(search.IsFindFileCacheEnabled());
    search.FindFile(CFxString("lost.pat"), true, nullptr, 6);
    search.FindFile(CFxString("lost.pat"), true, nullptr, 6);
    search.FindFile(CFxString("lost.pat"), false, nullptr, 6);
    EXPECT_EQ(printed.size(), 3);
}

TEST_F(SupportFileSearchTest, CacheAnswersUntilTheFileDisappears) {
    const QString font = Touch("fonts/cached.shx");
    sdkAnswers[CFxString("bysdk.shx")] = CFxString(Touch("elsewhere/bysdk.shx"));
    CFxSupportFileSearch search(env);
    EXPECT_EQ(search.FindFile(CFxString("cached"), true, nullptr, 1).toQString(), font);
    EXPECT_EQ(search.FindFile(CFxString("bysdk.shx"), true, nullptr, 2).toQString(),
              QDir::toNativeSeparators(Path("elsewhere/bysdk.shx")));
    // One call for each name: the SDK was asked about "cached" as well, although that file comes
    // from the fonts folder. The repeats below leave the count at 2, so they were answered from
    // the cache, whatever the case of the name.
    EXPECT_EQ(sdkCalls, 2);
    EXPECT_EQ(search.FindFile(CFxString("cached"), true, nullptr, 1).toQString(), font);
    EXPECT_EQ(search.FindFile(CFxString("BYSDK.SHX"), true, nullptr, 2).toQString(),
              QDir::toNativeSeparators(Path("elsewhere/bysdk.shx")));
    EXPECT_EQ(sdkCalls, 2);

    // A cached path is checked against the disk before it is returned. With the file gone the
    // search runs again, which shows as a third SDK call, and finds nothing.
    QFile::remove(font);
    EXPECT_TRUE(search.FindFile(CFxString("cached"), true, nullptr, 1).isEmpty());
    EXPECT_EQ(sdkCalls, 3);

    // The SDK still has its answer for this name, but with the cache off it must be asked again
    // although the name was found before.
    search.EnableFindFileCache(false);
    search.FindFile(CFxString("bysdk.shx"), true, nullptr, 2);
    EXPECT_EQ(sdkCalls, 4);
}

TEST_F(SupportFileSearchTest, DrawingRecordsRememberReferencedFilesPerDrawing) {
    int first = 0, second = 0;
    auto* drawing = reinterpret_cast<OdDbDatabase*>(&first);
    attaching = reinterpret_cast<OdDbDatabase*>(&second);
    // Naming the key is enough to create an empty record. Without one, drawingRecord would return
    // null and there would be nowhere to store the path.
    records[drawing];
    records[attaching];
    const QString image = Touch("images/photo.png");
    sdkAnswers[CFxString("photo.png")] = CFxString(image);
    CFxSupportFileSearch search(env);
    // A hit is stored for the drawing that was passed and also for the one being attached, under
    // the file name alone in upper case.
    EXPECT_EQ(search.FindFile(CFxString("photo.png"), true, drawing, 4).toQString(), image);
    EXPECT_EQ(records[drawing][CFxString("PHOTO.PNG")].toQString(), image);
    EXPECT_EQ(records[attaching][CFxString("PHOTO.PNG")].toQString(), image);
    // The folder part differs, yet the record answers because its key is only the file name. The
    // SDK count stays at 1.
    EXPECT_EQ(search.FindFile(CFxString("other/PHOTO.png"), true, drawing, 4).toQString(), image);
    EXPECT_EQ(sdkCalls, 1);

    // A stored path whose file is gone gives nothing.
    QFile::remove(image);
    EXPECT_TRUE(search.FindInDrawingFileData(drawing, CFxString("photo.png")).isEmpty());
}

TEST_F(SupportFileSearchTest, RemoteFilesAreFetchedOnceIntoAPrivateFolder) {
    // Kept outside the block so that the paths can still be checked after the search is destroyed.
    std::map<CFxString, CFxString> copies;
    {
        CFxSupportFileSearch search(env);
        const CFxString first = search.FindFile(CFxString("http://127.0.0.1:1/a/font.shx"), true, nullptr, 0);
        const CFxString again = search.FindFile(CFxString("http://127.0.0.1:1/a/font.shx"), true, nullptr, 0);
        // The scheme is accepted in upper case. Both URLs end in font.shx, so each copy needs a
        // place of its own or the second would overwrite the first.
        const CFxString other = search.FindFile(CFxString("HTTP://127.0.0.1:1/b/font.shx"), true, nullptr, 4);
        EXPECT_FALSE(first.isEmpty());
        EXPECT_EQ(first, again);
        EXPECT_NE(first, other);
        EXPECT_EQ(QFileInfo(first.toQString()).fileName(), "font.shx");
        // The copy keeps its file name but does not lie directly in the shared temporary folder.
        EXPECT_FALSE(first.toQString().startsWith(QDir::toNativeSeparators(QDir::tempPath()) + "/font.shx"));
        // Three requests for two different URLs: the repeated one reused the first copy.
        EXPECT_EQ(downloads.size(), 2);

        // Downloaded only for hints 0 and 4; a URL after other text, or a failed one, is a miss.
        EXPECT_TRUE(search.FindFile(CFxString("http://127.0.0.1:1/c.shx"), true, nullptr, 2).isEmpty());
        EXPECT_TRUE(search.FindFile(CFxString("xhttp://127.0.0.1:1/d.shx"), true, nullptr, 0).isEmpty());
        EXPECT_TRUE(search.FindFile(CFxString("http://127.0.0.1:1/broken.shx"), true, nullptr, 0).isEmpty());
        // Only the "broken" URL got as far as the download callback, making 2 + 1 = 3. The other
        // two were turned away before it, but all three misses were printed.
        EXPECT_EQ(downloads.size(), 3);
        EXPECT_EQ(printed.size(), 3);
        copies = search.GetDownloadedFiles();
        // The failed download leaves no entry among the copies.
        EXPECT_EQ(copies.size(), 2u);
    }
    // Destroying the search must delete the copies it fetched.
    for (const auto& copy : copies)
        EXPECT_FALSE(QFile::exists(copy.second.toQString()));
}

TEST_F(SupportFileSearchTest, RemoteFileComesThroughTheDownloadService) {
    FxTestHttpServer server;
    FxTestHttpServer::Response response;
    response.body = "pattern data";
    // The route has to exist before the search asks for the URL.
    server.Route("/lib/remote.pat", response);
    CFxNetworkAccessManagerImpl manager(CFxNetworkAccessManagerImpl::DefaultEnvironment());
    // Replaces the fixture's fake download with the real service, and does so before the search is
    // built from env. The manager is captured by reference and declared before the search, so it
    // outlives it.
    env.download = [&manager](const CFxString& url, const CFxString& local) {
        HTTPServices services(&manager);
        return services.DownloadFile(url, local);
    };
    CFxSupportFileSearch search(env);
    const CFxString url(server.Url("/lib/remote.pat").toString());
    const CFxString path = search.FindFile(url, true, nullptr, 0);
    QFile file(path.toQString());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "pattern data");
    // The second lookup returns the same local path and the server has seen one request, so the
    // copy was reused.
    EXPECT_EQ(search.FindFile(url, true, nullptr, 0), path);
    EXPECT_EQ(server.CountFor("/lib/remote.pat"), 1);
}

TEST_F(SupportFileSearchTest, AccessProbeCreatesOnlyItsOwnFileAndRemovesIt) {
    const QString existing = Touch("probe/existing.txt");
    const QString fresh = Path("probe/fresh.txt");
    const QString target = Path("probe/target.txt");
    const QString link = Path("probe/link.txt");
    // QFile::link takes the target first and then the name of the link.
    ASSERT_TRUE(QFile::link(target, link)); // dangling: the target does not exist

    // ProbeFileAccess returns 0 when the file can be accessed. A file that was there before must
    // survive the probe.
    EXPECT_EQ(CFxSupportFileSearch::ProbeFileAccess(CFxString(existing)), 0);
    EXPECT_TRUE(QFile::exists(existing));
    // A name that does not exist yet is probed by creating it, so the file has to be removed again
    // afterwards.
    EXPECT_EQ(CFxSupportFileSearch::ProbeFileAccess(CFxString(fresh)), 0);
    EXPECT_FALSE(QFile::exists(fresh));
    // The folders on the way are not created for the probe: a missing parent gives 5.
    EXPECT_EQ(CFxSupportFileSearch::ProbeFileAccess(CFxString(Path("probe") + "/no/such/dir/x")), 5);
    // The probe never writes through a link it did not create.
    EXPECT_EQ(CFxSupportFileSearch::ProbeFileAccess(CFxString(link)), 5);
    // Opening the dangling link for writing in the ordinary way would create its target. The
    // target must stay absent and the link must stay in place.
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    CFxSupportFileSearch search(env);
    // CheckFileAccess turns the same outcomes into a bool: true where the probe gives 0, false
    // where it gives 5.
    EXPECT_TRUE(search.CheckFileAccess(CFxString(fresh)));
    EXPECT_FALSE(search.CheckFileAccess(CFxString(Path("probe") + "/no/such/dir/x")));
}

TEST(SupportFileKeysTest, KeysAndQuietNames) {
    // "." and ".." are resolved before the name is put in upper case: "a/./b/../Font.shx" becomes
    // "a/Font.shx" and then "A/FONT.SHX". FileNameKey keeps only the last part.
    EXPECT_EQ(CFxSupportFileSearch::NormalizeFileKey(CFxString("a/./b/../Font.shx")).toQString(),
              QDir::toNativeSeparators("A/FONT.SHX"));
    EXPECT_EQ(CFxSupportFileSearch::FileNameKey(CFxString("/x/y/../Ref.dwg")).toQString(), "REF.DWG");
    // The quiet names are compared by file name, without folder or case. The whole name must
    // match, so acad2.pat is still reported.
    EXPECT_FALSE(CFxSupportFileSearch::IsReportableMissingFile(CFxString("/opt/Acad.Pat")));
    EXPECT_TRUE(CFxSupportFileSearch::IsReportableMissingFile(CFxString("acad2.pat")));
}

} // namespace

// Names are matched without regard to case through an index of each folder's entries, listed
// once and again only when the folder changes.
TEST(FolderNameIndexTest, FindsNamesOfAnyCaseAndListsAFolderOnlyWhenItChanged) {
    QTemporaryDir root;
    const QString folder = root.path();
    // The temporary QFile creates the file and closes it at the end of the statement. The two
    // spellings of twin.pat need a file system that tells case apart; elsewhere they would be one
    // file.
    QFile(folder + "/Romans.SHX").open(QIODevice::WriteOnly);
    QFile(folder + "/twin.pat").open(QIODevice::WriteOnly);
    QFile(folder + "/TWIN.pat").open(QIODevice::WriteOnly);
    CFxFolderNameIndex index;

    const struct {
        const char* name;
        QString expected;
    } cases[] = {
        {"Romans.SHX", folder + "/Romans.SHX"},
        {"ROMANS.shx", folder + "/Romans.SHX"},
        {"Twin.PAT", QString()}, // two files match: only an exact name would do
        {"absent.shx", QString()},
        {"ABSENT.SHX", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(index.ExistingPath(folder + "/" + c.name), c.expected) << c.name;
    // Five lookups, hits and misses alike, share one listing of the folder.
    EXPECT_EQ(index.GetListingCount(), 1);
    // A folder that does not exist gives an empty path and adds no listing, since the count below
    // rises only from 1 to 2.
    EXPECT_EQ(index.ExistingPath(root.filePath("no-folder/x.shx")), QString());

    QFile(folder + "/Absent.shx").open(QIODevice::WriteOnly);
    // This name was a miss above. The new file changed the folder, so the index lists it again
    // instead of repeating the old answer.
    EXPECT_EQ(index.ExistingPath(folder + "/ABSENT.SHX"), folder + "/Absent.shx") << "a new file is seen";
    EXPECT_EQ(index.GetListingCount(), 2);
    QFile::remove(folder + "/Romans.SHX");
    // Asked in a third spelling, so the answer has to come from the index and not from an exact
    // match on disk.
    EXPECT_EQ(index.ExistingPath(folder + "/romans.shx"), QString()) << "a removed file is gone";
}
