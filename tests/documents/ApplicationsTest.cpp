// Add-on application records and their registry: naming and typing, the profile texts, loading
// through a document's extension interface or the module linker, and the registry's policy.
#include "DocumentFixture.h"
#include "FakeSystemServices.h"

#include "CFxAppInfoImpl.h"
#include "CFxApplicationsImpl.h"
#include "CFxModuleEvents.h"
#include "OdRxDynamicLinker.h"
#include "OdRxInit.h"
#include "OdRxSystemServices.h"

#include <QFile>
#include <QTemporaryDir>
#include <utility>

namespace {

// Counts the module events, by event.
class EventCounter : public CFxModuleEvents::Listener {
public:
    // Listeners are registered by address, so the destructor has to take this one out again before
    // the object goes.
    EventCounter() { CFxModuleEvents::AddListener(this); }
    ~EventCounter() override { CFxModuleEvents::RemoveListener(this); }
    // Keeps the events in the order they arrive, so a test can check their sequence as well as
    // their number.
    void OnModuleEvent(int event, void*) override { events.push_back(event); }
    std::vector<int> events;
};

// The literals are joined at compile time, so FX_BIN_DIR has to be a string literal. The module
// test gives the linker the same folder to search.
const QString kTestModule = QStringLiteral(FX_BIN_DIR "/SdkTestModule_3.05_9.tx");

} // namespace

// The name is the last part of the path in upper case, extension included, and the type comes from
// the extension in any case. "/x/archive.tar.gz" keeps both of its extensions in the name and gets
// type 0, as does a file without an extension.
TEST(AppInfoTest, NameAndTypeFollowTheFile) {
    const struct {
        const char* file;
        const char* name;
        int type;
    } cases[] = {
        {"/work/lisp/tools.LSP", "TOOLS.LSP", CFxAppInfo::kLisp},
        {"menu.mnl", "MENU.MNL", CFxAppInfo::kLisp},
        {"/x/ext.Dll", "EXT.DLL", CFxAppInfo::kDll},
        {"/x/libext.so", "LIBEXT.SO", CFxAppInfo::kDll},
        {"/x/mymod.tx", "MYMOD.TX", CFxAppInfo::kTx},
        {"/x/archive.tar.gz", "ARCHIVE.TAR.GZ", 0},
        {"/x/mymod", "MYMOD", 0},
    };
    for (const auto& c : cases) {
        const CFxAppInfoImpl record{CFxString(c.file)};
        EXPECT_EQ(record.GetName().toQString(), QString(c.name)) << c.file;
        EXPECT_EQ(record.GetType(), c.type) << c.file;
        EXPECT_EQ(record.GetFile().toQString(), QString(c.file));
        // A new record starts with the LOAD reason and not loaded, whatever its type.
        EXPECT_EQ(record.GetReasons(), CFxAppInfo::kLoad);
        EXPECT_EQ(record.GetState(), CFxAppInfo::kNotLoaded);
        EXPECT_FALSE(record.GetUserFlag());
    }
}

// Each reason is one bit and a combination joins the words with "|": 10 is 2 + 8, so
// "STARTUP|LOAD". Reading back is not always the inverse: neither 0 nor 64 has a word, and the
// empty text reads as 16, DISABLE.
TEST(AppInfoTest, ProfileTextsReadBack) {
    const struct {
        int reasons;
        const char* text;
        int readBack;
    } reasons[] = {
        {1, "PROXY", 1},
        {2, "STARTUP", 2},
        {4, "COMMAND", 4},
        {8, "LOAD", 8},
        {16, "DISABLE", 16},
        {32, "TRANSPARENT", 32},
        {10, "STARTUP|LOAD", 10}, // a combination keeps every reason
        {0, "", 16},
        {64, "", 16},
    };
    for (const auto& r : reasons) {
        EXPECT_EQ(CFxAppInfoImpl::ReasonsText(r.reasons).toQString(), QString(r.text)) << r.reasons;
        EXPECT_EQ(CFxAppInfoImpl::ReasonsOfText(CFxString(r.text)), r.readBack) << r.reasons;
    }
    EXPECT_EQ(CFxAppInfoImpl::ReasonsOfText(CFxString("startup")), 16); // texts compare exactly
    // One unknown word spoils the whole text: the result is 16, not the 2 that STARTUP alone would
    // give.
    EXPECT_EQ(CFxAppInfoImpl::ReasonsOfText(CFxString("STARTUP|BOGUS")), 16);

    // Types have no such fallback to a real value: 1 and 0 both give an empty text, which reads as
    // 0.
    const struct {
        int type;
        const char* text;
        int readBack;
    } types[] = {{2, "LISP", 2}, {4, "DLL", 4}, {8, "TX", 8}, {1, "", 0}, {0, "", 0}};
    for (const auto& t : types) {
        EXPECT_EQ(CFxAppInfoImpl::TypeText(t.type).toQString(), QString(t.text)) << t.type;
        EXPECT_EQ(CFxAppInfoImpl::TypeOfText(CFxString(t.text)), t.readBack) << t.type;
    }
}

// The fake interface answers with `api.result` and records its calls, so the test sees both the
// state a record ends in and whether anything was called at all.
TEST_F(DocumentTest, LispAndLibraryRecordsLoadThroughTheExtensionInterface) {
    CFxDocumentImpl* d = NewDocument();
    FakeAPI& api = API(d);
    CFxAppInfoImpl lisp{CFxString("/x/tools.lsp")};
    CFxAppInfoImpl library{CFxString("/x/ext.dll")};

    EXPECT_TRUE(lisp.Load(nullptr)); // no document: nothing to call
    EXPECT_EQ(lisp.GetState(), CFxAppInfo::kLoaded);
    EXPECT_TRUE(api.calls.empty());
    EXPECT_TRUE(lisp.Unload(d)); // the engine keeps what the file defined
    EXPECT_EQ(lisp.GetState(), CFxAppInfo::kNotLoaded);
    EXPECT_TRUE(api.calls.empty());

    api.result = -5001;
    EXPECT_FALSE(library.Load(d));
    EXPECT_EQ(library.GetState(), CFxAppInfo::kLoadFailed);
    // Unloading from the failed state succeeds without a call, even though `api.result` still
    // holds the failing value.
    EXPECT_TRUE(library.Unload(d)); // not loaded: nothing to do
    api.result = 5100;
    EXPECT_TRUE(library.Load(d));
    EXPECT_TRUE(lisp.Load(d));
    api.result = -5003;
    // A refused unload leaves the record loaded, so its state still matches the library, which has
    // not gone.
    EXPECT_FALSE(library.Unload(d));
    EXPECT_EQ(library.GetState(), CFxAppInfo::kLoaded);
    // The library is loaded twice because its first attempt failed. The only unload is the refused
    // one; neither the failed record nor the Lisp record asked for any.
    EXPECT_EQ(api.calls, (std::vector<std::string>{"load /x/ext.dll", "load /x/ext.dll", "lisp /x/tools.lsp",
                                                   "unload /x/ext.dll"}));
    d->Uninitialize();
}

TEST_F(DocumentTest, ModuleRecordLoadsOnceThroughTheLinker) {
    // This setting is static and outlasts the test, so the last line empties it again.
    OdRxSystemServices::setModuleFolders({OdString(FX_BIN_DIR)});
    // Has to exist before the first Load, or that load's events would be missed.
    EventCounter counter;
    CFxAppInfoImpl module{CFxString(kTestModule)};
    EXPECT_TRUE(module.Load(nullptr));
    EXPECT_TRUE(module.Load(nullptr));
    // Both events come from the first Load; the second finds the module loaded, succeeds and
    // announces nothing.
    EXPECT_EQ(counter.events, (std::vector<int>{1, 3}));
    EXPECT_FALSE(odrxDynamicLinker()->getModule(module.GetFile().toOdString()).isNull());

    EXPECT_TRUE(module.Unload(nullptr));
    EXPECT_EQ(counter.events, (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(module.GetState(), CFxAppInfo::kNotLoaded);
    // The record's state alone would not prove the unload, so the linker is asked as well.
    EXPECT_TRUE(odrxDynamicLinker()->getModule(module.GetFile().toOdString()).isNull());

    CFxAppInfoImpl missing{CFxString(FX_BIN_DIR "/NoSuchModule.tx")};
    EXPECT_FALSE(missing.Load(nullptr));
    EXPECT_EQ(missing.GetState(), CFxAppInfo::kLoadFailed);
    OdRxSystemServices::setModuleFolders({});
}

// The pointers from AddApplication are compared and used after more records have been added, so a
// record has to keep its address while the registry grows.
TEST_F(DocumentTest, RegistryFindsLoadsAndRemovesRecords) {
    CFxDocumentImpl* d = NewDocument();
    FakeAPI& api = API(d);
    CFxApplicationsImpl registry;
    CFxAppInfo* lisp = registry.AddApplication(CFxString("/x/Tools.lsp"));
    lisp->SetReasons(CFxAppInfo::kStartup);
    CFxAppInfo* module = registry.AddApplication(CFxString("/x/mymod.tx"));
    CFxAppInfo* untyped = registry.AddApplication(CFxString("/x/other.arx"));
    untyped->SetType(CFxAppInfo::kUntyped);

    // A full path matches in any case. A bare name, with or without its extension, finds only
    // modules.
    EXPECT_EQ(registry.FindApplication(CFxString("/X/TOOLS.LSP")), lisp);
    EXPECT_EQ(registry.FindApplication(CFxString("mymod")), module);
    EXPECT_EQ(registry.FindApplication(CFxString("MYMOD.tx")), module);
    EXPECT_EQ(registry.FindApplication(CFxString("tools")), nullptr); // names only for modules
    // There are three records, at 0 to 2; an index on either side of that range gives null.
    EXPECT_EQ(registry.GetAt(3), nullptr);
    EXPECT_EQ(registry.GetAt(-1), nullptr);
    // Starts with a record that does not belong in the answer, to show that the getters replace
    // the vector's content and do not append to it.
    std::vector<CFxAppInfo*> found{module};
    registry.GetStartupApplications(found);
    EXPECT_EQ(found, std::vector<CFxAppInfo*>{lisp});
    registry.GetUntypedApplications(found);
    EXPECT_EQ(found, std::vector<CFxAppInfo*>{untyped});

    // Loading by request works before start-up has enabled loading; the policy's loads do not.
    registry.LoadApplications(d, CFxApplicationsImpl::kAllTypes, CFxApplicationsImpl::kAllReasons);
    EXPECT_TRUE(api.calls.empty());
    // An unknown file gets a record of its own, with the COMMAND reason, and is loaded at once.
    CFxAppInfo* requested = registry.LoadApplication(d, CFxString("/x/new.lsp"));
    EXPECT_EQ(requested->GetReasons(), CFxAppInfo::kCommand);
    EXPECT_EQ(requested->GetState(), CFxAppInfo::kLoaded);
    // Asking again reuses the record, so the count stays at 4, but the Lisp file is loaded a
    // second time.
    EXPECT_EQ(registry.LoadApplication(d, CFxString("/x/new.lsp")), requested);
    EXPECT_EQ(registry.GetCount(), 4);

    registry.LoadStartupApplications(); // no module has the STARTUP reason
    // Loading is enabled by now. Type and reason both have to match: Tools.lsp is loaded, while
    // new.lsp is Lisp too but has only the COMMAND reason.
    registry.LoadApplications(d, CFxAppInfo::kLisp, CFxAppInfo::kStartup);
    EXPECT_EQ(api.calls,
              (std::vector<std::string>{"lisp /x/new.lsp", "lisp /x/new.lsp", "lisp /x/Tools.lsp"}));
    // Also turns the policy's loading off again: the same request as before now adds no fourth
    // call.
    registry.UnloadAllApplications();
    EXPECT_EQ(lisp->GetState(), CFxAppInfo::kNotLoaded);
    registry.LoadApplications(d, CFxAppInfo::kLisp, CFxAppInfo::kStartup);
    EXPECT_EQ(api.calls.size(), 3u);

    // One matching bit is enough. Tools.lsp and new.lsp go, which leaves the two records that
    // still have the LOAD reason, and `lisp` and `requested` are not used after this.
    registry.RemoveApplications(CFxAppInfo::kStartup | CFxAppInfo::kCommand);
    EXPECT_EQ(registry.GetCount(), 2);
    registry.RemoveApplication(module);
    // The records close up: the untyped one moves from index 1 to 0.
    EXPECT_EQ(registry.GetAt(0), untyped);
    EXPECT_EQ(registry.GetFileTypeName(CFxString("a.FAS")).toQString(), QString("Lisp file"));
    // An extension without a description of its own is returned as it is.
    EXPECT_EQ(registry.GetFileTypeName(CFxString("a.arx")).toQString(), QString("arx"));
    d->Uninitialize();
}

namespace {

// A support folder with files, found by name as the program's file search finds them.
class SupportFolder {
public:
    // ASSERT_TRUE needs a function that returns void, and a failure leaves only this function. The
    // file is closed when `file` goes out of scope, so the text is on disk on return.
    void Write(const QString& name, const QByteArray& text) {
        QFile file(m_dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // An empty string means that the file was not found.
    CFxString Find(const CFxString& name) const {
        const QString path = m_dir.filePath(name.toQString());
        return QFile::exists(path) ? CFxString(path) : CFxString();
    }
    QString Path(const QString& name) const { return m_dir.filePath(name); }

private:
    // Deletes the folder and its files when the test ends.
    QTemporaryDir m_dir;
};

} // namespace

TEST(ApplicationsTest, StartupListRegistersTheModulesItNames) {
    SupportFolder support;
    FakeSystemServices services;
    services.findFile = [&](const CFxString& name) { return support.Find(name); };
    // The services are a local object, so the test has to take the pointer out again before it
    // returns.
    SetFxSystemServices(&services);
    CFxApplicationsImpl registry;
    registry.ReadStartupList(nullptr); // no "startup.rx": nothing added
    EXPECT_EQ(registry.GetCount(), 0);

    support.Write("mymod.tx", "");
    support.Write("mymod.arx.tx", "");
    // Five entries give two records. "mymod" and "mymod.arx" are found with ".tx" added, the third
    // entry names the first module again, "missing" has no file and the last line is blank. The
    // first line ends in CR LF, and the CR must not become part of the name.
    support.Write("startup.rx", "mymod\r\nmymod.arx\nMYMOD.TX\nmissing\n\n");
    registry.ReadStartupList(nullptr);
    // Stops here on a wrong count, because GetAt gives null beyond the end and the lines below use
    // its result.
    ASSERT_EQ(registry.GetCount(), 2);
    CFxAppInfo* bare = registry.GetAt(0);
    EXPECT_EQ(bare->GetName().toQString(), QString("MYMOD.TX"));
    EXPECT_EQ(bare->GetFile().toQString(), support.Path("mymod.tx"));
    EXPECT_EQ(bare->GetType(), CFxAppInfo::kTx);
    EXPECT_EQ(bare->GetReasons(), CFxAppInfo::kLoad);
    EXPECT_EQ(registry.GetAt(1)->GetName().toQString(), QString("MYMOD.ARX.TX"));
    registry.ReadStartupList(nullptr); // read again: all known
    EXPECT_EQ(registry.GetCount(), 2);
    SetFxSystemServices(nullptr);
}

TEST_F(DocumentTest, InitialisedDrawingLoadsItsApplicationsAndRunsTheStartupScriptOnce) {
    FakeSystemServices services;
    SetFxSystemServices(&services);
    CFxDocumentImpl* d = NewDocument();
    CFxApplicationsImpl registry;
    QString script = QStringLiteral("/x/main.scr");
    // Hands out the script once and leaves an empty string behind, so the second initialisation
    // has none to run.
    registry.SetStartupScriptSource([&script] { return std::exchange(script, QString()); });
    // Enables the policy's loading; without it the start-up records below would not load.
    registry.LoadStartupApplications();
    registry.AddApplication(CFxString("/x/startup.lsp"))->SetReasons(CFxAppInfo::kStartup);
    registry.AddApplication(CFxString("/x/later.lsp"));
    // An extension library registered for start-up loads with each drawing as well.
    registry.AddApplication(CFxString("/x/startup.so"))->SetReasons(CFxAppInfo::kStartup);
    registry.AddApplication(CFxString("/x/later.so"));

    // The script must not be used up by this call, since the macro is still expected once a
    // drawing is attached.
    registry.OnDocumentInitialized(d); // no drawing yet: nothing happens
    EXPECT_TRUE(services.macros.empty());
    EXPECT_TRUE(API(d).calls.empty());

    CFxDatabaseImplPtr drawing = NewDrawing();
    d->AttachDatabase(drawing.get());
    drawing->setLSPALOAD(OdString("/x/per drawing.lsp"));
    registry.OnDocumentInitialized(d);
    registry.OnDocumentInitialized(d);
    EXPECT_EQ(services.macros, std::vector<std::string>{"quiet _LOADSCRIPT /x/main.scr\n"});
    // Each initialisation loads the start-up Lisp file, then the start-up library, then the
    // drawing's own LSPALOAD file. The two "later" files have only the default LOAD reason and do
    // not appear.
    EXPECT_EQ(API(d).calls,
              (std::vector<std::string>{"lisp /x/startup.lsp", "load /x/startup.so",
                                        "eval (load \"/x/per drawing.lsp\")", "lisp /x/startup.lsp",
                                        "load /x/startup.so", "eval (load \"/x/per drawing.lsp\")"}));

    // A script whose name has blanks is quoted, so that the macro reads the whole name.
    CFxApplicationsImpl other;
    // Loading was never enabled for this registry; the start-up script does not depend on it.
    other.SetStartupScriptSource([] { return QStringLiteral("/x/my scripts/a.scr"); });
    other.OnDocumentInitialized(d);
    EXPECT_EQ(services.macros.back(), "quiet _LOADSCRIPT \"/x/my scripts/a.scr\"\n");
    SetFxSystemServices(nullptr);
    d->Uninitialize();
}

TEST_F(DocumentTest, ClosingDrawingTellsTheExtensionsAndUnloadsItsLibraries) {
    CFxDocumentImpl* d = NewDocument();
    FakeAPI& api = API(d);
    CFxApplicationsImpl registry;
    registry.LoadStartupApplications();
    CFxAppInfo* library = registry.LoadApplication(d, CFxString("/x/ext.dll"));
    registry.DocumentToBeDestroyed(d); // no drawing: no message, but its libraries unload
    EXPECT_EQ(library->GetState(), CFxAppInfo::kNotLoaded);
    EXPECT_TRUE(api.messages.empty());

    CFxDatabaseImplPtr drawing = NewDrawing();
    d->AttachDatabase(drawing.get());
    // The library is already unloaded, so closing again adds a message but no second unload call.
    registry.DocumentToBeDestroyed(d);
    registry.DocumentDestroyed(d, CFxString("/x/plan.dwg"));
    EXPECT_EQ(api.messages, (std::vector<int>{6, 7}));
    EXPECT_EQ(api.calls, (std::vector<std::string>{"load /x/ext.dll", "unload /x/ext.dll"}));
    d->Uninitialize();
}
