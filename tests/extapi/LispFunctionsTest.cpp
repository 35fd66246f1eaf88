// The LISP operations of the extension API: the forwards to the document's LISP engine, the
// values handed to it, application names, evaluations that may not nest and the list of loaded
// applications; then the real engine with the test extension loaded into it.
#include "FxApiTestFixture.h"

#include "CDaVIRIKernelImpl.h"
#include "CFxBagFilerImpl.h"
#include "FxDbExtensions.h"
#include "CFxApplicationsImpl.h"
#include "CFxAppInfo.h"
#include "CFxCommand.h"
#include "CFxSetVarValidator.h"
#include "CKVTDatabaseReactor.h"
#include "CKVTMouseReactor.h"
#include "CKVTSelectReactor.h"
#include "CQuollEngine.h"
#include "OdDbSymbolTables.h"
#include "OdEdCancel.h"
#include "OdEdCommandStack.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <QLibrary>
#include <QStringList>

#include <functional>

#include <unistd.h>

namespace {

using fxapitest::ApiDocumentTest;

// A chain as "restype:value" items joined by blanks.
QString Describe(const kvt_resbufW* chain) {
    // The items keep the order of the chain, so one string comparison checks types, values and
    // order together. An empty chain gives an empty string.
    QStringList items;
    for (const kvt_resbufW* rb = chain; rb; rb = rb->next) {
        // The value stays a null string for types without a case below, and such a record is shown
        // by its type alone: 5019 gives "5019", while a 5003 record holding 7 gives "5003:7".
        QString value;
        switch (rb->restype) {
        case 5003:
            value = QString::number(rb->value.shortValue);
            break;
        case 5010:
            value = QString::number(rb->value.longValue);
            break;
        case 5001:
            value = QString::number(rb->value.real);
            break;
        case 5005:
        case 1:
            value = rb->value.string ? QString::fromUtf16(rb->value.string) : QStringLiteral("(null)");
            break;
        case 5006:
        case 5007:
            // Just the second half of a name is shown, in hexadecimal without a prefix: {0, 0x2a}
            // becomes "2a".
            value = QString::number(rb->value.name[1], 16);
            break;
        case 5009:
            value = QStringLiteral("%1,%2,%3")
                        .arg(rb->value.point[0])
                        .arg(rb->value.point[1])
                        .arg(rb->value.point[2]);
            break;
        default:
            break;
        }
        items << (value.isNull() ? QString::number(rb->restype)
                                 : QStringLiteral("%1:%2").arg(rb->restype).arg(value));
    }
    return items.join(' ');
}

// Records what the host asks of the engine and answers with `answer`.
class RecordingEngine final : public CQuollEngine {
public:
    // The API object is borrowed and must outlive the engine, whose destructor still releases a
    // chain through it.
    explicit RecordingEngine(CFxAPI& api) : m_api(api) {}
    ~RecordingEngine() { m_api.RelRbW(result); }
    void Attach(CDaVIRIKernel*) override {}
    void Evaluate(const CFxString&, OdResBufPtr&, int) override {}
    void Start() override {}
    void Stop() override {}
    bool LoadFile(const CFxString&) override { return false; }
    bool IsStarted() const override { return true; }

    // Every recorded entry opens with the number of its operation, here 0, followed by the
    // arguments. A test compares the whole text, so a call that reaches the wrong operation shows
    // up even when the arguments agree.
    int RequestInt(int value) override { return Record(QStringLiteral("0 %1").arg(value)); }
    int ListExtensions(kvt_resbufW**) override { return Record("1"); }
    // Returns a new chain that the caller has to release. The status from Record has no way out
    // here and is dropped.
    kvt_resbufW* GetArguments() override {
        Record("2");
        return m_api.BuildListW(5005, u"arg", 0);
    }
    int GetSymbol(const char16_t* name, kvt_resbufW** out) override {
        *out = m_api.BuildListW(5003, 7, 0);
        return Record("3 " + Q(name));
    }
    int Invoke(const kvt_resbufW* arguments, kvt_resbufW** out) override {
        *out = m_api.BuildListW(5021, 0);
        return Record("4 " + Describe(arguments));
    }
    int LoadLisp(const char16_t* file) override { return Record("5 " + Q(file)); }
    int LoadExtension(const char16_t* path) override { return Record("6 " + Q(path)); }
    int UnloadExtension(const char16_t* path) override { return Record("7 " + Q(path)); }
    // Takes ownership of the chain: the one held before is released, and the new one is kept until
    // the next call or the destructor. A caller that released the chain after handing it over
    // would free it twice.
    int SetResult(kvt_resbufW* chain) override {
        m_api.RelRbW(result);
        result = chain;
        return Record("8 " + Describe(chain));
    }
    kvt_resbufW* ListRequest() override {
        Record("9");
        return nullptr;
    }
    int PutSymbol(const char16_t* name, const kvt_resbufW* value) override {
        return Record("10 " + Q(name) + " " + Describe(value));
    }
    int RegisterFunction(const char16_t* lisp, const char16_t* exported) override {
        return Record("11 " + Q(lisp) + " " + Q(exported));
    }
    int RegisterFunctionEx(const char16_t* lisp, const char16_t* exported, int value) override {
        return Record(QStringLiteral("12 %1 %2 %3").arg(Q(lisp), Q(exported)).arg(value));
    }
    int RequestName(const char16_t* name) override { return Record("13 " + Q(name)); }
    int RequestNameInt(const char16_t* name, int value) override {
        return Record(QStringLiteral("14 %1 %2").arg(Q(name)).arg(value));
    }
    // The path has a directory so that a listing of full paths can be told from one of bare file
    // names.
    void GetLoadedApplications(std::vector<CFxString>* names) override {
        Record("24");
        names->push_back(CFxString("/apps/engine/one.so"));
    }

    QStringList calls;
    // A value beyond 16 bits shows that the API hands the 16-bit status on.
    int answer = 0x10000 + 5100;
    // The chain last handed to SetResult, owned by this object.
    kvt_resbufW* result = nullptr;

private:
    // A null pointer is recorded as "(null)", so a lost argument appears in the comparison instead
    // of being read as text.
    static QString Q(const char16_t* text) {
        return text ? QString::fromUtf16(text) : QStringLiteral("(null)");
    }
    int Record(const QString& call) {
        calls << call;
        return answer;
    }
    CFxAPI& m_api;
};

// Puts the recording engine in place of the document's LISP engine, so that tests can see what the
// API passes on without any LISP being run.
class LispApiTest : public ApiDocumentTest {
protected:
    void SetUp() override {
        ApiDocumentTest::SetUp();
        engine = std::make_unique<RecordingEngine>(*api);
        // The document gets a plain pointer while the fixture keeps ownership, so TearDown has to
        // clear it before the engine goes.
        document->lispEngine = engine.get();
    }
    void TearDown() override {
        // The order matters: first the document lets go of the engine, then the engine is
        // destroyed, and the base fixture ends last because the engine's destructor still needs
        // the API object.
        document->lispEngine = nullptr;
        engine.reset();
        ApiDocumentTest::TearDown();
    }
    std::unique_ptr<RecordingEngine> engine;
};

// Every forward reaches the engine operation of its role with its arguments unchanged, and its
// answer comes back as the 16-bit status the engine gave.
TEST_F(LispApiTest, TheOperationsReachTheEngineOperationOfTheirRole) {
    const int value = 9;
    kvt_resbufW* out = nullptr;
    // InvokeW and PutSymW both read this list and leave it to the caller, which is why it can
    // serve two rows and is released once at the end of the test.
    kvt_resbufW* list = api->BuildListW(5005, u"f", 5003, 1, 0);
    const struct {
        const char* name;
        std::function<int()> call;
        const char* recorded;
    } rows[] = {
        {"RegisterFunctionW", [&] { return api->RegisterFunctionW(u"fa", u"ex"); }, "11 fa ex"},
        {"RegisterFunctionA", [&] { return api->RegisterFunctionA("fa", "ex"); }, "11 fa ex"},
        {"RegisterFunctionExW", [&] { return api->RegisterFunctionExW(u"fa", u"ex", value); }, "12 fa ex 9"},
        {"LispRequestNameIntW", [&] { return api->LispRequestNameIntW(u"n", 3); }, "14 n 3"},
        {"LispRequestNameA", [&] { return api->LispRequestNameA("n"); }, "13 n"},
        {"LoadLispFileW", [&] { return api->LoadLispFileW(u"/l/a.lsp"); }, "5 /l/a.lsp"},
        {"LoadExtensionA", [&] { return api->LoadExtensionA("/l/x.so"); }, "6 /l/x.so"},
        {"UnloadExtensionW", [&] { return api->UnloadExtensionW(u"/l/x.so"); }, "7 /l/x.so"},
        {"InvokeW", [&] { return api->InvokeW(list, &out); }, "4 5005:f 5003:1"},
        {"GetSymW", [&] { return api->GetSymW(u"s", &out); }, "3 s"},
        {"PutSymW", [&] { return api->PutSymW(u"s", list); }, "10 s 5005:f 5003:1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        engine->calls.clear();
        // The engine answers 0x10000 + 5100, which is 70636. Cut to 16 bits that is 5100, so a
        // status handed on whole would fail here.
        EXPECT_EQ(row.call(), 5100);
        // The whole list is compared, so a second call to the engine would fail the row as well as
        // a wrong one.
        EXPECT_EQ(engine->calls, QStringList{row.recorded});
        // InvokeW and GetSymW leave a new chain in out. It is set back to null after the release,
        // or the next row without a result would release the same chain again.
        api->RelRbW(out);
        out = nullptr;
    }
    kvt_resbufW* args = api->GetArgsW();
    EXPECT_EQ(Describe(args), "5005:arg");
    api->RelRbW(args);
    // The engine gives a wide chain even here. The ANSI variant hands out a converted one, which
    // belongs to the caller and goes back through RelRbA.
    kvt_resbufA* ansiArgs = api->GetArgsA();
    ASSERT_NE(ansiArgs, nullptr);
    EXPECT_STREQ(ansiArgs->value.string, "arg");
    api->RelRbA(ansiArgs);
    kvt_resbufA* ansiSym = nullptr;
    EXPECT_EQ(api->GetSymA("s", &ansiSym), 5100);
    ASSERT_NE(ansiSym, nullptr);
    EXPECT_EQ(ansiSym->value.shortValue, 7);
    api->RelRbA(ansiSym);
    EXPECT_EQ(api->LispRequestListW(), nullptr);
    engine->calls.clear();
    // Unlike the forwards in the table, this one returns the engine's int uncut, so all of 70636
    // must arrive.
    EXPECT_EQ(api->LispRequestInt(4), 0x10000 + 5100) << "passed on whole";
    EXPECT_EQ(engine->calls, QStringList{"0 4"});
    api->RelRbW(list);
}

// Without an engine each forward fails cleanly and nothing is handed anywhere.
TEST_F(LispApiTest, WithoutAnEngineEveryForwardFails) {
    document->lispEngine = nullptr;
    // The output starts at a real record, so finding it null further down proves that a failing
    // call cleared it and did not leave the caller a stale chain.
    kvt_resbufW* out = api->NewRbW(5000);
    // A second pointer to the record, since out is nulled by the calls below and the record could
    // not be released through it.
    kvt_resbufW* kept = out;
    EXPECT_EQ(api->RegisterFunctionW(u"f", u"e"), -5001);
    EXPECT_EQ(api->LoadExtensionW(u"/x.so"), -5001);
    EXPECT_EQ(api->RetInt(1), -5001);
    EXPECT_EQ(api->GetArgsW(), nullptr);
    EXPECT_EQ(api->LispRequestListW(), nullptr);
    EXPECT_EQ(api->GetSymW(u"s", &out), -5001);
    EXPECT_EQ(api->EvaluateLispW(u"(+ 1 2)", &out), -5001);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(api->LispRequestInt(1), -5001);
    api->RelRbW(kept);
}

// Each call wraps its value in a chain and gives it to the engine's SetResult, which the recorder
// notes under the number 8. The ANSI variants must arrive as the same wide records.
TEST_F(LispApiTest, ValuesReachTheEngineAsTheirRecords) {
    const double point[3] = {1, 2, 3};
    const int64_t name[2] = {0, 0x2a};
    // The record of type 1 in the middle tells the two list calls apart: RetListW drops it and
    // puts the rest between 5016 and 5017, while RetValW passes on all three records with nothing
    // around them.
    kvt_resbufW* listed = api->BuildListW(5005, u"a", 1, u"left out", 5003, 7, 0);
    kvt_resbufA* ansi = api->BuildListA(5005, "b", 1, "kept", 0);
    const struct {
        const char* name;
        std::function<int()> call;
        const char* handed;
    } rows[] = {
        {"RetInt", [&] { return api->RetInt(-32768); }, "8 5003:-32768"},
        {"RetReal", [&] { return api->RetReal(2.5); }, "8 5001:2.5"},
        {"RetPoint", [&] { return api->RetPoint(point); }, "8 5009:1,2,3"},
        {"RetNil", [&] { return api->RetNil(); }, "8 5019"},
        {"RetT", [&] { return api->RetT(); }, "8 5021"},
        {"RetVoid", [&] { return api->RetVoid(); }, "8 5014"},
        {"RetStrW", [&] { return api->RetStrW(u"text"); }, "8 5005:text"},
        {"RetStrA", [&] { return api->RetStrA("ansi"); }, "8 5005:ansi"},
        {"RetName", [&] { return api->RetName(name); }, "8 5006:2a"},
        {"RetListW leaves group codes out", [&] { return api->RetListW(listed); },
         "8 5016 5005:a 5003:7 5017"},
        {"RetListW of null is nil", [&] { return api->RetListW(nullptr); }, "8 5019"},
        {"RetValW copies every record", [&] { return api->RetValW(listed); }, "8 5005:a 1:left out 5003:7"},
        {"RetValA", [&] { return api->RetValA(ansi); }, "8 5005:b 1:kept"},
        {"RetListA", [&] { return api->RetListA(ansi); }, "8 5016 5005:b 5017"},
    };
    // RetInt(-32768) among the rows is the lowest value a short holds, so the range check must
    // still let it through.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        engine->calls.clear();
        EXPECT_EQ(row.call(), 5100);
        EXPECT_EQ(engine->calls, QStringList{row.handed});
    }
    // A value a short cannot hold would reach the engine wrapped (70000 as 4464): refused.
    engine->calls.clear();
    EXPECT_EQ(api->RetInt(70000), -5001);
    // The refusal comes before the engine is asked: the reason is left in ERRNO and nothing is
    // recorded.
    EXPECT_EQ(db->getERRNO(), KVT_ERRNO_BAD_VALUE);
    EXPECT_TRUE(engine->calls.isEmpty());
    // The engine got copies: the caller's chain is unchanged and still its own.
    EXPECT_EQ(Describe(listed), "5005:a 1:left out 5003:7");
    engine->calls.clear();
    EXPECT_EQ(api->RetName(nullptr), -5001);
    // Null is an error here although RetListW takes it as nil, so the two calls cannot be swapped
    // for a caller that may pass null.
    EXPECT_EQ(api->RetValW(nullptr), -5001);
    EXPECT_EQ(api->RetPoint(nullptr), -5001);
    EXPECT_TRUE(engine->calls.isEmpty()) << engine->calls.join('|').toStdString();
    api->RelRbW(listed);
    api->RelRbA(ansi);
}

// Names are compared after upper-casing, so "MyApp" and "myapp" are one application, whichever of
// the wide and ANSI calls registers it.
TEST_F(LispApiTest, RegAppStoresTheNameUpperCasedOnce) {
    EXPECT_EQ(api->RegAppW(u"MyApp"), 5100);
    OdDbRegAppTablePtr table = OdDbRegAppTable::cast(db->getRegAppTableId().openObject());
    EXPECT_TRUE(table->has(OdString("MYAPP")));
    // The second registration fails with ERRNO 35 and the empty name below with ERRNO 1, so a
    // caller can tell a duplicate from a bad name.
    EXPECT_EQ(api->RegAppA("myapp"), -5001);
    EXPECT_EQ(db->getERRNO(), 35);
    EXPECT_EQ(api->RegAppW(u""), -5001);
    EXPECT_EQ(db->getERRNO(), 1);
    EXPECT_EQ(api->RegAppW(u"Other"), 5100);
    // ERRNO was 1 after the empty name, so the 0 shows that a successful call resets it.
    EXPECT_EQ(db->getERRNO(), 0);
}

// An extension whose function evaluates LISP, which calls it again, gets -5001 the second time.
class NestingWrapper : public CKVTWrapper {
public:
    using CKVTWrapper::CKVTWrapper;
    // EvaluateLispW calls this override for the actual evaluation. It tries to evaluate again from
    // within, keeps what that attempt answered in inner, and returns the status the test has
    // chosen for the outer evaluation.
    int EngineEvaluate(const char16_t*, kvt_resbufW** result) override {
        ++calls;
        // Without the guard against nesting this line would recurse without end, since
        // EvaluateLispW leads back into this method.
        inner = EvaluateLispW(u"(again)", result);
        return status;
    }
    int calls = 0;
    int inner = 0;
    int status = 0;
};

TEST_F(LispApiTest, EvaluationsDoNotNestAndMapTheirStatus) {
    NestingWrapper wrapper(document.get());
    kvt_resbufW* result = nullptr;
    EXPECT_EQ(wrapper.EvaluateLispW(u"(f)", &result), 5100);
    // One call means that the inner attempt was refused before it got as far as EngineEvaluate.
    EXPECT_EQ(wrapper.calls, 1);
    EXPECT_EQ(wrapper.inner, -5001);
    // The mark is asked of the class and not of this wrapper. Left set, it would refuse the
    // evaluations that follow.
    EXPECT_FALSE(CFxAPIImpl::IsEvaluatingLisp());
    // Each pair is the engine's status and the answer expected for it. Both -20 and -5002 come out
    // as -5002, and the other nonzero values as -5001, even the positive 1. The status 0 used
    // above gives 5100.
    const int mapped[][2] = {{-20, -5002}, {-5002, -5002}, {-5001, -5001}, {1, -5001}};
    for (const auto& pair : mapped) {
        wrapper.status = pair[0];
        EXPECT_EQ(wrapper.EvaluateLispW(u"(f)", &result), pair[1]) << pair[0];
    }
}

// Untyped records of the registry stand for applications no loader here knows.
class LoadedAppsTest : public LispApiTest {
protected:
    void SetUp() override {
        LispApiTest::SetUp();
        // An untyped record is the kind the listing is expected to show. The .lsp record added
        // after it keeps the type AddApplication gives it and must not turn up.
        CFxAppInfo* untyped = registry.AddApplication(CFxString("/apps/registry/Two.arx"));
        untyped->SetType(CFxAppInfo::kUntyped);
        registry.AddApplication(CFxString("/apps/registry/three.lsp"));
        services.applications = &registry;
    }
    void TearDown() override {
        // The registry is a member of this fixture, so the services must drop their pointer before
        // it is destroyed.
        services.applications = nullptr;
        LispApiTest::TearDown();
    }
    // Checks that the call succeeded, turns the chain into text and releases it, so tests can
    // compare plain strings.
    QString Listed(int flags) {
        kvt_resbufW* result = nullptr;
        EXPECT_EQ(api->GetLoadedAppsW(flags, &result), 5100);
        const QString text = Describe(result);
        api->RelRbW(result);
        return text;
    }
    CFxApplicationsImpl registry;
};

TEST_F(LoadedAppsTest, ListsTheEngineTheModulesAndTheRegistryAsAsked) {
    // With no flags the engine's libraries come first and the registry's records last. The text
    // between them is left unchecked. Paths from the registry arrive in upper case, those from the
    // engine as they were given.
    const QString all = Listed(0);
    EXPECT_TRUE(all.startsWith("5005:/apps/engine/one.so")) << all.toStdString();
    EXPECT_TRUE(all.endsWith("5005:/APPS/REGISTRY/TWO.ARX")) << all.toStdString();
    // The flag 4 alone, used below, gives the full path of the registry's record. With 0x100 added
    // the directory is cut off, so 0x104 gives "TWO.ARX". In the same way 0x101 gives the engine's
    // library by its bare name.
    EXPECT_EQ(Listed(0x104), "5005:TWO.ARX");
    EXPECT_EQ(Listed(0x101), "5005:one.so");
    kvt_resbufA* ansi = nullptr;
    EXPECT_EQ(api->GetLoadedAppsA(4, &ansi), 5100);
    ASSERT_NE(ansi, nullptr);
    EXPECT_STREQ(ansi->value.string, "/APPS/REGISTRY/TWO.ARX");
    api->RelRbA(ansi);
}

// The real engine of the document, with the document's LISP kernel as its host.
class QuollApiTest : public ApiDocumentTest {
protected:
    void SetUp() override {
        ApiDocumentTest::SetUp();
        ASSERT_TRUE(m_library.load()) << m_library.errorString().toStdString();
        // The engine is made and destroyed by a pair of functions from its own library, so it must
        // go back through DeleteQuoll and not through delete.
        m_create = reinterpret_cast<CreateQuollFunc>(m_library.resolve("CreateQuoll"));
        m_delete = reinterpret_cast<DeleteQuollFunc>(m_library.resolve("DeleteQuoll"));
        ASSERT_TRUE(m_create && m_delete);
        // The kernel has to exist before the engine is attached to it, and the document learns of
        // both last, when they are ready for use.
        kernel = std::make_unique<CDaVIRIKernelImpl>(document.get());
        kernel->AttachLispEngine(api.get());
        engine = m_create();
        ASSERT_NE(engine, nullptr);
        engine->Attach(kernel.get());
        document->lispEngine = engine;
        document->lispKernel = kernel.get();
    }
    void TearDown() override {
        document->lispEngine = nullptr;
        document->lispKernel = nullptr;
        // GoogleTest runs TearDown even when an assertion in SetUp has failed, so the engine may
        // still be null. It is deleted before the kernel, which it is attached to.
        if (engine)
            m_delete(engine);
        // The commands extensions defined leave with the document, as a closed document's do.
        odedRegCmds()->removeGroup(CFxCommand::GetLISPGroupName(document.get()).toOdString());
        kernel.reset();
        ApiDocumentTest::TearDown();
    }
    // The text a typed expression shows in the command window.
    // What the command window shows for the expression: its output is markup.
    std::string Typed(const char* expression) {
        // Output of earlier expressions is dropped, so the returned text belongs to this
        // expression alone. The result object is ignored, because the tests compare what the user
        // would read.
        services.printed.clear();
        OdResBufPtr result;
        engine->Evaluate(CFxString(expression), result, 0);
        std::string shown = services.printed;
        // The ampersand is restored last on purpose: "&amp;lt;" must become "&lt;", and with the
        // ampersand first it would turn into "<". The search goes on one character after each
        // replacement, so restored text is not decoded twice.
        for (const auto& [entity, text] : {std::pair<std::string, std::string>{"&lt;", "<"},
                                           {"&gt;", ">"},
                                           {"&quot;", "\""},
                                           {"&amp;", "&"}})
            for (size_t at = shown.find(entity); at != std::string::npos; at = shown.find(entity, at + 1))
                shown.replace(at, entity.size(), text);
        return shown;
    }

    std::unique_ptr<CDaVIRIKernelImpl> kernel;
    CQuollEngine* engine = nullptr;

private:
    QLibrary m_library{QString::fromLocal8Bit(FX_LIB_QUOLL)};
    CreateQuollFunc m_create = nullptr;
    DeleteQuollFunc m_delete = nullptr;
};

TEST_F(QuollApiTest, ALoadedExtensionsFunctionsTakeAndGiveLispValues) {
    ASSERT_EQ(FXAPI(), api.get());
    EXPECT_EQ(api->LoadExtensionW(CFxString(FX_KVTPROBE).c_str()), 5100);
    EXPECT_EQ(Typed("(kvtadd 2 3)"), "\n5");
    // Each operand fits a 16-bit short but the sum does not, so the extension has to return it as
    // a wider integer.
    EXPECT_EQ(Typed("(kvtadd 30000 30000)"), "\n60000");
    EXPECT_EQ(Typed("(kvtadd 1 \"a\")"), "\nnil");
    // Every value kind crosses to the extension and back unchanged.
    const char* values[] = {"'(1 \"a\" (2 . 3))", "1",   "70000", "2.5",
                            "\"q\\\"uote\"",      "nil", "T",     "'((1 . \"a\") (2 3 . 4) nil)",
                            "'(1.5 \"x\" 3)"};
    // Each value is shown once directly and once through kvtecho, and the two texts are compared,
    // so the test does not depend on how the engine prints a value. The last list has three items
    // but holds a string, so it does not turn into a point.
    for (const char* value : values) {
        SCOPED_TRACE(value);
        const std::string shown = Typed(value);
        EXPECT_EQ(Typed((std::string("(kvtecho ") + value + ")").c_str()), shown);
    }
    // Two or three numbers cross as a point, which comes back as reals.
    EXPECT_EQ(Typed("(kvtecho '(1 2 3))"), Typed("'(1.0 2.0 3.0)"));
    EXPECT_EQ(Typed("(kvtecho '(1 2))"), Typed("'(1.0 2.0)"));
    // Two separate arguments are not a list of two numbers, so they stay integers, unlike the list
    // on the line above.
    EXPECT_EQ(Typed("(kvtecho 1 2)"), "\n(1 2)");
    EXPECT_EQ(Typed("(kvtecho)"), "\nnil");
    EXPECT_EQ(Typed("(kvtecho (princ))"), "") << "nothing is shown for no value";
    EXPECT_EQ(Typed("(kvtecho 'sym)"), "\n; error: bad argument type for an extension: SYM");
    // An extension that invokes itself without end is stopped, and the program goes on. The error
    // met through the API ends its line, so that the extension's next output starts a new one.
    EXPECT_EQ(Typed("(kvtself)"), "\n; error: stack overflow\n\nnil");
    // The same call as at the start of the test shows that the engine and the extension still work
    // after the overflow.
    EXPECT_EQ(Typed("(kvtadd 2 3)"), "\n5");
    // An extension's error line shows its text literally.
    EXPECT_EQ(Typed("(kvtfail \"a<b\")"), "***** ERROR: a<b *****\n");
}

TEST_F(QuollApiTest, NamesAreValuesOfTheirOwn) {
    const int64_t entity[2] = {0, 0x2a};
    const int64_t set[2] = {0, 1};
    // The records 5016 and 5017 open and close a list, so the two names between them reach LISP as
    // one list of two values.
    kvt_resbufW* value = api->BuildListW(5016, 5006, entity, 5007, set, 5017, 0);
    EXPECT_EQ(api->PutSymW(u"names", value), 5100);
    // The chain is released before the symbol is first read, so the engine must have made values
    // of its own from it.
    api->RelRbW(value);
    EXPECT_EQ(Typed("names"), "\n(<Entity name: 2A> <Selection set: 1>)");
    EXPECT_EQ(Typed("(car names)"), "\n<Entity name: 2A>");
    kvt_resbufW* back = nullptr;
    // The symbol was stored as "names", so the lookup must ignore case.
    EXPECT_EQ(api->GetSymW(u"NAMES", &back), 5100);
    EXPECT_EQ(Describe(back), "5016 5006:2a 5007:1 5017");
    api->RelRbW(back);
    // An unset symbol is no failure: the call succeeds and gives a single 5019 record, the one
    // RetNil hands over for nil.
    EXPECT_EQ(api->GetSymW(u"unset", &back), 5100);
    EXPECT_EQ(Describe(back), "5019");
    api->RelRbW(back);
}

TEST_F(QuollApiTest, FunctionsBelongToTheirLibraryAndLeaveWithIt) {
    // Outside a load and outside an extension's function nothing can register.
    EXPECT_EQ(api->RegisterFunctionW(u"stray", u"kvtprobe_add"), -5001);
    EXPECT_EQ(api->GetArgsW(), nullptr);
    EXPECT_EQ(api->RetInt(1), -5001);
    const CFxString probe(FX_KVTPROBE);
    EXPECT_EQ(api->LoadExtensionW(probe.c_str()), 5100);
    EXPECT_EQ(api->LoadExtensionW(probe.c_str()), 5100) << "a loaded library is not loaded twice";
    kvt_resbufW* listed = nullptr;
    // Two successful loads of one library must leave one entry, listed by its absolute path.
    EXPECT_EQ(engine->ListExtensions(&listed), 5100);
    EXPECT_EQ(Describe(listed), "5005:" + QFileInfo(FX_KVTPROBE).absoluteFilePath());
    api->RelRbW(listed);
    EXPECT_EQ(api->LispRequestNameW(u"KVTADD"), 5100);
    kvt_resbufW* sum = nullptr;
    // The first record names the function and the rest are its arguments: 4 and 0.5 give the real
    // 4.5. The chain is kept so that the same call can be repeated after the unload.
    kvt_resbufW* call = api->BuildListW(5005, u"kvtadd", 5003, 4, 5001, 0.5, 0);
    EXPECT_EQ(api->InvokeW(call, &sum), 5100);
    EXPECT_EQ(Describe(sum), "5001:4.5");
    api->RelRbW(sum);
    // This stores the function value itself under a second symbol, which the unload cannot find by
    // the function's name.
    EXPECT_EQ(Typed("(setq f kvtadd)"), "\n#<EXTSUBR KVTADD>");

    EXPECT_EQ(api->UnloadExtensionW(probe.c_str()), 5100);
    EXPECT_EQ(Typed("(kvtadd 2 3)"), "\n; error: no function definition: KVTADD");
    // The value in f outlives the library, so it must know that its code is gone and report an
    // error instead of calling into unmapped memory.
    EXPECT_EQ(Typed("(f 2 3)"), "\n; error: extension unloaded: KVTADD");
    EXPECT_EQ(api->LispRequestNameW(u"KVTADD"), -5001);
    // At this point sum still holds the address of the chain released above, so the failing call
    // has to null it.
    EXPECT_EQ(api->InvokeW(call, &sum), -5001);
    EXPECT_EQ(sum, nullptr);
    api->RelRbW(call);
    EXPECT_EQ(api->UnloadExtensionW(probe.c_str()), -5001);
    EXPECT_EQ(db->getERRNO(), 51);
    // Loaded again, its functions are back.
    EXPECT_EQ(Typed((std::string("(loadext \"") + FX_KVTPROBE + "\")").c_str()),
              "\n\"" + QFileInfo(FX_KVTPROBE).absoluteFilePath().toStdString() + "\"");
    EXPECT_EQ(Typed("(kvtadd 2 3)"), "\n5");
    // A loaded library can also be unloaded by its bare file name. Just the first two characters
    // are compared: a newline and a quote mean that a path came back, whereas an error would start
    // with a newline and a semicolon.
    EXPECT_EQ(
        Typed(
            (std::string("(unloadext \"") + QFileInfo(FX_KVTPROBE).fileName().toStdString() + "\")").c_str())
            .substr(0, 2),
        "\n\"");
    EXPECT_EQ(Typed("(kvtadd 2 3)"), "\n; error: no function definition: KVTADD");
}

TEST_F(QuollApiTest, WhatIsNoExtensionDoesNotLoad) {
    EXPECT_EQ(api->LoadExtensionW(u"/no/such/library.so"), -5001);
    // A library without "kvt_app_init" is no extension.
    EXPECT_EQ(api->LoadExtensionW(CFxString(FX_BIN_DIR "/libKVT.so").c_str()), -5001);
    // The API answers -5001 for both failures, but the LISP function names the reason, so a
    // missing file and a library without the entry point are told apart here.
    EXPECT_EQ(Typed("(loadext \"/no/such/library.so\")"),
              "\n; error: LOADEXT failed, file not found: \"/no/such/library.so\"");
    EXPECT_EQ(Typed("(loadext \"" FX_BIN_DIR "/libKVT.so\")"),
              "\n; error: LOADEXT failed, no kvt_app_init: \"" FX_BIN_DIR "/libKVT.so\"");
    kvt_resbufW* listed = nullptr;
    EXPECT_EQ(engine->ListExtensions(&listed), 5100);
    // With nothing loaded the call still succeeds and the chain is null, so callers must not take
    // null for an error.
    EXPECT_EQ(listed, nullptr);
}

// A record of the add-on registry loads and unloads an extension through the document's engine.
TEST_F(QuollApiTest, AnApplicationRecordLoadsTheExtension) {
    CFxApplicationsImpl registry;
    // The registry is local to this test, so the pointer has to be cleared before the test
    // returns.
    services.applications = &registry;
    const CFxString probe(FX_KVTPROBE);
    EXPECT_EQ(api->LoadApplicationW(probe.c_str()), 5100);
    EXPECT_EQ(registry.FindApplication(probe)->GetType(), CFxAppInfo::kDll);
    EXPECT_EQ(Typed("(kvtadd 2 3)"), "\n5");
    EXPECT_EQ(api->UnloadApplicationW(probe.c_str()), 5100);
    EXPECT_EQ(Typed("(kvtadd 2 3)"), "\n; error: no function definition: KVTADD");
    EXPECT_EQ(api->LoadApplicationW(u"/no/such/extension.so"), -5001);
    // A failed load keeps its record and marks it, so the registry can tell it from a path that
    // was never registered, which the unload below refuses.
    EXPECT_EQ(registry.FindApplication(CFxString("/no/such/extension.so"))->GetState(),
              CFxAppInfo::kLoadFailed);
    EXPECT_EQ(api->UnloadApplicationW(u"/never/registered.so"), -5001);
    services.applications = nullptr;
}

} // namespace

TEST_F(QuollApiTest, GetvarAndSetvarGoThroughTheVariableDictionary) {
    // The validator is set up and removed by static calls that have to be paired. The checks
    // between them are EXPECTs, which do not leave the function, so the removal is reached even
    // after a mismatch.
    CFxSetVarValidator::CreateValidator();
    EXPECT_EQ(Typed("(setvar \"orthomode\" 1)"), "\n1");
    EXPECT_EQ(Typed("(getvar \"ORTHOMODE\")"), "\n1");
    EXPECT_EQ(Typed("(getvar \"clayer\")"), "\n\"0\"");
    // Three kinds of refusal follow, each with its own outcome: an unknown name gives nil, a
    // read-only variable prints a message and gives nil, and a value of the wrong type is a LISP
    // error.
    EXPECT_EQ(Typed("(getvar \"nosuchvariable\")"), "\nnil");
    EXPECT_EQ(Typed("(setvar \"DWGNAME\" \"x\")"), "\nDWGNAME is read only.\n\nnil");
    EXPECT_EQ(Typed("(setvar \"ORTHOMODE\" \"x\")"), "\n; error: rejected function");
    CFxSetVarValidator::DestroyValidator();
}

TEST_F(QuollApiTest, EntityFunctionsReadChangeMakeAndEraseThroughTheApi) {
    // The class registry lasts for the whole process, so the class is registered here just when
    // nothing has done so before.
    if (!odrxFindClass(OdString("CFxBagFilerImpl")))
        CFxBagFilerImpl::rxInit();
    api->AttachDocument(document.get());
    InitDbExtensions();
    // A guard object, because the failing ASSERT below returns from the function: its destructor
    // undoes InitDbExtensions on that path too.
    struct Uninit {
        ~Uninit() { UninitDbExtensions(); }
    } uninit;
    EXPECT_EQ(Typed("(entlast)"), "\nnil") << "an empty drawing";
    EXPECT_EQ(Typed("(entmake '((0 . \"CIRCLE\") (10 1.0 2.0 0.0) (40 . 2.0)))"),
              "\n((0 . \"CIRCLE\") (10 1.0 2.0 0.0) (40 . 2.0))");
    // Keeps the whole shown text, newline included. It serves below as the expected answer of
    // every call that should return this same entity.
    const std::string name = Typed("(setq e (entlast))");
    ASSERT_EQ(name.rfind("\n<Entity name: ", 0), 0u) << name;
    const std::string circle = Typed("(entget e)");
    EXPECT_EQ(circle.rfind("\n((-1 . <Entity name: ", 0), 0u) << circle;
    // The layer group (8 . "0") was not in the list given to entmake, so it must have been filled
    // in with a default.
    for (const char* group : {"(0 . \"CIRCLE\")", "(8 . \"0\")", "(10 1.0 2.0 0.0)", "(40 . 2.0)"})
        EXPECT_NE(circle.find(group), std::string::npos) << group << " in " << circle;
    // The list holds just the entity's name and the changed group, so a partial list is enough:
    // the radius goes from 2.0 to 5.0.
    EXPECT_NE(Typed("(entmod (list (assoc -1 (entget e)) '(40 . 5.0)))"), "\nnil");
    EXPECT_EQ(Typed("(assoc 40 (entget e))"), "\n(40 . 5.0)");
    // A well-formed list without the -1 group names no entity, which gives nil and an ERRNO. A
    // list that is no group list at all, as in the check after it, is a LISP error.
    EXPECT_EQ(Typed("(entmod '((0 . \"CIRCLE\")))"), "\nnil");
    EXPECT_EQ(Typed("(getvar \"ERRNO\")"), "\n2");
    EXPECT_EQ(Typed("(entmod '(1 2))"), "\n; error: bad DXF group: 1");
    EXPECT_EQ(Typed("(entget \"x\")"), "\n; error: bad argument type: lentityp \"x\"");
    // The walk, the handle and the redraw.
    EXPECT_EQ(Typed("(entnext)"), name);
    EXPECT_EQ(Typed("(entnext e)"), "\nnil");
    EXPECT_EQ(Typed("(entupd e)"), name);
    // Group 5 is the entity's handle, so this goes from name to handle and back and must end at
    // the same entity.
    EXPECT_EQ(Typed("(handent (cdr (assoc 5 (entget e))))"), name);
    EXPECT_EQ(Typed("(handent \"FFFFFFF\")"), "\nnil");
    // Erased and restored under the same name.
    EXPECT_EQ(Typed("(entdel e)"), name);
    EXPECT_EQ(Typed("(entlast)"), "\nnil");
    EXPECT_EQ(Typed("(entget e)"), "\nnil");
    // The same call toggles: the first one erased the circle, this one restores it. For that, e
    // has to go on naming the object while it is erased.
    EXPECT_EQ(Typed("(entdel e)"), name);
    EXPECT_EQ(Typed("(entlast)"), name);
    // Dictionaries.
    const std::string appdata = Typed("(dictsearch (namedobjdict) \"APPDATA\")");
    EXPECT_NE(appdata.find("(0 . \"DICTIONARY\")"), std::string::npos) << appdata;
    EXPECT_EQ(Typed("(dictsearch (namedobjdict) \"NOSUCH\")"), "\nnil");
    EXPECT_NE(Typed("(dictnext (namedobjdict) T)").find("(-1 . <Entity name: "), std::string::npos);
}

TEST_F(QuollApiTest, NotificationsReachTheAnsiEntryOfLoadedExtensions) {
    // Without the extension nothing is sent, and nothing fails.
    EXPECT_EQ(api->NotifyAppsInt(11, 5000), 5100);
    ASSERT_EQ(api->LoadExtensionW(CFxString(FX_KVTPROBE).c_str()), 5100);
    // RTLD_NOLOAD finds the copy already in the process and does not load another. The handle also
    // keeps the library mapped after the unload below, so its counters can still be read.
    void* probe = dlopen(FX_KVTPROBE, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(probe, nullptr);
    // These refer to the library's own variables, so they show each change without another lookup,
    // but they are valid only until dlclose.
    const int& count = *static_cast<int*>(dlsym(probe, "kvtprobe_notice_count"));
    const int& wide = *static_cast<int*>(dlsym(probe, "kvtprobe_wide_notice_count"));
    const int& last = *static_cast<int*>(dlsym(probe, "kvtprobe_last_notice"));
    const char* value = static_cast<const char*>(dlsym(probe, "kvtprobe_last_notice_value"));
    // The counter may already have moved while the extension was loading, so the checks below use
    // the difference.
    const int before = count;

    EXPECT_EQ(api->NotifyAppsStr(10, u"_LINE"), 5100);
    EXPECT_EQ(last, 10);
    // The value reaches the extension as text in LISP form: a string in quotes, a number as its
    // digits, and a null string as "none".
    EXPECT_STREQ(value, "\"_LINE\"");
    EXPECT_EQ(api->NotifyAppsInt(11, -5002), 5100);
    EXPECT_EQ(last, 11);
    EXPECT_STREQ(value, "-5002");
    EXPECT_EQ(api->NotifyAppsInt(12, 0x10001), 5100); // the low 16 bits
    EXPECT_STREQ(value, "1");
    EXPECT_EQ(api->NotifyAppsStr(9, nullptr), 5100);
    EXPECT_STREQ(value, "none");
    EXPECT_EQ(count - before, 4);
    EXPECT_EQ(wide, 0) << "an extension exporting both entries gets only the ANSI one";

    EXPECT_EQ(api->UnloadExtensionW(CFxString(FX_KVTPROBE).c_str()), 5100);
    EXPECT_EQ(api->NotifyAppsInt(11, 5000), 5100);
    EXPECT_EQ(count - before, 4) << "an unloaded extension hears nothing more";
    dlclose(probe);
    EXPECT_EQ(api->NotifyAppsInt(11, 5000), 5100);
}

namespace {

// A command of a test group, run as input of the fixture's document, which has no command
// context: the command runs on its own.
class ProbeCommand : public OdEdCommand {
public:
    ProbeCommand(const char* name, std::function<void()> body) : m_name(name), m_body(std::move(body)) {}
    const OdString groupName() const override { return OdString("KVT_API_TEST"); }
    const OdString globalName() const override { return m_name; }
    OdInt32 flags() const override { return 0x40000000; }
    // The body may refer to local variables of a test, so the command has to leave the command
    // stack before they go out of scope.
    void execute(OdEdCommandContext*) override { m_body(); }

private:
    OdString m_name;
    std::function<void()> m_body;
};

// A log that cannot be opened reads as empty, so a missing notification appears as a failed
// comparison.
QString ReadLog(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// A 2D point of a command list reaches the command at the drawing's elevation; a cancelled
// command answers -5002 and the loaded extension hears of its start and of its cancel.
TEST_F(QuollApiTest, ACommandListRunsAsInputAndItsCommandIsNotified) {
    QTemporaryDir folder;
    const QString log = folder.filePath("notify.log");
    qputenv("KVTPROBE_NOTIFY_LOG", log.toLocal8Bit());
    ASSERT_EQ(api->LoadExtensionW(CFxString(FX_KVTPROBE).c_str()), 5100);
    db->setELEVATION(7);
    OdGePoint3d taken;
    odedRegCmds()->addCommand(OdRxObjectImpl<ProbeCommand>::createObject("TAKEPOINT", [&] {
        OdResBufPtr token;
        if (document->GetFxInputPointManager()->GetParameterParser()->GetToken(token))
            taken = token->getPoint3d();
    }));
    odedRegCmds()->addCommand(
        OdRxObjectImpl<ProbeCommand>::createObject("CANCELME", [] { throw OdEdCancel(); }));

    // The point has two coordinates and the drawing's elevation is 7, so the command must receive
    // (3, 4, 7).
    const double flat[2] = {3, 4};
    EXPECT_EQ(api->CommandW(5005, u"TAKEPOINT", 5002, flat, 0), 5100);
    EXPECT_EQ(taken, OdGePoint3d(3, 4, 7));
    // Whatever TAKEPOINT wrote is removed, so the log afterwards holds the lines of CANCELME
    // alone.
    QFile::remove(log);
    EXPECT_EQ(api->CommandW(5005, u"CANCELME", 0), -5002);
    EXPECT_EQ(ReadLog(log), "10 \"CANCELME\"\n11 -5002\n");
    // The extension's C:KVTLINE is a LISP-defined command: it takes names, a built-in one does not.
    EXPECT_EQ(api->DefineCommandW(u"kvtline", u"_KVTLINE", u"KVTLINE"), 5100);
    EXPECT_EQ(api->DefineCommandW(u"TAKEPOINT", u"_TAKEPOINT", u"TAKEPOINT"), -5001);

    // Takes away both commands while the variables that TAKEPOINT's body captured by reference
    // still exist.
    odedRegCmds()->removeGroup(OdString("KVT_API_TEST"));
    EXPECT_EQ(api->UnloadExtensionW(CFxString(FX_KVTPROBE).c_str()), 5100);
    qunsetenv("KVTPROBE_NOTIFY_LOG");
}

// A library that behaves badly: what it registered leaves with it, it cannot pull itself away
// from under its own hook, it is one library under every name of its file, and an initialisation
// that answers 0 is a failed load.
class HostileExtensionTest : public QuollApiTest {
protected:
    void SetUp() override {
        QuollApiTest::SetUp();
        // The document gets the API object as its link for these tests. TearDown undoes this and
        // the mouse hook command before the base fixture takes the rest apart.
        document->kvtLink = api.get();
        RegisterMouseHookCommand();
    }
    void TearDown() override {
        UnregisterMouseHookCommand();
        document->kvtLink = nullptr;
        QuollApiTest::TearDown();
    }
    static std::string Load(const QString& path) { return "(loadext \"" + path.toStdString() + "\")"; }
    static const QString& Hostile() {
        static const QString path = QFileInfo(QStringLiteral(FX_KVTHOSTILE)).absoluteFilePath();
        return path;
    }
    // Counts the libraries the engine lists. With none loaded the chain is null and the count is
    // 0.
    int LoadedCount() {
        kvt_resbufW* listed = nullptr;
        engine->ListExtensions(&listed);
        int count = 0;
        for (const kvt_resbufW* rb = listed; rb; rb = rb->next)
            ++count;
        api->RelRbW(listed);
        return count;
    }
};

TEST_F(HostileExtensionTest, UnloadingTakesAwayEveryHookTheLibrarySet) {
    Typed(Load(Hostile()).c_str());
    EXPECT_EQ(Typed("(hostilehooks)"), "\n5100");
    // All three kinds of hook are checked as set first, so that finding them gone after the unload
    // means something.
    EXPECT_TRUE(api->GetDatabaseReactor()->HasHooks());
    EXPECT_TRUE(api->GetSelectReactor()->HasHooks());
    EXPECT_NE(GetMouseHookCallback(), nullptr);
    services.printed.clear();
    api->FireHooks(4, AddLine());
    EXPECT_NE(services.printed.find("hostile database hook"), std::string::npos) << services.printed;

    EXPECT_EQ(Typed(("(unloadext \"" + Hostile().toStdString() + "\")").c_str()),
              "\n\"" + Hostile().toStdString() + "\"");
    EXPECT_FALSE(api->GetDatabaseReactor()->HasHooks());
    EXPECT_FALSE(api->GetSelectReactor()->HasHooks());
    EXPECT_EQ(GetMouseHookCallback(), nullptr);
    // With RTLD_NOLOAD a null handle means that the library is no longer in the process, so no
    // reference to it was left behind by a hook or by the engine.
    EXPECT_EQ(dlopen(FX_KVTHOSTILE, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the library left the process";
    // What would have called into the library finds nothing to call.
    services.printed.clear();
    api->FireHooks(4, AddLine());
    EXPECT_EQ(CallMouseHook(1, OdGePoint3d(), OdGePoint3d()), 5100);
    EXPECT_EQ(services.printed, "");
}

TEST_F(HostileExtensionTest, ALibraryCannotUnloadItselfFromInsideItsOwnHook) {
    Typed(Load(Hostile()).c_str());
    EXPECT_EQ(Typed("(hostileselfunload)"), "\n5100");
    services.printed.clear();
    // The hook set by the call above tries to unload its own library while it runs. Granting that
    // would unmap the code the hook has to return to, so the unload must answer -5001.
    api->FireHooks(4, AddLine());
    EXPECT_NE(services.printed.find("self-unload -5001"), std::string::npos) << services.printed;
    EXPECT_EQ(LoadedCount(), 1);
    EXPECT_EQ(Typed("(hostilehooks)"), "\n5100") << "the library still answers";
}

TEST_F(HostileExtensionTest, AFileLoadedUnderAnotherNameIsTheSameLibrary) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString symlink = folder.filePath("symlinked.so");
    const QString hardlink = folder.filePath("hardlinked.so");
    ASSERT_TRUE(QFile::link(Hostile(), symlink));
    // A hard link cannot cross file systems, and the temporary folder may lie on another one, so
    // this part is skipped when the link fails.
    const bool hardLinked =
        ::link(QFile::encodeName(Hostile()).constData(), QFile::encodeName(hardlink).constData()) == 0;
    Typed(Load(Hostile()).c_str());
    // Drops the message of the first load, so that an initialisation message found below can only
    // come from loading one of the links.
    services.printed.clear();
    Typed(Load(symlink).c_str());
    if (hardLinked)
        Typed(Load(hardlink).c_str());
    EXPECT_EQ(services.printed.find("hostile init"), std::string::npos) << services.printed;
    EXPECT_EQ(LoadedCount(), 1);
    void* library = dlopen(FX_KVTHOSTILE, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    // The library's own counter confirms it: one initialisation, whichever names were used.
    EXPECT_EQ(*static_cast<int*>(dlsym(library, "hostile_inits")), 1);
    dlclose(library);
}

TEST_F(HostileExtensionTest, AnInitialisationThatAnswersFailureFailsTheLoad) {
    // The variable makes the library's initialisation refuse. It is removed straight after the
    // load, so that later loads in the process are not refused as well.
    qputenv("KVTHOSTILE_REFUSE", "1");
    const std::string shown = Typed(Load(Hostile()).c_str());
    qunsetenv("KVTHOSTILE_REFUSE");
    EXPECT_NE(shown.find("LOADEXT failed, kvt_app_init refused: \"" + Hostile().toStdString() + "\""),
              std::string::npos)
        << shown;
    // After the error line LOADEXT still gives a value, and the last four characters show that it
    // is nil.
    EXPECT_EQ(shown.substr(shown.size() - 4), "\nnil") << shown;
    EXPECT_EQ(LoadedCount(), 0);
    EXPECT_FALSE(api->GetDatabaseReactor()->HasHooks()) << "the hook set during the refused load is gone";
    // Functions registered before the refusal must be gone as well, since their code leaves the
    // process with the library.
    EXPECT_EQ(Typed("(hostilehooks)"), "\n; error: no function definition: HOSTILEHOOKS");
    EXPECT_EQ(dlopen(FX_KVTHOSTILE, RTLD_NOW | RTLD_NOLOAD), nullptr);
    // Through the extension interface the load fails too.
    qputenv("KVTHOSTILE_REFUSE", "1");
    EXPECT_EQ(api->LoadExtensionW(CFxString(Hostile()).c_str()), -5001);
    qunsetenv("KVTHOSTILE_REFUSE");
    EXPECT_EQ(LoadedCount(), 0);
}
