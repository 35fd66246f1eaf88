/*
 * Exercises CFxRememberedFolders, which keeps the last folder of each kind in a host string
 * variable and answers from the profile while that variable is empty. The tests write through
 * SetFolder or straight into the host variables and read back through the getters, so both ends of
 * the path are checked. The fixture joins a running host, a fake profile and the object under
 * test; the last test leaves the host out to show what still answers.
 */
#include "CFxFileData.h"
#include "CFxRememberedFolders.h"

#include "CRaDuvuzarer.h"
#include "FxRunningHost.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each list holds two entries so that a test can tell that the first one is taken. Tests change
// the fields after SetProfileFolders and expect the next lookup to see the change.
class FakeProfile : public CFxProfileFolders {
public:
    std::vector<CFxString> GetDrawingsPaths() override { return drawings; }
    std::vector<CFxString> GetSupportPaths() override { return support; }
    CFxString GetXrefPath() override { return xref; }
    bool GetUseDefaultFileLocationSetting() override { return useDefault; }

    std::vector<CFxString> drawings{"/drawings/", "/more drawings/"};
    std::vector<CFxString> support{"/support/", "/more support/"};
    CFxString xref = "/xref/";
    bool useDefault = false;
};

struct Folders : ::testing::Test {
    void SetUp() override { folders.SetProfileFolders(&profile); }
    QString Variable(const char* name) {
        return CFxString(folders.GetHostVariables().GetString(name)).toQString();
    }

    // Without this host the folders keep nothing, as the last test shows. It is declared first, so
    // it is built before the folders object and outlives it.
    FxRunningHost running;
    FakeProfile profile;
    CFxRememberedFolders folders;
};

struct KindRow {
    CFxRememberedFolders::Kind kind;
    const char* variable;
    const char* fallback;
};

// Open and insert fall back to the first drawings path, attach to the xref path, and shape, script
// and lisp to the first support path.
const KindRow kKinds[] = {
    {CFxRememberedFolders::kOpen, "LASTOPENFOLDER", "/drawings/"},
    {CFxRememberedFolders::kAttach, "LASTATTACHFOLDER", "/xref/"},
    {CFxRememberedFolders::kInsert, "LASTINSERTFOLDER", "/drawings/"},
    {CFxRememberedFolders::kShape, "LASTSHAPEFOLDER", "/support/"},
    {CFxRememberedFolders::kScript, "LASTSCRIPTFOLDER", "/support/"},
    {CFxRememberedFolders::kLisp, "LASTLISPFOLDER", "/support/"},
};

} // namespace

TEST_F(Folders, EachSetterStoresTheFileFolderWithOneTrailingSeparator) {
    // A relative path is resolved against the current directory, so rel/c.dwg is stored as that
    // directory plus /rel/. A file in the root gives a single separator, and an empty path stores
    // an empty folder.
    const QString cwd = QDir::currentPath();
    const struct {
        const char* path;
        QString folder;
    } paths[] = {
        {"/work/a.dwg", "/work/"},
        {"/work/sub dir/b.dxf", "/work/sub dir/"},
        {"/a.dwg", "/"},
        {"rel/c.dwg", cwd + "/rel/"},
        {"", ""},
    };
    for (const KindRow& kind : kKinds) {
        for (const auto& row : paths) {
            SCOPED_TRACE(std::string(kind.variable) + " " + row.path);
            folders.SetFolder(kind.kind, row.path);
            EXPECT_EQ(Variable(kind.variable), row.folder);
        }
    }
}

TEST_F(Folders, OnlyTheOpenFolderBecomesTheLastUsedFolder) {
    // An insert before any open leaves the last used folder empty, and the lisp folder set further
    // down must not displace /work/.
    folders.SetFolder(CFxRememberedFolders::kInsert, "/insert/x.dwg");
    EXPECT_TRUE(folders.GetLastUsedFolder().isEmpty());
    folders.SetFolder(CFxRememberedFolders::kOpen, "/work/a.dwg");
    EXPECT_EQ(folders.GetLastUsedFolder().toQString(), "/work/");
    folders.SetFolder(CFxRememberedFolders::kLisp, "/lisp/y.lsp");
    EXPECT_EQ(folders.GetLastUsedFolder().toQString(), "/work/");
}

TEST_F(Folders, GettersGiveTheStoredFolderElseTheKindsProfileFolder) {
    for (const KindRow& kind : kKinds) {
        SCOPED_TRACE(kind.variable);
        EXPECT_EQ(folders.GetFolder(kind.kind).toQString(), kind.fallback);
        // Written straight into the variable, past SetFolder, so the getter must return the text
        // as it stands: backslashes kept and no trailing separator added.
        folders.GetHostVariables().SetString(kind.variable, OdString("C:\\kept\\as stored"));
        EXPECT_EQ(folders.GetFolder(kind.kind).toQString(), "C:\\kept\\as stored");
    }
}

TEST_F(Folders, AnEmptyPathClearsTheFolderSoTheFallbackReturns) {
    folders.SetFolder(CFxRememberedFolders::kInsert, "/work/a.dwg");
    // An empty variable counts as nothing remembered, so the getter goes back to the profile.
    folders.SetFolder(CFxRememberedFolders::kInsert, "");
    EXPECT_EQ(Variable("LASTINSERTFOLDER"), "");
    EXPECT_EQ(folders.GetFolder(CFxRememberedFolders::kInsert).toQString(), "/drawings/");
}

TEST_F(Folders, EmptyProfileListsGiveAnEmptyFolder) {
    profile.drawings.clear();
    profile.support.clear();
    profile.xref = CFxString();
    for (const KindRow& kind : kKinds)
        EXPECT_TRUE(folders.GetFolder(kind.kind).isEmpty()) << kind.variable;
    // A default CFxFileData counts as a new drawing; with no last used folder and an empty profile
    // there is nothing left to offer.
    CFxFileData newDrawing;
    EXPECT_TRUE(folders.GetDefaultSaveFolder(&newDrawing).isEmpty());
}

TEST_F(Folders, LastSaveFileSetsOpenFolderLastUsedFolderAndSaveName) {
    // One call feeds three places: SAVENAME keeps the full path, while the other two keep only the
    // folder.
    folders.SetLastSaveFile("/work/a.dwg");
    EXPECT_EQ(folders.GetLastUsedFolder().toQString(), "/work/");
    EXPECT_EQ(Variable("LASTOPENFOLDER"), "/work/");
    EXPECT_EQ(Variable("SAVENAME"), "/work/a.dwg");
}

TEST_F(Folders, NewDrawingsSaveToTheLastUsedFolderUnlessTheDefaultLocationIsAsked) {
    CFxFileData newDrawing;
    // Nothing has been opened yet, so the first drawings path answers. After the open, /work/
    // takes over, also for a null file, until the profile's default location setting overrides it.
    EXPECT_EQ(folders.GetDefaultSaveFolder(&newDrawing).toQString(), "/drawings/");
    folders.SetFolder(CFxRememberedFolders::kOpen, "/work/a.dwg");
    EXPECT_EQ(folders.GetDefaultSaveFolder(&newDrawing).toQString(), "/work/");
    EXPECT_EQ(folders.GetDefaultSaveFolder(nullptr).toQString(), "/work/");
    profile.useDefault = true;
    EXPECT_EQ(folders.GetDefaultSaveFolder(&newDrawing).toQString(), "/drawings/");
}

TEST_F(Folders, SavedDrawingsSaveToTheirOwnFolderWhichIsMadeAgainWhenGone) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Neither gone nor deeper exists under the temporary root, so the folder can exist at the end
    // only if the call made the whole path.
    const QString folder = root.path() + "/gone/deeper";
    CFxFileData saved;
    saved.SetNewFile(false);
    saved.SetFilename(folder + "/a.dwg");
    // A different last used folder shows that the drawing's own folder wins. The result carries no
    // trailing separator, unlike the remembered folders.
    folders.SetFolder(CFxRememberedFolders::kOpen, "/work/a.dwg");

    EXPECT_EQ(folders.GetDefaultSaveFolder(&saved).toQString(), folder);
    EXPECT_TRUE(QDir(folder).exists());
}

TEST_F(Folders, OpenFilterIndexChoosesTheExtension) {
    const CRaDuvuzarer resources;
    // The extension at index 5 depends on the resources, so the expected value is worked out from
    // them. Indexes outside 0 to 5, such as 6 and -1, give .dwg.
    const QString legacy = resources.displayLegacyFormat() ? resources.getLegacyFormatExtension() : ".dwg";
    const struct {
        int index;
        QString extension;
    } rows[] = {{0, ".dwg"}, {1, ".dxf"}, {2, ".dwf"}, {3, ".dwt"}, {4, ".shp"},
                {5, legacy}, {6, ".dwg"}, {7, ".dwg"}, {-1, ".dwg"}};
    for (const auto& row : rows) {
        folders.GetHostVariables().SetInt("OPENFILTERINDEX", row.index);
        EXPECT_EQ(folders.GetOpenFilterExtension().toQString(), row.extension) << row.index;
    }
}

TEST_F(Folders, OnlyTheHostsStringAndIntegerVariablesTakeValues) {
    auto& variables = folders.GetHostVariables();
    EXPECT_FALSE(variables.SetString("NOSUCHFOLDER", OdString("/x/")));
    EXPECT_TRUE(variables.GetString("NOSUCHFOLDER").isEmpty());
    // A write of the wrong type is refused and changes nothing, which is why the index still reads
    // 0 below.
    EXPECT_FALSE(variables.SetInt("LASTOPENFOLDER", 3)) << "a string variable is not an integer";
    EXPECT_FALSE(variables.SetString("OPENFILTERINDEX", OdString("3")));
    EXPECT_EQ(variables.GetInt("OPENFILTERINDEX"), 0);
    EXPECT_TRUE(variables.SetInt("OPENFILTERINDEX", 3));
    // Read from the host itself to show that the variable is a view of the host's value and not a
    // separate copy.
    EXPECT_EQ(running.host().getOPENFILTERINDEX(), 3);
}

TEST(FoldersWithoutHost, NothingIsKeptAndTheProfileAnswers) {
    FakeProfile profile;
    CFxRememberedFolders folders;
    folders.SetProfileFolders(&profile);
    // No FxRunningHost exists here, so this call has nowhere to store the folder and the getter
    // answers from the profile.
    folders.SetFolder(CFxRememberedFolders::kInsert, "/work/a.dwg");
    EXPECT_TRUE(folders.GetHostVariables().GetString("LASTINSERTFOLDER").isEmpty());
    EXPECT_EQ(folders.GetFolder(CFxRememberedFolders::kInsert).toQString(), "/drawings/");
    EXPECT_FALSE(folders.GetHostVariables().SetInt("OPENFILTERINDEX", 1));
    EXPECT_EQ(folders.GetOpenFilterExtension().toQString(), ".dwg");
}
