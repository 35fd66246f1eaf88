// The host services of the running program: made at start-up, gone at shutdown, reading the current
// profile's support files and finding files through the profile's folders.

#include "CFxDatabaseImpl.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxProfileManager.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServicesImpl.h"
#include "FxServicesFixture.h"
#include "OdDbSysVarTable.h"

#include <QDir>
#include <QFile>

TEST_F(FxServicesTest, HostServicesReadTheCurrentProfilesSupportFiles) {
    // The host services exist only after this call, so the pointer is fetched afterwards.
    Initialize();
    CFxHostAppServicesImpl* host = services().GetHostAppServices();
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->createDatabase()->isKindOf(CFxDatabaseImpl::desc()));
    EXPECT_EQ(host->getCPROFILE(), OdString("Default"));

    CFxSystemFiles* files = services().GetProfileManager()->GetCurrentProfile()->GetSystemFiles();
    // These values are set after the host services were made, so the getters below pass only if
    // they read the profile at the time of the call instead of a copy taken at start-up.
    files->SetCustomDictionary(CFxString("custom.cus"));
    files->SetMainDictionary(CFxString("enu.dct"));
    files->SetFontFileMap(CFxString("fonts.fmp"));
    files->SetTextEditor(CFxString("editor"));
    files->SetTempPath(CFxString("/tmp/work"));
    EXPECT_EQ(host->getDCTCUST(), OdString("custom.cus"));
    EXPECT_EQ(host->getDCTMAIN(), OdString("enu.dct"));
    EXPECT_EQ(host->getFONTMAP(), OdString("fonts.fmp"));
    EXPECT_EQ(host->getMTEXTED(), OdString("editor"));
    // The path was set without a closing separator and comes back with one: /tmp/work becomes
    // /tmp/work/ in the platform's own separators.
    EXPECT_EQ(host->getTEMPPREFIX(), CFxString(QDir::toNativeSeparators("/tmp/work/")).toOdString());

    // A copy starts with the same files, then keeps its own; no setter is involved.
    CFxProfileManager* profiles = services().GetProfileManager();
    // Both profile calls report success as 0. They are ASSERTs because every check below depends
    // on Work being the current profile.
    ASSERT_EQ(profiles->CopyProfile(CFxString("Work"), CFxString("Default"), CFxString()), 0);
    ASSERT_EQ(profiles->SetCurrentProfileByName(CFxString("Work")), 0);
    EXPECT_EQ(host->getCPROFILE(), OdString("Work"));
    EXPECT_EQ(host->getDCTCUST(), OdString("custom.cus"));
    // The host's setter writes through to the current profile, here Work. Switching back to
    // Default below must still show custom.cus, which proves that the two profiles do not share
    // one set of files.
    EXPECT_TRUE(host->setDCTCUST(OdString("work.cus")));
    EXPECT_EQ(profiles->GetCurrentProfile()->GetSystemFiles()->GetCustomDictionary(), CFxString("work.cus"));
    ASSERT_EQ(profiles->SetCurrentProfileByName(CFxString("Default")), 0);
    EXPECT_EQ(host->getDCTCUST(), OdString("custom.cus"));

    // The host pointer must not be used after this, as the services no longer hand one out.
    services().Uninitialize();
    EXPECT_EQ(services().GetHostAppServices(), nullptr);
}

TEST_F(FxServicesTest, FilesAreFoundThroughTheProfilesSupportFolders) {
    Initialize();
    QTemporaryDir support;
    ASSERT_TRUE(support.isValid());
    QFile file(support.filePath("hatches.pat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    CFxHostAppServicesImpl* host = services().GetHostAppServices();
    ASSERT_NE(host, nullptr);
    // The file exists already, but its folder is not yet a support folder, so the result is an
    // empty string. Without this check the later hit would not prove that the support path made
    // the difference.
    EXPECT_EQ(host->findFile(OdString("hatches.pat")), OdString());

    services().GetProfileManager()->GetCurrentProfile()->GetSystemFiles()->SetSupportPaths(
        {CFxString(support.path())});
    // The same name has just been looked up and missed. With the cache off, the next lookup has to
    // search the folders again.
    services().EnableFindFileCache(false);
    const OdString found = host->findFile(OdString("hatches.pat"));
    // Both sides are cleaned so that differences in separators do not matter.
    EXPECT_EQ(QDir::cleanPath(CFxString(found).toQString()),
              QDir::cleanPath(support.filePath("hatches.pat")));
    // Position 0 means the prefix begins with the support folder; other folders may follow it.
    EXPECT_EQ(host->getACADPREFIX().find(
                  OdString(CFxString(QDir::toNativeSeparators(support.path())).toOdString())),
              0);
}

// The remembered folders live in the host variables once the host services exist.
TEST_F(FxServicesTest, RememberedFoldersAreHostVariables) {
    Initialize();
    CFxHostAppServicesImpl* host = services().GetHostAppServices();
    ASSERT_NE(host, nullptr);
    // A full file path goes in and only its folder is kept: /work/plans/a.dwg is remembered as
    // /work/plans/.
    services().SetLastOpenFolder(CFxString("/work/plans/a.dwg"));
    EXPECT_EQ(host->getLASTOPENFOLDER(), CFxString(QDir::toNativeSeparators("/work/plans/")).toOdString());
    // This is the opposite direction, written through the host and read through the services.
    // Together with the check above it shows that both sides use one store.
    host->setLASTSCRIPTFOLDER(OdString("/scripts/"));
    CFxString folder;
    services().GetLastScriptFolder(folder);
    EXPECT_EQ(folder, CFxString("/scripts/"));
    host->setOPENFILTERINDEX(1);
    EXPECT_EQ(services().GetRememberedFolders().GetHostVariables().GetInt("OPENFILTERINDEX"), 1);
}

// Start-up binds the registry variables once the host services exist: by name, with or without a
// drawing, they are the running host services' values.
TEST_F(FxServicesTest, RegistryVariablesAreReachableByNameAfterStartup) {
    Initialize();
    CFxHostAppServicesImpl* host = services().GetHostAppServices();
    ASSERT_NE(host, nullptr);
    OdDbDatabasePtr db = host->createDatabase();
    // The value is set through a drawing but read back from the host, so it must not end up stored
    // in the drawing.
    db->setSysVar(OdString("PICKBOX"), OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(10)).get());
    EXPECT_EQ(host->getPICKBOX(), 10);
    // The qualified call runs the base class's getter even where the derived class has its own, so
    // both have to agree on the value.
    EXPECT_EQ(host->OdDbHostAppServices::getPICKBOX(), 10);
    // A null database stands for no drawing at all; the table must still reach the host's value.
    EXPECT_EQ(OdDbSysVarTable::get(nullptr, OdString("PICKBOX"))->getInt16(), 10);
    EXPECT_EQ(OdDbSysVarTable::get(nullptr, OdString("FONTALT"))->getString(), host->getFONTALT());
}
