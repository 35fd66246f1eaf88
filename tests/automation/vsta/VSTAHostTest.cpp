// The macro-integration host against a test double of the integration component, registered in
// the process's class table under the component's class: what the host asks of the component,
// what it tells the user, and what it hands its callers.
#include "CCodeDomEmitterProxy.h"
#include "CFxHistoryCommand.h"
#include "CFxVSTAHookupImpl.h"
#include "CFxVSTAImpl.h"
#include "CFxVSTASetupImpl.h"
#include "CRaDuvuzarer.h"
#include "FakeSystemServices.h"
#include "FxAtlCom.h"
#include "FxClassObjects.h"
#include "FxDatabaseTestEnvironment.h"
#include "FxFakeDocumentManager.h"
#include "FxSafeArray.h"
#include "FxVSTA.h"
#include "QDAR_AC_X.h"

#include "OdDbHostAppServices.h"
#include "OdRxObjectImpl.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The variable exists only so that its initializer runs before main and registers the environment.
// GoogleTest then owns the environment object and deletes it, so nothing here may do so.
[[maybe_unused]] ::testing::Environment* const g_database =
    ::testing::AddGlobalTestEnvironment(new FxDatabaseTestEnvironment);

// This has to equal the class id that the host asks for. With another value the host would not
// find the double, and each test that registers it would end up on the path with the failure box.
constexpr CLSID kClsidVstaIntegration = {
    0xC01AC88E, 0x3AEF, 0x4C32, {0xBD, 0xB1, 0xBA, 0xF9, 0xF3, 0x86, 0x70, 0x33}};

// Writes a null string as "(null)", so the records keep it apart from an empty one, which comes
// out as "". The length is taken from the BSTR itself and not from a terminating zero.
std::string Text(BSTR text) {
    return text ? CFxString(text, int(SysStringLen(text))).toUtf8() : std::string("(null)");
}

// Builds a one-dimensional string array whose first index is the given lower bound: with 1 and
// three names they sit at 1, 2 and 3. SafeArrayPutElement stores a copy, so the temporary string
// can free its own. The caller owns the array.
SAFEARRAY* NameArray(LONG lower, const std::vector<const char16_t*>& names) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, lower, ULONG(names.size()));
    for (std::size_t k = 0; k < names.size(); ++k) {
        const LONG index = lower + LONG(k);
        SafeArrayPutElement(array, &index, CComBSTR(names[k]));
    }
    return array;
}

// The integration component's stand-in: records every call with its arguments and answers what
// the test sets. The fixture owns it; references only count.
class FakeIntegration : public IVstaIntegration {
public:
    // Holds one entry for each recorded call, in order, so comparing the whole list also proves
    // that no other recorded call was made.
    std::vector<std::string> calls;
    HRESULT loadResult = S_OK;
    HRESULT unloadResult = S_OK;
    // One result shared by the setup calls, from SetContext to CleanShortcuts; a test changes it
    // between calls.
    HRESULT setupResult = S_OK;
    // Makes the answer of GetMacros.
    std::function<HRESULT(SAFEARRAY**)> macros;
    // The lines of the EmitCommands calls one after another. The calls list holds only the lower
    // bound of each array, so the two are checked separately.
    std::vector<std::string> emitted;
    bool loadSawApplication = false;
    // Public so that tests can check the balance. Reaching zero deletes nothing.
    int refs = 0;

    // IUnknown, IDispatch and the component's own interface share one pointer. A success adds a
    // reference that the host must give back, which the tests read from refs.
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (iid != IID_IUnknown && iid != IID_IDispatch && iid != IID_IVstaIntegration) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IVstaIntegration*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ULONG(++refs); }
    ULONG Release() override { return ULONG(--refs); }
    // The four IDispatch methods are stubs, because the tests expect the host to use the
    // component's own methods and not late binding.
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, uint16_t, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    HRESULT Load(IAcadApplication* application, BSTR hostId) override {
        // Only whether an application came along is kept; the pointer itself is not stored or
        // used.
        loadSawApplication = application != nullptr;
        calls.push_back("Load " + Text(hostId));
        return loadResult;
    }
    HRESULT Unload() override { return Record("Unload", unloadResult); }
    HRESULT StartMacroRecording() override { return Record("StartMacroRecording", S_OK); }
    HRESULT EmitCommands(SAFEARRAY* commands) override {
        // The starting values make an empty range, so the loop below does not run should a bound
        // not be readable. An array without elements also gives an empty range, 0 to -1, yet its
        // call is still recorded.
        LONG lower = -1;
        LONG upper = -2;
        SafeArrayGetLBound(commands, 1, &lower);
        SafeArrayGetUBound(commands, 1, &upper);
        calls.push_back("EmitCommands from " + std::to_string(lower));
        for (LONG k = lower; k <= upper; ++k) {
            // SafeArrayGetElement hands out a copy that this string frees. It is declared inside
            // the loop because writing through the address of a CComBSTR that already holds a
            // string would leak the old one.
            CComBSTR line;
            SafeArrayGetElement(commands, &k, &line);
            emitted.push_back(Text(line));
        }
        return S_OK;
    }
    HRESULT StopMacroRecording() override { return Record("StopMacroRecording", S_OK); }
    HRESULT GetMacros(SAFEARRAY** answer) override {
        calls.push_back("GetMacros");
        // A test that sets no function gets a failure and no array.
        return macros ? macros(answer) : E_NOTIMPL;
    }
    HRESULT ExecuteMacro(BSTR name) override { return Record("ExecuteMacro " + Text(name), S_OK); }
    HRESULT EditMacro(BSTR name) override { return Record("EditMacro " + Text(name), S_OK); }
    HRESULT SetContext(BSTR hostId, BSTR manufacturer, BSTR rootPath) override {
        return Record("SetContext " + Text(hostId) + " | " + Text(manufacturer) + " | " + Text(rootPath),
                      setupResult);
    }
    HRESULT SetupHost(LONG force) override {
        return Record("SetupHost " + std::to_string(force), setupResult);
    }
    HRESULT BuildShortcutPaths() override { return Record("BuildShortcutPaths", setupResult); }
    HRESULT CreateShortcuts() override { return Record("CreateShortcuts", setupResult); }
    HRESULT CleanShortcuts() override { return Record("CleanShortcuts", setupResult); }

private:
    // Notes the call before returning the prepared result, so calls that are made to fail appear
    // in the list too.
    HRESULT Record(const std::string& call, HRESULT result) {
        calls.push_back(call);
        return result;
    }
};

// The creator given to the class factory is a plain function without a fixture to refer to, so it
// finds the current test's double here. SetUp sets the pointer and TearDown clears it.
FakeIntegration* g_integration = nullptr;

// Hands out the same double each time with one more reference, instead of making a new object; the
// outer object is ignored.
HRESULT CreateIntegration(IUnknown*, REFIID iid, void** object) {
    return g_integration->QueryInterface(iid, object);
}

// Message boxes as "caption flags: text"; an active drawing when the test gives one.
class BoxServices : public FakeSystemServices {
public:
    // Joins the three arguments into one line, so that one comparison checks the caption, the
    // flags and the text, and the length of the list tells how many boxes were shown.
    int MessageBox(const CFxString& text, const CFxString& caption, int flags) override {
        boxes.push_back(caption.toUtf8() + " " + std::to_string(flags) + ": " + text.toUtf8());
        return 1;
    }
    CFxDocumentManager* GetDocumentManager() override { return &documents; }
    std::vector<std::string> boxes;
    FxFakeDocumentManager documents;
};

// Makes createDatabase build a CFxDatabaseImpl. The recording test relies on this when it casts
// the new database to that type without a check.
class DrawingHost : public OdDbHostAppServices {
public:
    OdRxClass* databaseClass() const override { return CFxDatabaseImpl::desc(); }
};

// An open drawing and nothing else.
class DrawingDocument : public CFxDocument {
public:
    explicit DrawingDocument(CFxDatabase* database) { m_database = database; }
    // The document lives on the test's stack, so counting references must not delete it.
    void addRef() override {}
    void release() override {}
    CFxAPI* GetFxAPI() override { return nullptr; }
    CFxUserIO* GetFxUserIO() override { return nullptr; }
    CFxView* GetActiveFxView() override { return nullptr; }
    CFxSelectionSet* GetFxSelectionSet() override { return nullptr; }
    CFxSelectionSet* GetWorkingSelectionSet() override { return nullptr; }
    CFxSelectionSet* CreateSelectionSet(int, bool) override { return nullptr; }
    CFxInputPointManager* GetFxInputPointManager() override { return nullptr; }
    CFxHistoryCommandStore* GetHistoryCommands() override { return nullptr; }
    CFxString GetHistoryText() override { return CFxString(); }
    void AttachDatabase(CFxDatabase*) override {}
    QWidget* GetViewWidget() override { return nullptr; }
    QWidget* GetDocumentWindow() override { return nullptr; }
    CFxScriptEngine* GetFxScriptEngine() override { return nullptr; }
    CFxCommandContext* GetFxCommandContext() override { return nullptr; }
    bool IsEntitySelectionActive() override { return false; }
    bool IsSingleEntitySelectionActive() override { return false; }
    bool IsCrosslineSelectionActive() override { return false; }
    bool IsValid() override { return true; }
    void Redraw() override {}
    void UnloadRasterImages() override {}
    CKVTWrapper* GetKVTWrapper() override { return nullptr; }
    CQuollEngine* GetLISPEngine() override { return nullptr; }
    CDaVIRIKernelImpl* GetLISPKernel() override { return nullptr; }
    CFxUserIOImpl* GetUserIOImpl() override { return nullptr; }
    QWidget* GetOverallWindowWidget() override { return nullptr; }
    void* QueryOverallWindow(int) override { return nullptr; }
    bool IsCommandActive() override { return false; }
    void DetachDatabase() override {}
    void Uninitialize() override {}
    void Initialize() override {}
};

const std::string kFailedBox = "Load VSTA Integration 4096: VSTA Application Integration failed to load!";

class VSTAHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetFxSystemServices(&services);
        g_integration = &integration;
    }
    // The host is released first, because releasing a loaded host still calls Unload on the
    // double. Only then are the class registration, the pointer to the double and the system
    // services taken away. A test may have released the host itself, so a second release has to do
    // nothing.
    void TearDown() override {
        ReleaseFxVSTA();
        if (cookie)
            CoRevokeClassObject(cookie);
        g_integration = nullptr;
        SetFxSystemServices(nullptr);
    }

    // Registers the double as the integration component's class.
    void RegisterIntegration() {
        IUnknown* factory = nullptr;
        ASSERT_EQ(CComClassFactory::Create(&CreateIntegration, &factory), S_OK);
        ASSERT_EQ(CoRegisterClassObject(kClsidVstaIntegration, factory, CLSCTX_INPROC_SERVER,
                                        REGCLS_MULTIPLEUSE, &cookie),
                  S_OK);
        // The class table holds its own reference to the factory until TearDown revokes the
        // cookie, so the one from Create is given back here.
        factory->Release();
    }
    // GetFxVSTA makes the host on first use and returns the same one afterwards, so a test has to
    // call RegisterIntegration before it first uses this or setup(). Neither helper checks for
    // null, which is why the test with missing objects calls the accessors directly.
    CFxVSTAHookup& hookup() { return *GetFxVSTA()->GetHookup(); }
    CFxVSTASetup& setup() { return *GetFxVSTA()->GetSetup(); }

    BoxServices services;
    FakeIntegration integration;
    DWORD cookie = 0;
};

TEST_F(VSTAHostTest, WithoutTheComponentOneBoxThenEveryOperationFailsQuietly) {
    CFxVSTAImpl* vsta = GetFxVSTA();
    ASSERT_NE(vsta, nullptr);
    EXPECT_EQ(GetFxVSTA(), vsta);
    EXPECT_EQ(vsta->GetIntegration(), nullptr);
    EXPECT_FALSE(vsta->IsLoaded());
    EXPECT_FALSE(hookup().Load(nullptr, u"host"));
    // The fixture's own address and -7 are marks that no real answer would give. They are only
    // compared, not followed, and show that the outputs were left alone.
    char16_t** names = reinterpret_cast<char16_t**>(this);
    int count = -7;
    // Without the component the result is still S_OK although nothing is written. A caller
    // therefore has to initialize both outputs and cannot read names just because the call
    // succeeded.
    EXPECT_EQ(hookup().GetMacros(&names, &count), S_OK);
    EXPECT_EQ(names, reinterpret_cast<char16_t**>(this));
    EXPECT_EQ(count, -7);
    EXPECT_EQ(hookup().StartMacroRecording(), nullptr);
    hookup().ExecuteMacro(u"Macro1");
    hookup().EditMacro(u"Macro1");
    hookup().Unload();
    EXPECT_FALSE(setup().SetContext(QStringLiteral("host")));
    EXPECT_FALSE(setup().SetupHost(true));
    EXPECT_FALSE(setup().BuildShortcutPaths());
    EXPECT_FALSE(setup().CreateShortcuts());
    EXPECT_FALSE(setup().CleanShortcuts());
    // One box covers the whole series of calls above: the missing component is reported once and
    // not again for each operation.
    EXPECT_EQ(services.boxes, std::vector<std::string>{kFailedBox});
    // Released here and not only in TearDown, so that the three global pointers can be checked
    // afterwards.
    ReleaseFxVSTA();
    EXPECT_EQ(FxVSTAGlobals().vsta, nullptr);
    EXPECT_EQ(FxVSTAGlobals().setup, nullptr);
    EXPECT_EQ(FxVSTAGlobals().hookup, nullptr);
    EXPECT_TRUE(integration.calls.empty());
}

TEST_F(VSTAHostTest, LoadCallsTheComponentOnceAndUnloadClearsTheFlagEvenWhenTheCallFails) {
    RegisterIntegration();
    EXPECT_TRUE(services.boxes.empty());
    EXPECT_TRUE(hookup().Load(nullptr, u"TarvekHost"));
    // The second Load succeeds from the loaded flag alone; the record at the end holds "Load
    // TarvekHost" only once.
    EXPECT_TRUE(hookup().Load(nullptr, u"TarvekHost"));
    EXPECT_TRUE(GetFxVSTA()->IsLoaded());
    EXPECT_FALSE(integration.loadSawApplication);
    // Even a failing Unload must clear the flag. Otherwise the next Load would be answered from
    // the flag and would not reach the component.
    integration.unloadResult = E_FAIL;
    hookup().Unload();
    EXPECT_FALSE(GetFxVSTA()->IsLoaded());
    integration.loadResult = E_FAIL;
    // With the flag cleared this Load goes through to the component, whose failure leaves the host
    // unloaded. The null host id arrives as a null string, recorded as "(null)".
    EXPECT_FALSE(hookup().Load(nullptr, nullptr));
    EXPECT_FALSE(GetFxVSTA()->IsLoaded());
    EXPECT_EQ(integration.calls, (std::vector<std::string>{"Load TarvekHost", "Unload", "Load (null)"}));
}

TEST_F(VSTAHostTest, ReleaseUnloadsALoadedHostAndLetsGoOfTheComponent) {
    RegisterIntegration();
    ASSERT_TRUE(hookup().Load(nullptr, u"host"));
    // How many references the host holds is left open; what counts is that the number is back at
    // zero after the release.
    EXPECT_GT(integration.refs, 0);
    ReleaseFxVSTA();
    // The test did not call Unload itself, so the second entry comes from releasing a host that
    // was still loaded.
    EXPECT_EQ(integration.calls, (std::vector<std::string>{"Load host", "Unload"}));
    EXPECT_EQ(FxVSTAGlobals().vsta, nullptr);
    EXPECT_EQ(FxVSTAGlobals().setup, nullptr);
    EXPECT_EQ(FxVSTAGlobals().hookup, nullptr);
    EXPECT_EQ(integration.refs, 0);
    // A host that was never loaded is not unloaded.
    integration.calls.clear();
    // The globals were cleared above, so this makes a new host that has not been loaded.
    GetFxVSTA();
    ReleaseFxVSTA();
    EXPECT_TRUE(integration.calls.empty());
}

TEST_F(VSTAHostTest, GetMacrosCopiesTheNamesFromAnyLowerBound) {
    RegisterIntegration();
    // Taken before the call and compared at the end. An array that comes with a success passes to
    // the host, which has to destroy it after copying the names.
    const long arraysBefore = FxLiveSafeArrayCount();
    // The names sit at indexes 1 to 3 and must come out at 0 to 2, so the host has to subtract the
    // lower bound. The empty name in the middle must keep its place as an empty string.
    integration.macros = [](SAFEARRAY** answer) {
        *answer = NameArray(1, {u"Alpha", u"", u"Gamma"});
        return S_OK;
    };
    char16_t** names = nullptr;
    int count = 0;
    ASSERT_EQ(hookup().GetMacros(&names, &count), S_OK);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(std::u16string(names[0]), u"Alpha");
    EXPECT_EQ(std::u16string(names[1]), u"");
    EXPECT_EQ(std::u16string(names[2]), u"Gamma");
    // The caller owns the result: first each name, then the list itself, both freed with delete[].
    for (int k = 0; k < count; ++k)
        delete[] names[k];
    delete[] names;
    EXPECT_EQ(FxLiveSafeArrayCount(), arraysBefore);
}

// What the component answers that is no list of names: the failure comes back, the outputs stay
// as they were and no array is left behind.
TEST_F(VSTAHostTest, GetMacrosReturnsAFailedOrWrongAnswerWithTheOutputsUntouched) {
    // Each case pairs an answer of the component with the result the host must return; name only
    // labels the messages of failed checks.
    struct Case {
        const char* name;
        std::function<HRESULT(SAFEARRAY**)> answer;
        HRESULT expected;
    };
    const Case cases[] = {
        {"failed call", [](SAFEARRAY**) { return E_FAIL; }, E_FAIL},
        {"failed call with an array",
         [](SAFEARRAY** answer) {
             *answer = NameArray(0, {u"stray"});
             return E_ACCESSDENIED;
         },
         E_ACCESSDENIED},
        {"no array",
         [](SAFEARRAY** answer) {
             *answer = nullptr;
             return S_OK;
         },
         E_INVALIDARG},
        {"numbers",
         [](SAFEARRAY** answer) {
             *answer = SafeArrayCreateVector(VT_I4, 0, 2);
             // The right shape with the wrong element type: the call succeeds, but integers cannot
             // be read as names.
             return S_OK;
         },
         E_INVALIDARG},
        {"two dimensions",
         [](SAFEARRAY** answer) {
             // Two elements from index 0 in both dimensions. The elements are strings, so only the
             // number of dimensions is wrong.
             SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
             *answer = SafeArrayCreate(VT_BSTR, 2, bounds);
             return S_OK;
         },
         E_INVALIDARG},
    };
    RegisterIntegration();
    // Keeps the array that came with a failed call, so that the test can destroy it after the host
    // has returned.
    SAFEARRAY* stray = nullptr;
    for (const Case& c : cases) {
        // Wraps the case's answer to note the stray array. It captures the loop variable by
        // reference, so a new function is set in each round.
        integration.macros = [&](SAFEARRAY** answer) {
            const HRESULT hr = c.answer(answer);
            // In the case "failed call" nothing is written to the out pointer, so this reads the
            // value the host put there before calling. It has to be null, or the test would try to
            // destroy an array that does not exist.
            if (FAILED(hr))
                stray = *answer;
            return hr;
        };
        const long arraysBefore = FxLiveSafeArrayCount();
        char16_t** names = reinterpret_cast<char16_t**>(this);
        int count = -7;
        EXPECT_EQ(hookup().GetMacros(&names, &count), c.expected) << c.name;
        EXPECT_EQ(names, reinterpret_cast<char16_t**>(this)) << c.name;
        EXPECT_EQ(count, -7) << c.name;
        // An array that came with a failure is not the host's to destroy.
        if (stray)
            SafeArrayDestroy(std::exchange(stray, nullptr));
        // For numbers and for two dimensions the call itself succeeded, so stray is null and the
        // count can only be level if the host destroyed the refused array.
        EXPECT_EQ(FxLiveSafeArrayCount(), arraysBefore) << c.name;
    }
}

TEST_F(VSTAHostTest, RecordingSendsTheDrawingsCommandLinesWithoutTheMacroToolsOwn) {
    RegisterIntegration();
    // Declared before the database, so that the database is released first and its host services
    // outlast it.
    OdStaticRxObject<DrawingHost> host;
    OdDbDatabasePtr made = host.createDatabase();
    DrawingDocument document(static_cast<CFxDatabaseImpl*>(made.get()));
    services.documents.documents = {&document};
    services.documents.active = &document;

    // Expected to go out as "CIRCLE 2.5000": the first name, then the input 2.5 with four
    // decimals. The second name, "_CIRCLE", is not sent.
    std::unique_ptr<CFxHistoryCommand> circle(CFxHistoryCommand::Create("CIRCLE", "_CIRCLE", 0));
    circle->AddInput(OdResBuf::newRb(5001, 2.5));
    // Two commands that must be left out: one that belongs to the macro tools themselves and one
    // that has no name.
    std::unique_ptr<CFxHistoryCommand> tools(CFxHistoryCommand::Create("VSTAMACROS", "_VSTAMACROS", 0));
    std::unique_ptr<CFxHistoryCommand> silent(CFxHistoryCommand::Create("", "", 0));

    // Makes the host first, so that the references it takes for itself are already part of
    // refsBefore.
    GetFxVSTA();
    const int refsBefore = integration.refs;
    IEmitter* emitter = hookup().StartMacroRecording();
    ASSERT_NE(emitter, nullptr);
    // The emitter holds one reference to the component for as long as the recording runs.
    // StopMacroRecording gives it back, so the count is level again below.
    EXPECT_EQ(integration.refs, refsBefore + 1);
    // Three commands go in and one line comes out, in a single call to the component.
    emitter->EmitCommands({circle.get(), tools.get(), silent.get()});
    EXPECT_EQ(integration.emitted, std::vector<std::string>{"CIRCLE 2.5000"});

    // Without an active drawing nothing goes out.
    services.documents.active = nullptr;
    emitter->EmitCommands({circle.get()});
    hookup().StopMacroRecording(emitter);
    EXPECT_EQ(integration.refs, refsBefore);
    // Only one EmitCommands entry is expected although the emitter was used twice: without an
    // active drawing the component is not called at all, not even with an empty array.
    EXPECT_EQ(integration.calls,
              (std::vector<std::string>{"StartMacroRecording", "EmitCommands from 0", "StopMacroRecording"}));
}

TEST_F(VSTAHostTest, EmittingNoLinesStillSendsAnEmptyArray) {
    RegisterIntegration();
    // The proxy is built directly on the double, without the host and without a drawing, so only
    // the sending itself is tested.
    CCodeDomEmitterProxy emitter(&integration);
    // No lines still make an array, with bounds 0 and -1. The call is recorded with lower bound 0
    // and no line is read from it.
    EXPECT_EQ(emitter.SendCommands({}), S_OK);
    EXPECT_EQ(integration.calls, std::vector<std::string>{"EmitCommands from 0"});
    EXPECT_TRUE(integration.emitted.empty());
}

TEST_F(VSTAHostTest, MacrosRunAndOpenByName) {
    RegisterIntegration();
    hookup().ExecuteMacro(u"Module1.Draw");
    // A null name is passed on as a null string and is not turned into an empty one; the component
    // has to deal with it.
    hookup().EditMacro(nullptr);
    EXPECT_EQ(integration.calls, (std::vector<std::string>{"ExecuteMacro Module1.Draw", "EditMacro (null)"}));
}

TEST_F(VSTAHostTest, SetupPassesTheContextAndSucceedsOnlyOnS_OK) {
    RegisterIntegration();
    // The caller gives only the host id. The setup object adds the manufacturer and the path of
    // the running program, which make up the tail compared below.
    EXPECT_TRUE(setup().SetContext(QStringLiteral("TarvekHost")));
    EXPECT_TRUE(setup().SetupHost(true));
    EXPECT_TRUE(setup().BuildShortcutPaths());
    // S_FALSE is a success code, so a check with SUCCEEDED would accept it. The two calls that
    // follow must return false, which takes a comparison with S_OK itself.
    integration.setupResult = S_FALSE;
    EXPECT_FALSE(setup().CreateShortcuts());
    // A null QString reaches the component as a null string, recorded as "(null)".
    EXPECT_FALSE(setup().SetContext(QString()));
    integration.setupResult = E_FAIL;
    EXPECT_FALSE(setup().CleanShortcuts());
    // The flag travels as a number, 1 for true and 0 for false.
    EXPECT_FALSE(setup().SetupHost(false));
    const std::string tail = " | " + CRaDuvuzarer().getManufacturer().toStdString() + " | " +
                             QCoreApplication::applicationFilePath().toStdString();
    EXPECT_EQ(integration.calls,
              (std::vector<std::string>{"SetContext TarvekHost" + tail, "SetupHost 1", "BuildShortcutPaths",
                                        "CreateShortcuts", "SetContext (null)" + tail, "CleanShortcuts",
                                        "SetupHost 0"}));
}

// Each accessor tells the user only about its own missing object.
TEST_F(VSTAHostTest, EachAccessorShowsItsBoxOnlyWhenItsOwnObjectIsMissing) {
    RegisterIntegration();
    CFxVSTAImpl* vsta = GetFxVSTA();
    EXPECT_NE(vsta->GetSetup(), nullptr);
    EXPECT_NE(vsta->GetHookup(), nullptr);
    EXPECT_TRUE(services.boxes.empty());

    // The global is set to null in the same step as the deletion, so GetSetup finds it missing and
    // the later release does not delete it a second time.
    delete std::exchange(FxVSTAGlobals().setup, nullptr);
    EXPECT_EQ(vsta->GetSetup(), nullptr);
    EXPECT_NE(vsta->GetHookup(), nullptr);
    EXPECT_EQ(services.boxes,
              std::vector<std::string>{"Load VSTA Integration 4096: VSTASetup was not loaded!"});

    services.boxes.clear();
    // A new setup object is put in, so that now only the hookup is missing and a box about the
    // setup would be an error.
    FxVSTAGlobals().setup = CreateVSTASetup();
    // The hookup is not replaced, so ReleaseFxVSTA in TearDown also has to cope with a host that
    // lacks one.
    delete std::exchange(FxVSTAGlobals().hookup, nullptr);
    EXPECT_NE(vsta->GetSetup(), nullptr);
    EXPECT_EQ(vsta->GetHookup(), nullptr);
    EXPECT_EQ(services.boxes,
              std::vector<std::string>{"Load VSTA Integration 4096: VSTAHookup was not loaded!"});
}

} // namespace
