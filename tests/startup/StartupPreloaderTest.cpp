// The start-up preloader: it links the program's start-up modules on its own thread, found as the
// module linker finds them, passes over names whose file is missing or is no library, and once
// released holds none of them, so that the module linker's unload frees a module as it did
// without it.
#include "FxStartupModules.h"
#include "FxStartupPreloader.h"
#include "OdRxSystemServices.h"

#include <QFile>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

bool IsLoaded(const OdString& file) {
    void* handle = ::dlopen(file.toUtf8().c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    ::dlclose(handle);
    return true;
}

// The linker looks in a folder of the test's first, then in the program folder.
class StartupPreloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_previous = OdRxSystemServices::moduleFolders();
        OdRxSystemServices::setModuleFolders({OdString(m_folder.path().toStdString()), OdString(FX_BIN_DIR)});
        for (const char* name : FxStartupModuleNames())
            m_names.push_back(name);
    }
    void TearDown() override { OdRxSystemServices::setModuleFolders(m_previous); }

    // A text file in the test's folder, found before the module of that name.
    void PutTextFileFor(const char* name) {
        QFile text(m_folder.filePath(QStringLiteral("%1%2.tx").arg(name, OD_MODULE_SUFFIX)));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a library\n");
    }

    // A FIFO in the test's folder named like a module: opening it would wait for a writer.
    void PutFifoFor(const char* name) {
        const QString path = m_folder.filePath(QStringLiteral("%1%2.tx").arg(name, OD_MODULE_SUFFIX));
        ASSERT_EQ(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
    }

    QTemporaryDir m_folder;
    std::vector<OdString> m_previous;
    std::vector<std::string> m_names;
};

} // namespace

TEST_F(StartupPreloaderTest, LinksTheModulesUntilReleasedAndPassesOverWhatIsNoLibraryOrAFifo) {
    ASSERT_GT(m_names.size(), 3u);
    const std::string textName = m_names[1];
    PutTextFileFor(textName.c_str());
    // Passed over as the linker passes it over, rather than blocking the thread and its release.
    const std::string fifoName = m_names[2];
    PutFifoFor(fifoName.c_str());
    std::vector<OdString> modules;
    for (const std::string& name : m_names)
        if (name != textName && name != fifoName)
            modules.push_back(OdRxSystemServices::findModuleFile(OdString(name)));
    for (const OdString& file : modules) {
        ASSERT_FALSE(file.isEmpty());
        ASSERT_FALSE(IsLoaded(file)) << file.toUtf8();
    }
    const OdString textFile = OdRxSystemServices::findModuleFile(OdString(textName));
    std::vector<std::string> names = m_names;
    names.push_back("Missing");

    FxStartupPreloader preloader(names);
    preloader.AllowLinking();
    preloader.Wait();
    for (const OdString& file : modules)
        EXPECT_TRUE(IsLoaded(file)) << file.toUtf8();
    EXPECT_FALSE(IsLoaded(textFile));

    // A load in between, as the module linker's, keeps its own reference through the release.
    void* kept = ::dlopen(modules.front().toUtf8().c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(kept, nullptr);
    preloader.Release();
    preloader.Release();
    EXPECT_TRUE(IsLoaded(modules.front()));
    ::dlclose(kept);
    for (const OdString& file : modules)
        EXPECT_FALSE(IsLoaded(file)) << file.toUtf8();
}

// The files are found when linking is allowed, on the caller's thread: the thread reads none of
// the linker's settings, which a program that ends soon destroys with its other statics.
TEST_F(StartupPreloaderTest, TheFilesAreFoundWhenLinkingIsAllowed) {
    std::vector<OdString> modules;
    for (const std::string& name : m_names)
        modules.push_back(OdRxSystemServices::findModuleFile(OdString(name)));
    FxStartupPreloader preloader(m_names);
    preloader.AllowLinking();
    OdRxSystemServices::setModuleFolders({OdString(m_folder.path().toStdString())});
    preloader.Wait();
    for (const OdString& file : modules)
        EXPECT_TRUE(IsLoaded(file)) << file.toUtf8();
    preloader.Release();
}

TEST_F(StartupPreloaderTest, ReleasedBeforeLinkingIsAllowedItLinksNothing) {
    FxStartupPreloader preloader(m_names);
    preloader.Release();
    preloader.AllowLinking();
    for (const std::string& name : m_names)
        EXPECT_FALSE(IsLoaded(OdRxSystemServices::findModuleFile(OdString(name)))) << name;
}

TEST_F(StartupPreloaderTest, TheStartupModulesAreThePdfModuleAndBothBatches) {
    ASSERT_EQ(m_names.size(), 11u);
    EXPECT_EQ(m_names.front(), kFxPdfModuleName);
    for (const std::string& name : m_names)
        EXPECT_FALSE(OdRxSystemServices::findModuleFile(OdString(name)).isEmpty()) << name;
}
