// The SDK's system services: file access probe, streams, file times and sizes,
// the module cache with its status text, warnings and the fixed answers.
#include "CFxHostAppServicesImpl.h"
#include "CODASystemServices.h"
#include "MessagesFixture.h"

#include "OdAssert.h"
#include "OdError.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

namespace {

OdString Od(const QString& text) {
    return CFxString(text).toOdString();
}

// A file that cannot be opened gives an empty array, so comparing with non-empty contents also
// fails when the file is missing.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A file that opens for reading but not for writing, for whoever runs the test.
QString ReadOnlyFile(const QTemporaryDir& dir) {
    // Root is not held back by permission bits, so the chmod approach below would produce a
    // writable file. A kernel file that refuses writing is used instead; if it is absent, the
    // empty result makes the caller's assertion fail.
    if (::geteuid() == 0)
        return QFile::exists("/sys/kernel/notes") ? QStringLiteral("/sys/kernel/notes") : QString();
    const QString path = dir.filePath("readonly.txt");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("fixed");
    file.close();
    // Comes after writing and closing, because the file has to be writable until its contents are
    // in place.
    file.setPermissions(QFileDevice::ReadOwner);
    return path;
}

} // namespace

TEST(ODASystemServices, AccessProbeAnswersForTheAskedAccessAndLeavesTheFileAlone) {
    OdStaticRxObject<CODASystemServices> services;
    QTemporaryDir dir;
    const QString writable = dir.filePath("plain.txt");
    QFile file(writable);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("contents");
    file.close();
    const QString readOnly = ReadOnlyFile(dir);
    ASSERT_FALSE(readOnly.isEmpty());
    const int read = Oda::kFileRead;
    const int write = Oda::kFileWrite;

    struct Case {
        const char* what;
        QString path;
        int mask;
        bool expected;
    };
    // Every requested bit has to be granted: the read-only file passes for read but fails for read
    // and write together. A mask without bits answers false even for an existing file.
    const Case cases[] = {
        {"missing file", dir.filePath("missing.txt"), read, false},
        {"no access bit", writable, 0, false},
        {"read-only file, read", readOnly, read, true},
        {"read-only file, write", readOnly, write, false},
        {"read-only file, both", readOnly, read | write, false},
        {"writable file, write", writable, write, true},
        {"writable file, both", writable, read | write, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(services.accessFile(Od(c.path), c.mask), c.expected) << c.what;
    // The write probes must not truncate or create anything; an open that empties the file would
    // show up here.
    EXPECT_EQ(ReadAll(writable), QByteArray("contents"));
}

TEST(ODASystemServices, CreateFileRaisesNoFilenameAndCantOpen) {
    OdStaticRxObject<CODASystemServices> services;
    QTemporaryDir dir;
    // Turns the outcome into a number: the code of the raised OdError, or 0 if createFile
    // returned. An empty name has its own code, 51, apart from 48 for a file that cannot be
    // opened.
    auto codeOf = [&](const OdString& name) {
        try {
            services.createFile(name, Oda::kFileRead, Oda::kShareDenyNo, Oda::kOpenExisting);
        } catch (const OdError& error) {
            return static_cast<int>(error.code());
        }
        return 0;
    };
    EXPECT_EQ(codeOf(OdString()), 51);
    EXPECT_EQ(codeOf(Od(dir.filePath("missing.dwg"))), 48);

    const QString path = dir.filePath("new.bin");
    OdStreamBufPtr stream =
        services.createFile(Od(path), Oda::kFileWrite, Oda::kShareDenyNo, Oda::kCreateAlways);
    stream->putBytes("abc", 3);
    // Lets go of the stream before the file is read back through a separate handle; until then
    // written bytes may still sit in a buffer.
    stream.release();
    EXPECT_EQ(ReadAll(path), QByteArray("abc"));
}

// Only a regular file opens: a folder would read as a stream of bogus length, a FIFO
// would block the program until some writer appeared.
TEST(ODASystemServices, OnlyRegularFilesOpen) {
    OdStaticRxObject<CODASystemServices> services;
    QTemporaryDir dir;
    const QString regular = dir.filePath("plan.dwg");
    QFile file(regular);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Six bytes, the length the loop expects from any stream that opens.
    file.write("AC1015");
    file.close();
    const QString fifo = dir.filePath("pipe.dwg");
    // Mode 0600 lets the owner read and write, so a refusal comes from the kind of file and not
    // from its permissions.
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const struct {
        const char* what;
        QString path;
        int createCode; // 0: opens
        bool accessible;
    } cases[] = {
        {"folder", dir.path(), 48, false},
        {"FIFO", fifo, 48, false},
        {"missing file", dir.filePath("missing.dwg"), 48, false},
        {"empty name", QString(), 51, false},
        {"regular file", regular, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both modes matter. Linux opens a folder for reading but refuses it for writing, and a
        // read-only open of a FIFO waits for a writer, so read mode is where the check on the kind
        // of file counts.
        for (Oda::FileAccessMode mode :
             {Oda::kFileRead, Oda::FileAccessMode(Oda::kFileRead | Oda::kFileWrite)}) {
            // Stays 0 unless createFile throws, which matches the table's code for a file that
            // opens.
            int code = 0;
            try {
                OdStreamBufPtr stream =
                    services.createFile(Od(c.path), mode, Oda::kShareDenyNo, Oda::kOpenExisting);
                EXPECT_EQ(stream->length(), 6u);
            } catch (const OdError& error) {
                code = static_cast<int>(error.code());
            }
            EXPECT_EQ(code, c.createCode);
            // The probe has to agree with createFile for every row. The stream has gone out of
            // scope by now, so the file is not held open while it is probed.
            EXPECT_EQ(services.accessFile(Od(c.path), mode), c.accessible);
        }
    }
}

TEST(ODASystemServices, FileTimesAndSizes) {
    OdStaticRxObject<CODASystemServices> services;
    QTemporaryDir dir;
    const OdString missing = Od(dir.filePath("missing"));
    EXPECT_EQ(services.getFileCTime(missing), -1);
    EXPECT_EQ(services.getFileMTime(missing), -1);
    // -1 marks a missing file, which keeps it apart from an empty one, whose size would be 0.
    EXPECT_EQ(services.getFileSize(missing), -1);

    const QString path = dir.filePath("five.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("12345");
    file.close();
    const OdInt64 created = services.getFileCTime(Od(path));
    // The exact creation time is not known to the test, so it is held to the range of an unsigned
    // 32-bit number of seconds. The modification time can be compared exactly with what Qt
    // reports.
    EXPECT_GE(created, 0);
    EXPECT_LE(created, 4294967295LL);
    EXPECT_EQ(services.getFileMTime(Od(path)), QFileInfo(path).lastModified().toSecsSinceEpoch());
    EXPECT_EQ(services.getFileSize(Od(path)), 5);
}

TEST(ODASystemServices, ReservedOperationsAnswerNotImplementedYet) {
    OdStaticRxObject<CODASystemServices> services;
    EXPECT_EQ(services.reservedOperation1(), 3);
    EXPECT_EQ(services.reservedOperation2(), 3);
}

// ---- module cache ----

namespace {

// Globals, because the module creator is registered as a plain function pointer and cannot capture
// the fixture.
int g_moduleCreations = 0;
CFxString g_statusDuringLoad;
// Starts as true, so it turns false only when the creator has run and found no assertion hook
// installed.
bool g_assertHookDuringLoad = true;
RecordingStatusBar* g_statusBar = nullptr;

// Does nothing; its address is what the tests compare to see which hook is installed.
void TestAssertHook(const char*, const char*, int) {}

class CountedModule : public OdRxModule {
public:
    void initApp() override {}
    void uninitApp() override {}
};

OdRxModule* CreateCountedModule() {
    ++g_moduleCreations;
    if (g_statusBar)
        g_statusDuringLoad = g_statusBar->modeTextValue;
    // Setting a hook returns the previous one, so the current hook is read by swapping in null and
    // is put back two lines later.
    OdAssertFuncType current = odSetAssertFunc(nullptr);
    g_assertHookDuringLoad = current != nullptr;
    odSetAssertFunc(current);
    // detach hands the reference to the caller. Without it the temporary smart pointer would
    // release the module on return.
    return OdRxObjectImpl<CountedModule>::createObject().detach();
}

class ModuleCacheTest : public MessagesTest {
protected:
    void SetUp() override {
        MessagesTest::SetUp();
        g_moduleCreations = 0;
        g_statusDuringLoad = CFxString();
        g_statusBar = &statusBar;
        OdRxSystemServices::registerBuiltInModule(OdString("CacheFake"), &CreateCountedModule);
        // Keeps the earlier hook for TearDown, so the test hook does not leak into other tests of
        // the same program.
        m_previousHook = odSetAssertFunc(&TestAssertHook);
    }
    void TearDown() override {
        odSetAssertFunc(m_previousHook);
        OdRxSystemServices::unregisterBuiltInModule(OdString("CacheFake"));
        // Absence marks are held by the SDK class and not by the fixture; a test that leaves one
        // set would otherwise affect the next.
        OdRxSystemServices::clearAbsentModules();
        // The status bar belongs to this fixture object, so the global must not keep pointing at
        // it after the test.
        g_statusBar = nullptr;
        MessagesTest::TearDown();
    }

    // Reached through the application that SetUp creates anew for each test; the cache counts
    // below rely on starting from an empty cache.
    CODASystemServices& Sdk() { return Services().GetOdaSystemServicesImpl(); }

private:
    OdAssertFuncType m_previousHook = nullptr;
};

} // namespace

TEST_F(ModuleCacheTest, SecondLoadOfANameReturnsTheFirstResultWithoutTheSdk) {
    MakeMainWindow();
    OdRxModulePtr first = Sdk().loadModule(OdString("CacheFake"), true);
    ASSERT_FALSE(first.isNull());
    // Captured inside the creator, since the text is put back to "Ready" by the time loadModule
    // returns. The assertion hook is likewise switched off just for the duration of the load.
    EXPECT_EQ(g_statusDuringLoad.toUtf8(), "Loading CacheFake...");
    EXPECT_FALSE(g_assertHookDuringLoad);
    EXPECT_EQ(statusBar.modeTextValue.toUtf8(), "Ready");
    // Installs the hook that should already be there and checks the returned previous one, which
    // reads the setting without changing it.
    EXPECT_EQ(odSetAssertFunc(&TestAssertHook), &TestAssertHook);
    const size_t statusCalls = statusBar.calls.size();

    OdRxModulePtr second = Sdk().loadModule(OdString("CacheFake"), true);
    EXPECT_EQ(second.get(), first.get());
    EXPECT_EQ(g_moduleCreations, 1);
    // A hit in the cache touches neither the creator nor the status bar.
    EXPECT_EQ(statusBar.calls.size(), statusCalls);
}

TEST_F(ModuleCacheTest, NullResultIsCachedAndNotRetried) {
    OdRxSystemServices::setModuleAbsent(OdString("CacheFake"), true);
    EXPECT_TRUE(Sdk().loadModule(OdString("CacheFake"), true).isNull());
    // The module could be loaded from here on, yet the second call still returns null: the cached
    // null wins, so a module that appears later is not picked up under this name.
    OdRxSystemServices::setModuleAbsent(OdString("CacheFake"), false);
    EXPECT_TRUE(Sdk().loadModule(OdString("CacheFake"), true).isNull());
    EXPECT_EQ(g_moduleCreations, 0);
    EXPECT_EQ(Sdk().GetCachedModuleCount(), 1u);
}

TEST_F(ModuleCacheTest, NamesDifferingInCaseAreSeparateEntries) {
    OdRxModulePtr upper = Sdk().loadModule(OdString("CacheFake"), true);
    // The SDK finds the built-in module under this spelling too, but the cache compares names
    // exactly, so the creator runs again and yields a second module.
    OdRxModulePtr lower = Sdk().loadModule(OdString("cachefake"), true);
    EXPECT_EQ(g_moduleCreations, 2);
    EXPECT_NE(upper.get(), lower.get());
    EXPECT_EQ(Sdk().GetCachedModuleCount(), 2u);
}

TEST_F(ModuleCacheTest, BeforeTheMainWindowNoStatusTextIsShown) {
    OdRxModulePtr module = Sdk().loadModule(OdString("CacheFake"), true);
    EXPECT_FALSE(module.isNull());
    // The recording bar exists as a fixture member but was never attached, as no main window was
    // made.
    EXPECT_TRUE(statusBar.calls.empty());
}

TEST_F(ModuleCacheTest, UnloadForgetsTheModuleUnderWhicheverNameItWasLoaded) {
    // The module reports "CacheFake", not the name it was asked for.
    OdRxModulePtr module = Sdk().loadModule(OdString("CacheFake.tx"), true);
    ASSERT_FALSE(module.isNull());
    // detach empties the smart pointer without releasing its reference. The cache has to find the
    // entry by the module itself, because the module's own name differs from the "CacheFake.tx" it
    // is stored under.
    Sdk().unloadModule(module.detach());
    EXPECT_EQ(Sdk().GetCachedModuleCount(), 0u);
    OdRxModulePtr again = Sdk().loadModule(OdString("CacheFake.tx"), true);
    EXPECT_FALSE(again.isNull());
    EXPECT_EQ(g_moduleCreations, 2);
}

TEST_F(ModuleCacheTest, FailedLoadRestoresStatusTextAndAssertionHookAndCachesNothing) {
    MakeMainWindow();
    OdRxSystemServices::setModuleAbsent(OdString("CacheFake"), true);
    // With false as the second argument a missing module raises an error; with true it gives null,
    // which is cached. Status text and hook therefore have to be restored on the exception path as
    // well.
    EXPECT_THROW(Sdk().loadModule(OdString("CacheFake"), false), OdError);
    EXPECT_EQ(statusBar.modeTextValue.toUtf8(), "Ready");
    EXPECT_EQ(odSetAssertFunc(&TestAssertHook), &TestAssertHook);
    EXPECT_EQ(Sdk().GetCachedModuleCount(), 0u);
}

// ---- warnings and the code page ----

TEST_F(MessagesTest, WarningReachesTheCommandWindowWithoutClassPrefixAndWithCheck) {
    MakeMainWindow();
    Services().GetOdaSystemServicesImpl().warning(
        OdString("AcDbLine failed AUDIT; AcDbCircle fixed by AUDIT"));
    ASSERT_EQ(commandWindow.entries.size(), 1u);
    // Both words lose their "AcDb" and both AUDITs become CHECK, so the replacement covers the
    // whole text and not just the first match. This direct call also ends with a newline.
    EXPECT_EQ(commandWindow.entries[0].text, "\nLine failed CHECK; Circle fixed by CHECK\n");
    EXPECT_EQ(commandWindow.entries[0].kind, "output");

    // The object itself is still reachable through the application, but warnings travel through
    // the global pointer, so clearing it drops them.
    SetFxSystemServices(nullptr);
    Services().GetOdaSystemServicesImpl().warning(OdString("dropped"));
    EXPECT_EQ(commandWindow.entries.size(), 1u);
}

// The host services hand their warnings to the SDK's system services, which write them.
TEST_F(MessagesTest, HostServicesWarningReachesTheCommandWindowAsOneLine) {
    MakeMainWindow();
    // Makes these services the ones the SDK knows, which is where the host object sends its
    // warnings. The inner scope destroys the host before odUninitialize.
    odInitialize(&Services().GetOdaSystemServicesImpl());
    {
        OdStaticRxObject<CFxHostAppServicesImpl> host;
        host.warning(OdString("AcDbLine failed AUDIT"));
    }
    odUninitialize();
    ASSERT_EQ(commandWindow.entries.size(), 1u);
    // Unlike the direct call in the test above, the text arrives without a trailing newline.
    EXPECT_EQ(commandWindow.entries[0].text, "\nLine failed CHECK\n");
}

TEST_F(MessagesTest, CodePageIsTheSystemServicesOne) {
    Services().SetSystemCodePage(CP_8859_2);
    // The value is set on the outer services and read through the SDK's, so the two must not keep
    // separate code pages.
    EXPECT_EQ(Services().GetOdaSystemServicesImpl().systemCodePage(), CP_8859_2);
}
