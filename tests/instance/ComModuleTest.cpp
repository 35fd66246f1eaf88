// The automation server module: switches, registration, class objects and idle quit.
#include "CFxCOMModule.h"
#include "CRegObject.h"
#include "FxClassObjects.h"
#include "FxGlobalInterfaceTable.h"
#include "FxGuid.h"
#include "FxRegistry.h"
#include "FxWaitFor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// The same class id in two forms: this one feeds FxGuid, the next is a registry path below a
// classes root. Both must change together.
const char kApplicationClsid[] = "{723232FD-862B-46A4-8DCB-E44DC33CCE0D}";
const QString kClassKey = QStringLiteral("CLSID\\{723232FD-862B-46A4-8DCB-E44DC33CCE0D}");

int g_mainCalls = 0;
// The count tells whether a command line got as far as main. A module that passed main's value on
// would return 42 where the tests expect S_OK.
int CountingMain(int, char**) {
    ++g_mainCalls;
    return 42; // not the process's result
}

// The module with its main; runs a command line as the process would.
class TestModule : public CFxCOMModule {
public:
    // No pause unless a test asks for one, so tests that are not about waiting end at once.
    explicit TestModule(MainFunction main = &CountingMain) : CFxCOMModule(main) { SetPause(0); }
    // Builds an argv for WinMain: {"/RegServer"} becomes two entries, program path and switch,
    // followed by a null pointer that argc does not count. The strings are kept in members, so the
    // pointers stay valid until the next call.
    int RunCommandLine(QStringList arguments) {
        arguments.prepend("/opt/tarvek/bin/TARVEKQT");
        m_storage.clear();
        for (const QString& argument : arguments)
            m_storage.push_back(argument.toLocal8Bit());
        m_pointers.clear();
        // Pointers are taken only once the storage is complete, since a growing vector moves its
        // elements. The reference is not const because argv needs writable characters.
        for (QByteArray& argument : m_storage)
            m_pointers.push_back(argument.data());
        m_pointers.push_back(nullptr);
        return WinMain(static_cast<int>(m_storage.size()), m_pointers.data());
    }

private:
    std::vector<QByteArray> m_storage;
    std::vector<char*> m_pointers;
};

class ComModuleTest : public ::testing::Test {
protected:
    // The storage folder and the per-user switch are process-wide. A fresh temporary folder for
    // each test means that it starts with nothing registered.
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        FxRegistry::SetStorageFolder(m_folder.path());
        AtlSetPerUserRegistration(false);
        g_mainCalls = 0;
    }
    // Runs before m_folder is destroyed, so the registry has stopped using the directory by the
    // time it is removed.
    void TearDown() override {
        FxRegistry::SetStorageFolder(QString());
        AtlSetPerUserRegistration(false);
    }

    QTemporaryDir m_folder;
};

// A class factory that counts its references.
class FakeFactory final : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (iid != IID_IUnknown && iid != IID_IClassFactory)
            return E_NOINTERFACE;
        AddRef();
        *object = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    HRESULT CreateInstance(IUnknown*, REFIID, void**) override { return E_NOTIMPL; }
    HRESULT LockServer(BOOL) override { return S_OK; }
    // Starts at 0 rather than at a creator's 1, and falling back to 0 deletes nothing, so a test
    // can compare it with 0 to see that all references were given back.
    std::atomic<ULONG> refs{0};
};

FakeFactory g_factory;

} // namespace

TEST_F(ComModuleTest, SwitchesAreWholeWordsInAnyCaseAfterDashOrSlash) {
    struct Case {
        QStringList arguments;
        bool runs;
    };
    // -RegServerX is too long and /Reg too short to match, and a path that begins with a slash or
    // contains RegServer is not a switch. The drawing.dwg row shows that a switch also counts
    // after another argument.
    const Case cases[] = {
        {{"-RegServer"}, false},
        {{"/regserver"}, false},
        {{"drawing.dwg", "-REGSERVER"}, false},
        {{"/RegServerPerUser"}, false},
        {{"-RegServerX"}, true},
        {{"/Reg"}, true},
        {{"/embedding"}, true},
        {{"-Embedding", "/p", "profile"}, true},
        {{"/home/user/drawings/plan.dwg"}, true},
        {{"/home/user/RegServer.dwg"}, true},
        {{}, true},
    };
    for (const Case& c : cases) {
        TestModule module;
        g_mainCalls = 0;
        // Keeps the RegServerPerUser row from deciding where later rows register. The registry
        // folder itself is shared by all rows.
        AtlSetPerUserRegistration(false);
        const int result = module.RunCommandLine(c.arguments);
        EXPECT_EQ(g_mainCalls, c.runs ? 1 : 0) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(result, S_OK) << c.arguments.join(' ').toStdString();
    }
}

TEST_F(ComModuleTest, RegistrationWritesScriptsAndTypeLibraryThenUnregistrationKeepsParents) {
    TestModule module;
    ASSERT_EQ(module.RunCommandLine({"/RegServer"}), S_OK);
    {
        // The scope ends this registry object before the module unregisters; the checks afterwards
        // open a new one and so read what the module left in storage.
        FxRegistry registry;
        const QString cls = "HKCR\\" + kClassKey;
        EXPECT_EQ(registry.Value(cls, "").toString(), QString("AcadApplication Class"));
        EXPECT_EQ(registry.Value(cls + "\\ProgID", "").toString(), QString("QDAR_AC_X.AcadApplication.1"));
        EXPECT_EQ(registry.Value(cls + "\\VersionIndependentProgID", "").toString(),
                  QString("QDAR_AC_X.AcadApplication"));
        // The server command is quoted so that a path with spaces stays one word; the type library
        // path further down is stored without quotes.
        EXPECT_EQ(registry.Value(cls + "\\LocalServer32", "").toString(),
                  '"' + CAtlExeModule::ModuleFileName() + '"');
        EXPECT_EQ(registry.Value(cls + "\\TypeLib", "").toString(), QString(CFxCOMModule::kLibId));
        EXPECT_TRUE(registry.KeyExists(cls + "\\Programmable"));
        EXPECT_EQ(registry.Value("HKCR\\QDAR_AC_X.AcadSecurityParams\\CurVer", "").toString(),
                  QString("QDAR_AC_X.AcadSecurityParams.1"));
        EXPECT_EQ(registry.Value("HKCR\\QDAR_AC_X.AcadLayerStateManager.1\\CLSID", "").toString(),
                  QString("{4A3E944F-4C05-4F59-AFA8-48DDD42F80AB}"));
        EXPECT_EQ(registry.Value("HKCR\\AppID\\1E8EFE09-EE7F-4119-AC5D-A58BC5230BE2", "").toString(),
                  QString("TARVEKQT"));
        EXPECT_EQ(registry.Value("HKCR\\AppID\\TARVEKQT.EXE", "AppID").toString(),
                  QString("1E8EFE09-EE7F-4119-AC5D-A58BC5230BE2"));
        const QString typeLib = QString("HKCR\\TypeLib\\") + CFxCOMModule::kLibId + "\\3.5";
        EXPECT_EQ(registry.Value(typeLib, "").toString(), QString("QDAR_AC_X"));
        EXPECT_EQ(registry.Value(typeLib + "\\409\\win64", "").toString(), CAtlExeModule::ModuleFileName());
        EXPECT_TRUE(registry.ValueNames(cls).size() == 1); // no AppID value on the class
        // Stands for another program's class. It has to be saved so that the unregistering run
        // finds it in storage, and it must survive that run.
        registry.CreateKey("HKCR\\CLSID\\{00000000-1111-2222-3333-444444444444}");
        registry.Save();
    }
    ASSERT_EQ(module.RunCommandLine({"-unregserver"}), S_OK);
    FxRegistry registry;
    // CLSID and AppID are parents shared with other servers, so only the module's own subkeys
    // below them may go.
    EXPECT_TRUE(registry.KeyExists("HKCR\\CLSID"));
    EXPECT_TRUE(registry.KeyExists("HKCR\\AppID"));
    EXPECT_TRUE(registry.KeyExists("HKCR\\CLSID\\{00000000-1111-2222-3333-444444444444}"));
    EXPECT_FALSE(registry.KeyExists("HKCR\\" + kClassKey));
    EXPECT_FALSE(registry.KeyExists("HKCR\\QDAR_AC_X.AcadApplication"));
    EXPECT_FALSE(registry.KeyExists("HKCR\\QDAR_AC_X.AcadApplication.1"));
    EXPECT_FALSE(registry.KeyExists("HKCR\\AppID\\TARVEKQT.EXE"));
    EXPECT_FALSE(registry.KeyExists(QString("HKCR\\TypeLib\\") + CFxCOMModule::kLibId));
}

TEST_F(ComModuleTest, PerUserRegistrationLeavesMachineKeysAlone) {
    TestModule module;
    ASSERT_EQ(module.RunCommandLine({"-regserverperuser"}), S_OK);
    {
        FxRegistry registry;
        // Stricter than looking for this one class: the machine hive must have no subkeys at all.
        EXPECT_TRUE(registry.SubKeys("HKLM").isEmpty());
        EXPECT_TRUE(registry.KeyExists("HKCU\\Software\\Classes\\" + kClassKey + "\\LocalServer32"));
        EXPECT_TRUE(registry.KeyExists("HKCU\\Software\\Classes\\AppID\\TARVEKQT.EXE"));
        EXPECT_TRUE(registry.KeyExists(QString("HKCU\\Software\\Classes\\TypeLib\\") + CFxCOMModule::kLibId));
    }
    ASSERT_EQ(module.RunCommandLine({"/UnregServerPerUser"}), S_OK);
    FxRegistry registry;
    EXPECT_FALSE(registry.KeyExists("HKCU\\Software\\Classes\\" + kClassKey));
    // As with machine-wide unregistration, the shared parent stays when the class below it goes.
    EXPECT_TRUE(registry.KeyExists("HKCU\\Software\\Classes\\CLSID"));
    EXPECT_TRUE(registry.SubKeys("HKLM").isEmpty());
}

// A run finds no registration and registers for the user; a run that finds one leaves it as it is.
TEST_F(ComModuleTest, RunWithoutRegistrationRegistersForTheUser) {
    TestModule module;
    ASSERT_EQ(module.RunCommandLine({}), S_OK);
    EXPECT_EQ(g_mainCalls, 1);
    {
        FxRegistry registry;
        EXPECT_EQ(registry.Value("HKCU\\Software\\Classes\\" + kClassKey + "\\LocalServer32", "").toString(),
                  '"' + CAtlExeModule::ModuleFileName() + '"');
        EXPECT_TRUE(registry.KeyExists(QString("HKCU\\Software\\Classes\\TypeLib\\") + CFxCOMModule::kLibId));
        EXPECT_FALSE(AtlGetPerUserRegistration()) << "the switch is given back";
        // A value that registration would not write: if the second run registered again, the
        // quoted server path would replace it. Save puts it where that run can read it.
        registry.SetValue("HKCU\\Software\\Classes\\" + kClassKey + "\\LocalServer32", "", QString("kept"));
        registry.Save();
    }
    ASSERT_EQ(module.RunCommandLine({}), S_OK);
    FxRegistry registry;
    EXPECT_EQ(registry.Value("HKCU\\Software\\Classes\\" + kClassKey + "\\LocalServer32", "").toString(),
              QString("kept"));
}

// A start that finds every class registered keeps a record of the hives it read, so that the
// next start skips reading them; a change to the hives afterwards brings the full check back.
TEST_F(ComModuleTest, RecordOfACompleteRegistrationLastsOnlyWhileTheHivesStayAsTheyWere) {
    TestModule module;
    const QString localServer = "HKCU\\Software\\Classes\\" + kClassKey + "\\LocalServer32";
    ASSERT_EQ(module.RunCommandLine({}), S_OK);
    // The first run had to register; this one finds everything in place, which is the condition
    // for writing the record.
    ASSERT_EQ(module.RunCommandLine({}), S_OK);
    EXPECT_TRUE(QFile::exists(m_folder.filePath("classes.checked")))
        << "the complete registration was recorded";
    {
        FxRegistry registry;
        // Makes the registration incomplete while the record still exists. A run that relied on
        // the record's existence alone would leave the key missing.
        ASSERT_EQ(registry.DeleteKeyTree(localServer), ERROR_SUCCESS);
        ASSERT_EQ(registry.Save(), ERROR_SUCCESS);
    }
    ASSERT_EQ(module.RunCommandLine({}), S_OK);
    FxRegistry registry;
    EXPECT_EQ(registry.Value(localServer, "").toString(), '"' + CAtlExeModule::ModuleFileName() + '"')
        << "the changed hive was read again and the class registered";
}

TEST_F(ComModuleTest, FailedRegistrationStepEndsWithItsCode) {
    // A plain file where a folder is needed: nothing can be created below it, so storing the
    // registry under file/registry fails.
    QFile blocker(m_folder.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    FxRegistry::SetStorageFolder(m_folder.filePath("file/registry"));
    TestModule module;
    EXPECT_EQ(module.RunCommandLine({"/RegServer"}), E_ACCESSDENIED);
    EXPECT_EQ(g_mainCalls, 0);
    // The low byte of the code becomes the exit status: 0x80070005 and 0x80004005 both give 5, and
    // -1 gives 255. In 0x80040100 the low byte is 0, which would read as success, so the status is
    // 1 instead.
    EXPECT_EQ(CAtlExeModule::ExitStatus(E_ACCESSDENIED), 5);
    EXPECT_EQ(CAtlExeModule::ExitStatus(E_FAIL), 5);
    EXPECT_EQ(CAtlExeModule::ExitStatus(MakeHResult(0x80040100)), 1);
    EXPECT_EQ(CAtlExeModule::ExitStatus(-1), 255);
    EXPECT_EQ(CAtlExeModule::ExitStatus(S_OK), 0);
}

TEST_F(ComModuleTest, ClassObjectsAreRegisteredWhileMainRunsAndFailureSkipsMain) {
    // Static so that the lambda can use it without a capture. It starts as a failure, so S_OK
    // later proves that the lookup ran.
    static HRESULT lookup = E_FAIL;
    TestModule module([](int, char**) {
        void* object = nullptr;
        // Succeeds only between registering and revoking the class objects, which is while main
        // runs. The reference it yields is released at once, so it does not blur the count checked
        // after the run.
        lookup = CoGetClassObject(FxGuid(kApplicationClsid), CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory,
                                  &object);
        if (object)
            static_cast<IClassFactory*>(object)->Release();
        ++g_mainCalls;
        return 1;
    });
    // The object is handed over with one reference, which the module has to give back by the time
    // the run ends.
    module.SetClassObjectCreator(FxGuid(kApplicationClsid), [](IUnknown** object) {
        g_factory.AddRef();
        *object = &g_factory;
        return S_OK;
    });
    EXPECT_EQ(module.RunCommandLine({"/embedding"}), S_OK);
    EXPECT_EQ(g_mainCalls, 1);
    EXPECT_EQ(lookup, S_OK);
    EXPECT_EQ(g_factory.refs, 0u); // revoked after main
    void* object = nullptr;
    // The same lookup that worked inside main now finds no class, so revoking removed the entry
    // and not just the reference.
    EXPECT_EQ(
        CoGetClassObject(FxGuid(kApplicationClsid), CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory, &object),
        REGDB_E_CLASSNOTREG);

    // Replaces the creator for the same class. Its error becomes the result of the run, and the
    // main count stays at 1 from the run before.
    module.SetClassObjectCreator(FxGuid(kApplicationClsid), [](IUnknown**) { return E_OUTOFMEMORY; });
    EXPECT_EQ(module.RunCommandLine({}), E_OUTOFMEMORY);
    EXPECT_EQ(g_mainCalls, 1);

    IGlobalInterfaceTable* table = nullptr;
    EXPECT_EQ(module.GetGITPtr(nullptr), E_POINTER);
    EXPECT_EQ(module.GetGITPtr(&table), S_OK);
    IGlobalInterfaceTable* again = nullptr;
    // A second request must yield the table already handed out, not another one.
    module.GetGITPtr(&again);
    EXPECT_EQ(table, again);
}

// The first unlock at 0 ms starts a 500 ms idle period, the lock right after it cancels that, and
// the last unlock comes at 400 ms. A server that let the first period run on would quit only 100
// ms after the last unlock; the expected quit is at about 900 ms.
TEST_F(ComModuleTest, IdleServerQuitsAfterTimeoutUnlessLockedMeanwhile) {
    static constexpr int kTimeout = 500;
    static TestModule* module = nullptr;
    static qint64 quitAfterLastUnlock = -1;
    static QElapsedTimer sinceUnlock;
    TestModule instance([](int, char**) {
        // A server that never quits is ended here, and the check below fails.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // Code 99 turns quitAfterLastUnlock into -1, which is below the accepted time.
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog.start(kFxWaitMs);
        module->Lock();
        module->Unlock(); // the last client leaves: the idle period starts
        module->Lock();   // and a new object arrives within it, which keeps the server running
        // Fires from the event loop started below, still inside the first idle period.
        QTimer::singleShot(kTimeout * 4 / 5, [] {
            sinceUnlock.start();
            module->Unlock();
        });
        const int code = QCoreApplication::exec();
        // The result is also -1 if the loop ended before the last unlock, because the clock was
        // never started then.
        quitAfterLastUnlock = code == 0 && sinceUnlock.isValid() ? sinceUnlock.elapsed() : -1;
        return code;
    });
    // The main lambda locks through this pointer, so it has to be set before the run.
    module = &instance;
    instance.SetTimeout(kTimeout);
    EXPECT_EQ(instance.RunCommandLine({}), S_OK);
    // Not before a whole idle period after the last client left (a loaded machine only adds).
    EXPECT_GE(quitAfterLastUnlock, kTimeout - 10);
    EXPECT_EQ(instance.GetLockCount(), 0);
}

// The pause after revoking the class objects is for clients that still hold an object: without
// one the module ends at once, with one it ends as soon as that client lets go.
TEST_F(ComModuleTest, ExitWaitsOnlyWhileAClientHoldsAnObject) {
    TestModule idle;
    idle.SetPause(3600 * 1000); // an hour: a wait without a client would never end in time
    EXPECT_EQ(idle.RunCommandLine({}), S_OK);
    EXPECT_EQ(g_mainCalls, 1);

    static TestModule* held = nullptr;
    static std::atomic<bool> released{false};
    static std::thread client;
    TestModule instance([](int, char**) {
        // Locked before the thread starts, so the count is already above zero when main returns,
        // however late the client gets to run.
        held->Lock(); // a client keeps an object past the end of main
        client = std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // Set before Unlock: the module may end the moment the lock is gone, and the check
            // after the run must already find true.
            released = true;
            held->Unlock();
        });
        return 0;
    });
    held = &instance;
    // The unlock after 50 ms has to cut this hour short; if it did not wake the wait, the test
    // would hang.
    instance.SetPause(3600 * 1000);
    EXPECT_EQ(instance.RunCommandLine({}), S_OK);
    EXPECT_TRUE(released) << "the module ended while the client still held its object";
    // The client may still be inside Unlock when the run returns, so it is joined before instance
    // is destroyed.
    client.join();
}
