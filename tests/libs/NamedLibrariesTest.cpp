// The optional libraries that the program loads by file name: each is a real shared object with
// the exports the program looks up, and each may be missing from the folder it is loaded from.

#include "CMoreth.h"
#include "CPerrowApp.h"
#include "DwfIo.h"
#include "ShpIo.h"
#include "ZvkIo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The name is the bare one the program loads by, while builtFile is the path of the built file,
// with the prefix and suffix of the platform.
struct NamedLibrary {
    const char* name;
    const char* builtFile;
    std::vector<const char*> exports;
};

const std::vector<NamedLibrary>& namedLibraries() {
    // The table is built on the first call and handed out by reference. The names must be spelled
    // as in FX_PRESENT_LIBRARIES, because a test below compares them.
    static const std::vector<NamedLibrary> libraries = {
        {"Perrow", FX_LIB_PERROW, {"GetPerrow"}},
        {"Moreth", FX_LIB_MORETH, {"GetMoreth"}},
        {"Quoll", FX_LIB_QUOLL, {"CreateQuoll", "DeleteQuoll"}},
        {"Tessary", FX_LIB_TESSARY, {ZVKIO_READ_EXPORT, ZVKIO_WRITE_EXPORT}},
        {"Wendle", FX_LIB_WENDLE, {DWFIO_READ_EXPORT, DWFIO_WRITE_EXPORT}},
        {"Gorran", FX_LIB_GORRAN, {SHPIO_READ_EXPORT, SHPIO_WRITE_EXPORT}},
    };
    return libraries;
}

// Loads a library by its bare name from a folder, the way the program loads from its own.
std::unique_ptr<QLibrary> loadFrom(const QString& folder, const char* name) {
    // QLibrary adds the prefix and suffix of the platform itself, so "Moreth" finds libMoreth.so
    // on Linux. The full path keeps it from searching the system's library folders, where another
    // copy could hide that the file is absent.
    auto library = std::make_unique<QLibrary>(QDir(folder).filePath(QString::fromLatin1(name)));
    return library->load() ? std::move(library) : nullptr;
}

// Copies a built library into the folder under the file name the platform gives it.
void putInto(const QString& folder, const NamedLibrary& lib) {
    const QString built = QString::fromLocal8Bit(lib.builtFile);
    // QFile::copy does not overwrite, so the folder must not hold the file yet. A failed assertion
    // here leaves only this helper; the calling test goes on and stops at its own check of the
    // loaded library.
    ASSERT_TRUE(QFile::copy(built, QDir(folder).filePath(QFileInfo(built).fileName())));
}

template <class F> F resolve(QLibrary& library, const char* name) {
    // The cast is unchecked: F must be the exact function type of the export called name.
    return reinterpret_cast<F>(library.resolve(name));
}

} // namespace

TEST(NamedLibraries, EachLoadsWhenPresentAndNotWhenAbsent) {
    for (const NamedLibrary& lib : namedLibraries()) {
        SCOPED_TRACE(lib.name);
        // A new folder for each library keeps the check for absence independent of the copies made
        // in earlier passes.
        QTemporaryDir folder;
        EXPECT_EQ(loadFrom(folder.path(), lib.name), nullptr);

        putInto(folder.path(), lib);
        std::unique_ptr<QLibrary> library = loadFrom(folder.path(), lib.name);
        ASSERT_NE(library, nullptr);
        for (const char* name : lib.exports)
            EXPECT_NE(library->resolve(name), nullptr) << name;
        // An export the library does not have gives null.
        EXPECT_EQ(library->resolve("NoSuchExport"), nullptr);
        // Destroying a QLibrary does not unload it. Without this call the file would stay loaded
        // while the temporary folder is being removed, which Windows refuses.
        library->unload();
    }
}

TEST(NamedLibraries, OnlyTheListedOnesAreInTheProgramFolder) {
    const QString present = QStringLiteral(FX_PRESENT_LIBRARIES);
    for (const NamedLibrary& lib : namedLibraries()) {
        // The list is split at commas and whole names are compared, so a blank next to a comma
        // would make a name count as unlisted.
        const bool listed = present.split(',').contains(QString::fromLatin1(lib.name));
        // Only the folders of the two paths are compared; whether the file exists is not asked.
        // The check works both ways: an unlisted library built into the program folder fails as
        // much as a listed one built elsewhere.
        const bool there = QFileInfo(QString::fromLocal8Bit(lib.builtFile)).absolutePath() ==
                           QFileInfo(QStringLiteral(FX_BIN_DIR)).absoluteFilePath();
        EXPECT_EQ(there, listed) << lib.name;
    }
}

TEST(NamedLibraries, BridgeAndExtendedApiKeepTheirState) {
    QLibrary perrow(QString::fromLocal8Bit(FX_LIB_PERROW));
    ASSERT_TRUE(perrow.load());
    CPerrowApp* bridge = resolve<GetPerrowFunc>(perrow, "GetPerrow")();
    ASSERT_NE(bridge, nullptr);
    EXPECT_FALSE(bridge->Query());
    bridge->Initialize();
    EXPECT_TRUE(bridge->Query());
    bridge->SetValue(42);
    // ValueA gives 0 even after SetValue(42) on a started bridge; the value set does not show
    // through here.
    EXPECT_EQ(bridge->ValueA(7), 0);
    bridge->Uninitialize();
    EXPECT_FALSE(bridge->Query());

    QLibrary moreth(QString::fromLocal8Bit(FX_LIB_MORETH));
    ASSERT_TRUE(moreth.load());
    CMoreth* api = resolve<GetMorethFunc>(moreth, "GetMoreth")();
    ASSERT_NE(api, nullptr);
    api->Uninitialize(); // shutting down without a start is allowed
    api->Initialize();
    EXPECT_TRUE(api->IsInitialized());
    api->Uninitialize();
    EXPECT_FALSE(api->IsInitialized());
}

TEST(NamedLibraries, ReaderWritersReportFailureAndLeaveTheVersionAlone) {
    // The folder does not exist, so there is nothing to read and no place to write.
    const OdString path("/nonexistent/drawing");
    QLibrary tessary(QString::fromLocal8Bit(FX_LIB_TESSARY));
    ASSERT_TRUE(tessary.load());
    // The failed read must leave this at 17; the write below then gets the same value.
    int version = 17;
    EXPECT_TRUE(resolve<ZvkReadFunc>(tessary, ZVKIO_READ_EXPORT)(path.c_str(), version).isNull());
    EXPECT_EQ(version, 17);
    // The writers get no drawing as well as an impossible path, so a false result does not tell
    // which of the two was refused.
    OdSmartPtr<OdDbDatabase> none;
    EXPECT_FALSE(resolve<ZvkWriteFunc>(tessary, ZVKIO_WRITE_EXPORT)(none, path.c_str(), version));

    QLibrary wendle(QString::fromLocal8Bit(FX_LIB_WENDLE));
    ASSERT_TRUE(wendle.load());
    EXPECT_TRUE(resolve<DwfReadFunc>(wendle, DWFIO_READ_EXPORT)(path.c_str()).isNull());
    EXPECT_FALSE(resolve<DwfWriteFunc>(wendle, DWFIO_WRITE_EXPORT)(nullptr, path.c_str()));

    QLibrary gorran(QString::fromLocal8Bit(FX_LIB_GORRAN));
    ASSERT_TRUE(gorran.load());
    EXPECT_TRUE(resolve<ShpReadFunc>(gorran, SHPIO_READ_EXPORT)(path.c_str()).isNull());
    EXPECT_FALSE(resolve<ShpWriteFunc>(gorran, SHPIO_WRITE_EXPORT)(nullptr, path.c_str()));
}
