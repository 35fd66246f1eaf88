// The SDK's base host services: the search for files, fonts through the font-map file, the
// neutral registry variables and the pattern manager class that initialisation registers.

#include "OdDbHostAppServices2.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
// The map file name is read from a field, so a test can go from no map to a written map on the
// same services object.
class MappedFonts : public OdDbHostAppServices {
public:
    OdString getFontMapFileName() const override { return mapFile; }
    OdString mapFile;
};

// The process id in the folder name keeps test processes that run at once apart. The destructor
// removes the whole tree, also when a fatal assertion leaves the test early.
struct TempFolder {
    TempFolder() : path(std::filesystem::temp_directory_path() / ("odhost-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path / "sub");
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::string file(const std::string& name, const std::string& text = std::string()) const {
        const std::string full = (path / name).string();
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before the path is returned.
        std::ofstream(full) << text;
        return full;
    }
    std::filesystem::path path;
};
} // namespace

TEST(OdHostAppServicesTest, FindFileTakesExistingFilesOnly) {
    OdStaticRxObject<OdDbHostAppServices> services;
    TempFolder folder;
    const std::string plain = folder.file("plain.pat");
    EXPECT_EQ(services.findFile(OdString::fromUtf8(plain)).toUtf8(), plain);
    EXPECT_EQ(services.findFile(OdString::fromUtf8((folder.path / "sub").string())), OdString())
        << "a folder";
    EXPECT_EQ(services.findFile(OdString("no-such-file.pat")), OdString());
    EXPECT_EQ(services.findFile(OdString()), OdString());
}

TEST(OdHostAppServicesTest, PreferableFontComesFromTheFontMapFile) {
    OdStaticRxObject<MappedFonts> services;
    EXPECT_EQ(services.getPreferableFont(OdString("romans"), kFontTypeShx), OdString()) << "no map file";
    TempFolder folder;
    // The map holds a comment, one pair with blanks around the semicolon, and a line without a
    // semicolon, which must not spoil the pair before it.
    services.mapFile =
        OdString::fromUtf8(folder.file("fonts.fmp", "# comment\nRomanS.shx ; simplex.shx\nbad line\n"));
    EXPECT_EQ(services.getPreferableFont(OdString("romans.shx"), kFontTypeShx), OdString("simplex.shx"));
    // This name differs from the map's RomanS.shx in case and lacks the extension, and the entry
    // is still found.
    EXPECT_EQ(services.getPreferableFont(OdString("ROMANS"), kFontTypeShx), OdString("simplex.shx"));
    EXPECT_EQ(services.getPreferableFont(OdString("other.shx"), kFontTypeShx), OdString());
}

TEST(OdHostAppServicesTest, BaseKeepsNoRegistryVariablesAndNoManagers) {
    OdStaticRxObject<OdDbHostAppServices2> services;
    EXPECT_EQ(services.getPICKBOX(), 0);
    EXPECT_FALSE(services.setPICKBOX(5));
    EXPECT_EQ(services.getFONTALT(), OdString());
    EXPECT_EQ(services.getAlternateFontName(), OdString());
    EXPECT_EQ(services.patternManager(), nullptr);
    EXPECT_TRUE(services.layoutManager().isNull());
    EXPECT_EQ(services.plotSettingsValidator(), nullptr);
    EXPECT_FALSE(services.QueryHostFlag());
    OdDbHostAppProgressMeter* meter = services.newProgressMeter();
    // Despite the name, a second request hands back the same meter, so callers share it.
    EXPECT_EQ(services.newProgressMeter(), meter);
}

TEST(OdHostAppServicesTest, PatternManagerClassLivesWithTheSdk) {
    // Other code may hold the runtime open already. The last check therefore compares with this
    // state instead of expecting the class to be gone.
    const bool wasInitialized = odIsInitialized();
    odInitialize(nullptr);
    ASSERT_NE(OdHatchPatternManager::desc(), nullptr);
    OdHatchPatternManagerPtr manager = OdHatchPatternManager::createObject();
    OdStaticRxObject<OdDbHostAppServices2> services;
    manager->setApplicationService(&services);
    EXPECT_EQ(manager->appServices(), &services);
    // The manager is let go before the shutdown that can unregister its class.
    manager.release();
    odUninitialize();
    EXPECT_EQ(OdHatchPatternManager::desc() != nullptr, wasInitialized);
}
