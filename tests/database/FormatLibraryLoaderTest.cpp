// The loader of the ZVK, DWF and SHP libraries: libraries are looked for in the program folder
// on every call until found, exports are looked up per call, and unloading frees them in order.

#include "CFxIOImpl.h"
#include "CFxUtils.h"
#include "DatabaseVariablesFixture.h"

#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

class FormatLibraryLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_programDir.isValid());
        m_savedProgramDir = CFxUtils::applicationDirPath();
        SetApplicationDirPath(CFxString(m_programDir.path()));
        m_db = m_services.createDatabase();
    }
    void TearDown() override {
        m_io.UnloadLibraries();
        SetApplicationDirPath(m_savedProgramDir);
    }

    // Puts a test library into the program folder under the name the loader looks for.
    QString Install(const QString& name) {
        const QString target = m_programDir.filePath("lib" + name + ".so");
        EXPECT_TRUE(QFile::copy(QStringLiteral(FX_TEST_FORMAT_LIBS "/lib") + name + ".so", target));
        return target;
    }
    CFxString File(const char* name) const { return CFxString(m_programDir.filePath(name)); }

    QTemporaryDir m_programDir;
    CFxString m_savedProgramDir;
    OdStaticRxObject<FxTestHostServices> m_services;
    OdDbDatabasePtr m_db;
    CFxIOImpl m_io;
};

TEST_F(FormatLibraryLoaderTest, AbsentLibraryFailsQuietlyUntilItAppears) {
    CFxFileData::ZvkVersion version = static_cast<CFxFileData::ZvkVersion>(14);
    EXPECT_TRUE(m_io.ReadZvkFile(File("plan.zvk"), version).isNull());
    EXPECT_EQ(version, 14);
    EXPECT_FALSE(m_io.WriteZvkFile(m_db, File("out.zvk"), version));
    EXPECT_FALSE(m_io.IsLoaded(CFxIOImpl::kZvk));

    // Put in place while the program runs: the next call finds it.
    const QString library = Install("Tessary");
    auto setDatabase =
        reinterpret_cast<void (*)(OdDbDatabase*)>(QLibrary::resolve(library, "FakeFormatIo_SetDatabase"));
    ASSERT_NE(setDatabase, nullptr);
    setDatabase(m_db.get());
    const long refs = m_db->numRefs();
    {
        OdDbDatabasePtr read = m_io.ReadZvkFile(File("plan.qcd"), version);
        EXPECT_EQ(read.get(), m_db.get());
        EXPECT_EQ(version, 17);
        // The caller holds the one reference the library handed out.
        EXPECT_EQ(m_db->numRefs(), refs + 1);
    }
    EXPECT_EQ(m_db->numRefs(), refs);
    EXPECT_TRUE(m_io.IsLoaded(CFxIOImpl::kZvk));

    ASSERT_TRUE(m_io.WriteZvkFile(m_db, File("out.zvk"), static_cast<CFxFileData::ZvkVersion>(5)));
    QFile written(File("out.zvk").toQString());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("zvk 5\n"));
    EXPECT_EQ(m_db->numRefs(), refs);
    setDatabase(nullptr);
}

TEST_F(FormatLibraryLoaderTest, LibraryWithoutExportsGivesNothingAndIsFreedOnUnload) {
    Install("Wendle");
    EXPECT_TRUE(m_io.ReadDwfFile(File("plan.dwf")).isNull());
    EXPECT_FALSE(m_io.WriteDwfFile(m_db, File("plan.dwf")));
    EXPECT_TRUE(m_io.IsLoaded(CFxIOImpl::kDwf));
    EXPECT_TRUE(m_io.ReadShpFile(File("plan.shp")).isNull());
    EXPECT_FALSE(m_io.IsLoaded(CFxIOImpl::kShp));

    m_io.UnloadLibraries();
    EXPECT_FALSE(m_io.IsLoaded(CFxIOImpl::kDwf));
    m_io.UnloadLibraries(); // nothing left to free
    EXPECT_FALSE(m_io.IsLoaded(CFxIOImpl::kDwf));
}

} // namespace
