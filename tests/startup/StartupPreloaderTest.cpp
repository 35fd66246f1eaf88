// The start-up preloader: it links the program's start-up modules on its own thread, passes over
// files that are missing or are not libraries, and once released holds none of them, so that
// the module linker's unload frees a module as it did without it.
#include "FxStartupModules.h"
#include "FxStartupPreloader.h"
#include "OdRxSystemServices.h"

#include <QFile>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

bool IsLoaded(const std::string& file) {
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    ::dlclose(handle);
    return true;
}

} // namespace

TEST(StartupPreloaderTest, LinksTheModulesUntilReleasedAndPassesOverWhatIsNoLibrary) {
    std::vector<std::string> modules;
    for (const char* name : FxStartupModuleNames()) {
        const std::string file = std::string(FX_BIN_DIR) + "/" + name + OD_MODULE_SUFFIX ".tx";
        if (QFile::exists(QString::fromStdString(file)))
            modules.push_back(file);
    }
    ASSERT_FALSE(modules.empty());
    for (const std::string& file : modules)
        ASSERT_FALSE(IsLoaded(file)) << file;

    QTemporaryDir folder;
    const std::string notALibrary = folder.filePath("Lomond" OD_MODULE_SUFFIX ".tx").toStdString();
    QFile text(QString::fromStdString(notALibrary));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a library\n");
    text.close();
    std::vector<std::string> files = modules;
    files.push_back(notALibrary);
    files.push_back(folder.filePath("Missing" OD_MODULE_SUFFIX ".tx").toStdString());

    FxStartupPreloader preloader(files);
    preloader.AllowLinking();
    preloader.Wait();
    for (const std::string& file : modules)
        EXPECT_TRUE(IsLoaded(file)) << file;
    EXPECT_FALSE(IsLoaded(notALibrary));

    // A load in between, as the module linker's, keeps its own reference through the release.
    void* kept = ::dlopen(modules.front().c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(kept, nullptr);
    preloader.Release();
    preloader.Release();
    EXPECT_TRUE(IsLoaded(modules.front()));
    ::dlclose(kept);
    for (const std::string& file : modules)
        EXPECT_FALSE(IsLoaded(file)) << file;
}

TEST(StartupPreloaderTest, ReleasedBeforeLinkingIsAllowedItLinksNothing) {
    const std::vector<std::string> files = FxStartupPreloader::StartupModuleFiles();
    FxStartupPreloader preloader(files);
    preloader.Release();
    preloader.AllowLinking();
    for (const std::string& file : files)
        EXPECT_FALSE(IsLoaded(file)) << file;
}

TEST(StartupPreloaderTest, TheStartupModulesAreThePdfModuleAndBothBatchesInTheProgramFolder) {
    const std::vector<std::string> files = FxStartupPreloader::StartupModuleFiles();
    const std::vector<const char*> names = FxStartupModuleNames();
    ASSERT_EQ(files.size(), names.size());
    EXPECT_STREQ(names.front(), kFxPdfModuleName);
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(files[i].substr(files[i].rfind('/') + 1), std::string(names[i]) + OD_MODULE_SUFFIX ".tx");
}
