// Database, selection and mouse hooks of the extension API, and selection by mode and filter, on a
// document with a drawing.
#include "FxApiTestFixture.h"

#include "CFxBagFilerImpl.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxSelectionSetImplPrivate.h"
#include "CKVTMouseReactor.h"
#include "FxModuleCode.h"
#include "OdDbCircle.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbSymbolTables.h"
#include "OdDbSymbolTable.h"
#include "OdError.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fxapitest::ApiDocumentTest;

// What the hooks saw: "<hook>:<reason>" per call.
std::vector<std::string> g_calls;
// Hooks are plain function pointers and get no wrapper passed in, so they reach it through this
// global. HooksTest::SetUp must have set it before a hook fires.
CKVTWrapper* g_api = nullptr;

// Reads the reason at the moment of the call, so the entry shows what the hook saw while running:
// First fired with reason 4 leaves "first:4". The status is passed through unchanged, which lets
// each hook choose its outcome, 5100 for success or -5001 for refusal.
int Record(const char* hook, int status) {
    g_calls.push_back(std::string(hook) + ":" + std::to_string(g_api->GetHookReason()));
    return status;
}
int First(const int64_t*) {
    return Record("first", 5100);
}
int Second(const int64_t*) {
    return Record("second", 5100);
}
int Refusing(const int64_t*) {
    return Record("refusing", -5001);
}

class HooksTest : public ApiDocumentTest {
protected:
    void SetUp() override {
        // The base goes first because it provides api, which the next line reads. The log is a
        // global that outlives a test, so it is emptied here.
        ApiDocumentTest::SetUp();
        g_api = api.get();
        g_calls.clear();
    }
    // Fires the hooks directly on the reactor, so a test picks the reason itself and needs no
    // matching change to the drawing.
    int Fire(int reason, const OdDbObjectId& id) { return api->GetDatabaseReactor()->FireHooks(reason, id); }
    // Swapping hands over the log and empties g_calls in one step, so each check sees the calls
    // made since the previous one.
    std::vector<std::string> Calls() {
        std::vector<std::string> calls;
        calls.swap(g_calls);
        return calls;
    }
};

TEST_F(HooksTest, DatabaseHooksSeeTheReasonOnlyWhileTheyRun) {
    EXPECT_EQ(api->IsDatabaseHookActive(), -5001);
    ASSERT_EQ(api->AddDatabaseHookW(First, nullptr), 5100);
    EXPECT_EQ(api->IsDatabaseHookActiveAgain(), 5100);
    // The line is added with the hook already in place, yet the list expected below holds just the
    // three fired reasons: adding it must not reach the hook.
    const OdDbObjectId line = AddLine();
    for (int reason : {4, 1, 2})
        EXPECT_EQ(Fire(reason, line), 5100);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"first:4", "first:1", "first:2"}));
    // With a drawing but no notification running the reason is 0, distinct from the -5001 a
    // wrapper without a drawing gives.
    EXPECT_EQ(api->GetHookReason(), 0);
    // A null id calls nothing.
    EXPECT_EQ(Fire(4, OdDbObjectId()), -5001);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(HooksTest, ARefusingHookFailsTheCallButTheLaterOnesRun) {
    api->AddDatabaseHookW(First, nullptr);
    api->AddDatabaseHookW(Refusing, nullptr);
    api->AddDatabaseHookW(Second, nullptr);
    // One refusal decides the combined result, although Second runs after it and returns 5100.
    EXPECT_EQ(Fire(4, AddLine()), -5001);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"first:4", "refusing:4", "second:4"}));
    // Adding again moves a hook to the end; removing takes it out.
    api->AddDatabaseHookW(First, nullptr);
    EXPECT_EQ(api->RemoveDatabaseHook(Refusing), 5100);
    // 5000 tells that there was nothing to remove, as opposed to 5100 for a removal that took
    // place.
    EXPECT_EQ(api->RemoveDatabaseHook(Refusing), 5000);
    EXPECT_EQ(Fire(1, AddLine()), 5100);
    // The order went from first, refusing, second to refusing, second, first when First was added
    // again, and removing Refusing left second, first.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"second:1", "first:1"}));
}

TEST_F(HooksTest, NamedHooksOnlySeeEntitiesWithTheirExtendedData) {
    OdDbRegAppTableRecordPtr app = OdDbRegAppTableRecord::createObject();
    app->setName(OdString("MYAPP"));
    // Extended data may only name a registered application, so MYAPP has to be in this table
    // before setXData below.
    OdDbSymbolTable::cast(db->getRegAppTableId().openObject(OdDb::kForWrite))->add(app);
    const OdDbObjectId plain = AddLine();
    const OdDbObjectId marked = AddLine();
    {
        OdDbObjectPtr object = marked.openObject(OdDb::kForWrite);
        // Group 1001 opens the section of the named application, and the 1000 string chained
        // behind it is that application's data.
        OdResBufPtr data = OdResBuf::newRb(1001, OdString("MYAPP"));
        data->setNext(OdResBuf::newRb(1000, OdString("x")).get());
        object->setXData(data.get());
    }
    api->AddDatabaseHookW(First, u"MYAPP");
    // With an application name the second registration is kept beside the first, so one firing
    // calls First twice. Without a name, adding again just moves the hook.
    api->AddDatabaseHookW(First, u"MYAPP");
    // A hook that is passed over does not count as a failure: the result is 5100 although nothing
    // was called.
    EXPECT_EQ(Fire(1, plain), 5100);
    EXPECT_TRUE(Calls().empty());
    // The temporary pointer is released at the end of the statement, so the line is erased and
    // closed before the hooks fire.
    marked.openObject(OdDb::kForWrite)->erase(true);
    EXPECT_EQ(Fire(2, marked), 5100);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"first:2", "first:2"})) << "erased entities count, twice";
    // Removing the callback removes it whatever application it was added with, and it fires no
    // more.
    EXPECT_EQ(api->RemoveDatabaseHook(First), 5100);
    // One removal took both registrations, which is why the next one finds nothing and gives 5000.
    EXPECT_EQ(api->IsDatabaseHookActive(), -5001);
    EXPECT_EQ(api->RemoveDatabaseHook(First), 5000);
    Calls().clear();
    // Opening an erased object needs the second argument set to true. Once restored, the line
    // still carries the MYAPP data, so the silence below comes from the removal and not from the
    // application filter.
    marked.openObject(OdDb::kForWrite, true)->erase(false);
    EXPECT_EQ(Fire(2, marked), 5100);
    EXPECT_TRUE(Calls().empty());
}

int64_t g_reported[2];
// Asks for the reported entity by passing a pair of zeros as the name. The status of GetHookEntity
// becomes the hook's own, so a failure would show up in the result of Fire.
int ReportEntity(const int64_t*) {
    const int64_t none[2] = {0, 0};
    return g_api->GetHookEntity(none, g_reported);
}

// Changes another entity while it runs: a nested notification.
OdDbObjectId g_other;
// Acts on reason 1 alone and fires reason 4 inside, so a nested call of this same hook does
// nothing and the recursion ends. Recording after the inner firing shows whether the outer reason,
// 1, has been put back.
int Nesting(const int64_t*) {
    if (g_api->GetHookReason() == 1) {
        g_api->GetDatabaseReactor()->FireHooks(4, g_other);
        Record("outer after nested", 5100);
    }
    return 5100;
}

TEST_F(HooksTest, TheReportedEntityAndReasonSurviveANestedNotification) {
    const OdDbObjectId line = AddLine();
    g_other = AddLine();
    api->AddDatabaseHookW(Nesting, nullptr);
    // Registered after Nesting, so in the outer firing it runs when the nested one is over. It
    // must then report line and not g_other.
    api->AddDatabaseHookW(ReportEntity, nullptr);
    EXPECT_EQ(Fire(1, line), 5100);
    EXPECT_EQ(Calls(), std::vector<std::string>{"outer after nested:1"});
    int64_t expected[2];
    CFxAPI::GetEntityName(line, expected);
    EXPECT_EQ(g_reported[1], expected[1]);
    // A name of an entity is refused, and outside a notification there is none.
    int64_t out[2];
    EXPECT_EQ(api->GetHookEntity(expected, out), -5001);
    EXPECT_EQ(api->GetHookEntity(nullptr, out), -5001);
}

TEST_F(HooksTest, WithoutADrawingHooksAreRefusedButTheMouseHookIsNot) {
    CKVTWrapper detached;
    EXPECT_EQ(detached.AddDatabaseHookW(First, nullptr), -5001);
    EXPECT_EQ(detached.AddSelectHookW(First, nullptr), -5001);
    EXPECT_EQ(detached.ClearSelectSetHook(), -5001);
    EXPECT_EQ(detached.GetHookReason(), -5001);
    EXPECT_EQ(detached.IsDatabaseHookActive(), -5001);
    // The callback and mask of the mouse hook can also be read through free functions, without a
    // wrapper, so clearing it needs no drawing.
    EXPECT_EQ(detached.ClearMouseHook(), 5100);
}

// Records the notifications the wrapper sends to loaded extensions.
class NotifyingWrapper : public CKVTWrapper {
public:
    using CKVTWrapper::CKVTWrapper;
    // Keeps the message and value instead of passing them on, so the test can compare exactly what
    // was sent.
    int NotifyAppsInt(int message, int value) override {
        sent.emplace_back(message, value);
        return 5100;
    }
    std::vector<std::pair<int, int>> sent;
};

// Calls back into the reactor that is running it. The refusal of the inner call is returned as
// this callback's status and so surfaces as the result of the outer call.
int SelectSetCallback(const int64_t*) {
    return g_api->GetSelectReactor()->CallSelectSetHook();
}

TEST_F(HooksTest, SelectionHooksAndTheSelectionSetCallback) {
    NotifyingWrapper wrapper(document.get());
    EXPECT_EQ(wrapper.ClearSelectSetHook(), 5100);
    EXPECT_EQ(wrapper.sent, (std::vector<std::pair<int, int>>{{19, 0}})) << "sent without a callback too";

    // Starts out non-null, so finding nullptr afterwards proves that the call wrote the earlier
    // callback, of which there was none.
    kvt_selset_hook previous = SelectSetCallback;
    EXPECT_EQ(api->SetSelectSetHook(SelectSetCallback, &previous), 5100);
    EXPECT_EQ(previous, nullptr);
    EXPECT_EQ(api->SetSelectSetHook(nullptr, &previous), 5100);
    EXPECT_EQ(previous, SelectSetCallback);

    // A selection-set callback that calls the callback again gets ERRNO 95.
    CFxSelectionSetImplPrivate set(document.get(), false);
    set.Append(AddLine(), false);
    CKVTSelectReactor* reactor = api->GetSelectReactor();
    reactor->SetSelectSetCallback(SelectSetCallback);
    reactor->SetSelectionSet(&set);
    EXPECT_EQ(reactor->CallSelectSetHook(), -5001);
    EXPECT_EQ(db->getERRNO(), 95);
    // The busy mark must be cleared after a failed call too, or later calls would be refused as
    // nested.
    EXPECT_FALSE(reactor->IsBusy());
    // The set is a local of this test, so the reactor is made to let go of it before it goes out
    // of scope.
    reactor->SetSelectionSet(nullptr);

    // Selection hooks do not run inside themselves.
    api->AddSelectHookW(First, nullptr);
    EXPECT_EQ(reactor->FireSelectHooks(AddLine()), 5100);
    EXPECT_EQ(Calls().size(), 1u);
    EXPECT_EQ(api->RemoveSelectHook(First), 5100);
    // Clearing succeeds even though the only hook has just been removed.
    EXPECT_EQ(api->ClearSelectHooks(), 5100);
}

// The mouse hook: what it was called with, and SHORTCUTMENU during the call.
std::vector<std::string> g_mouse;
CFxHostAppServicesImpl* g_host = nullptr;
// Takes x from the first point and y from the second, so a single entry shows that both points
// arrived and were not swapped.
int MouseHook(int kind, const double* first, const double* second) {
    g_mouse.push_back(std::to_string(kind) + " " + std::to_string(int(first[0])) + " " +
                      std::to_string(int(second[1])) + " menu " + std::to_string(g_host->getSHORTCUTMENU()));
    return 5100;
}
// Lets the tests check that CallMouseHook turns an exception into a status and still restores
// SHORTCUTMENU.
int ThrowingMouseHook(int, const double*, const double*) {
    throw OdError(eInvalidInput);
}

class MouseHookTest : public HooksTest {
protected:
    void SetUp() override {
        HooksTest::SetUp();
        services.hostServices = &host;
        g_host = &host;
        // A starting value that differs from the 32 seen during a call, so both the change and the
        // restoring can be observed.
        host.setSHORTCUTMENU(11);
        RegisterMouseHookCommand();
        g_mouse.clear();
    }
    // Undoes SetUp in reverse. The services hold a plain pointer to host, a member of this
    // fixture, so it is dropped before the base tears down.
    void TearDown() override {
        UnregisterMouseHookCommand();
        services.hostServices = nullptr;
        HooksTest::TearDown();
    }
    OdStaticRxObject<CFxHostAppServicesImpl> host;
};

TEST_F(MouseHookTest, MasksKeepTheKnownKindsAndOneOfNoneIsRefused) {
    // Each pair is the mask given and the mask read back. The three lowest bits are kept: 0x8005
    // becomes 5, 12 is 8 + 4 and becomes 4, and 0xFFFF becomes 7.
    for (const std::pair<int, int>& c :
         {std::make_pair(0x8005, 5), {12, 4}, {5, 5}, {0x10003, 3}, {0xFFFF, 7}}) {
        EXPECT_EQ(api->SetMouseHook(MouseHook, c.first), 5100);
        EXPECT_EQ(api->GetMouseHookMask(), c.second) << c.first;
    }
    // A mask of no known kind is refused with ERRNO, and the hook set before stays.
    for (const int mask : {0, 8, 0x8000, 0xFFF8}) {
        // None of these masks has one of the three lowest bits. A different callback is passed so
        // that a wrongly accepted call would show, and the mask stays 7 from the last accepted
        // value, 0xFFFF.
        EXPECT_EQ(api->SetMouseHook(ThrowingMouseHook, mask), -5001) << mask;
        EXPECT_EQ(db->getERRNO(), KVT_ERRNO_BAD_VALUE) << mask;
        EXPECT_EQ(GetMouseHookCallback(), &MouseHook) << mask;
        EXPECT_EQ(api->GetMouseHookMask(), 7) << mask;
    }
    api->SetMouseHook(MouseHook, 2);
    // Kind 1 is not in mask 2, so the hook is skipped and the call still succeeds.
    EXPECT_EQ(CallMouseHook(1, OdGePoint3d(1, 2, 0), OdGePoint3d(3, 4, 0)), 5100);
    EXPECT_TRUE(g_mouse.empty());
    EXPECT_EQ(CallMouseHook(2, OdGePoint3d(1, 2, 0), OdGePoint3d(3, 4, 0)), 5100);
    // Kind 2, x = 1 of the first point, y = 4 of the second, and SHORTCUTMENU at 32 for the length
    // of the call. The next check finds it back at 11.
    EXPECT_EQ(g_mouse, std::vector<std::string>{"2 1 4 menu 32"});
    EXPECT_EQ(host.getSHORTCUTMENU(), 11);

    api->SetMouseHook(ThrowingMouseHook, 7);
    // Kind 4 is part of mask 7, so the hook does run and throw, and the caller gets -5001 instead
    // of the exception.
    EXPECT_EQ(CallMouseHook(4, OdGePoint3d(), OdGePoint3d()), -5001);
    EXPECT_EQ(host.getSHORTCUTMENU(), 11) << "restored after a throwing hook";
    EXPECT_EQ(api->ClearMouseHook(), 5100);
    EXPECT_EQ(GetMouseHookCallback(), nullptr);
    EXPECT_EQ(GetMouseHookFlags(), 0);
}

// A hook that registers another while it runs: the new one belongs to whoever owns the first.
int Registering(const int64_t*) {
    // Adds a hook while the hooks are being fired. The test below expects the firing under way not
    // to reach Second, so its first list has no "second:4".
    g_api->AddDatabaseHookW(Second, nullptr);
    return Record("registering", 5100);
}

// What an extension registers belongs to it whatever library holds the callback's code (here the
// test's own): its unload takes the hooks, the selection-set callback and the mouse hook away,
// also those its hooks registered in turn, and leaves what nobody's extension registered.
TEST_F(MouseHookTest, AnExtensionsRegistrationsGoWithItWhereverTheirCodeLies) {
    // The handle serves as the owner's identity: no symbol is looked up in the library, and the
    // callbacks registered below are all from this test.
    void* extension = dlopen(FX_KVTHOSTILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(extension, nullptr) << dlerror();
    {
        // Until the closing brace this extension counts as the running one, and what is registered
        // in that time is recorded as its own.
        const FxExtensionCallScope running(extension);
        ASSERT_EQ(api->AddDatabaseHookW(Registering, nullptr), 5100);
        ASSERT_EQ(api->AddSelectHookW(First, nullptr), 5100);
        kvt_selset_hook previous = nullptr;
        ASSERT_EQ(api->SetSelectSetHook(SelectSetCallback, &previous), 5100);
        ASSERT_EQ(api->SetMouseHook(MouseHook, 7), 5100);
    }
    EXPECT_EQ(FxRunningExtension(), nullptr);
    // Registered when no extension is running, so it has no owner and must outlast the unload.
    ASSERT_EQ(api->AddDatabaseHookW(First, nullptr), 5100);
    EXPECT_EQ(Fire(4, AddLine()), 5100);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"registering:4", "first:4"}));

    // Has to take away Registering and also Second, which Registering added during the firing
    // above. If ownership were not handed on, "second:4" would appear in the next list.
    api->ForgetExtensionCode(extension, true);
    EXPECT_EQ(Fire(4, AddLine()), 5100);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"first:4"})) << "only the hook registered outside it";
    EXPECT_FALSE(api->GetSelectReactor()->HasHooks());
    EXPECT_EQ(api->GetSelectReactor()->GetSelectSetCallback(), nullptr);
    EXPECT_EQ(GetMouseHookCallback(), nullptr);
    dlclose(extension);
}

// A drawing whose selections make real sets, with an empty current selection.
class SelectingDocument : public fxinputtest::DrawingDocument {
public:
    using DrawingDocument::DrawingDocument;
    CFxSelectionSet* GetFxSelectionSet() override { return &main; }
    // The new set is not kept here, so whoever receives the pointer is responsible for it, unlike
    // main, which belongs to the document.
    CFxSelectionSet* CreateSelectionSet(int flag, bool nested) override {
        auto* set = new CFxSelectionSetImplPrivate(this, flag != 0);
        set->SetNestedEntSelect(nested);
        return set;
    }
    CFxSelectionSetImplPrivate main{this, true};
};

// Model space holds three circles of radius 1 at x = 0, 10 and 20 on y = 0, followed by a line at
// y = 50 on layer L1. The counts, windows and filters in the tests depend on this layout and
// order.
class SsGetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The class registration lasts for the whole process while SetUp runs for each test, so it
        // is done just the first time.
        if (!CFxBagFilerImpl::desc())
            CFxBagFilerImpl::rxInit();
        SetFxSystemServices(&services);
        OdDbDatabasePtr made = host.createDatabase();
        db = CFxDatabaseImplPtr(static_cast<CFxDatabaseImpl*>(made.get()));
        document = std::make_unique<SelectingDocument>(db.get());
        services.manager.documents = {document.get()};
        services.manager.active = document.get();
        api = std::make_unique<CKVTWrapper>(document.get());
        document->api = api.get();
        OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
        layer->setName(OdString("L1"));
        // The layer must be in the table before the line can be put on it by name.
        OdDbSymbolTable::cast(db->getLayerTableId().openObject(OdDb::kForWrite))->add(layer);
        for (double x : {0.0, 10.0, 20.0})
            circles.push_back(AddCircle(x));
        OdDbBlockTableRecordPtr space =
            OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d(0, 50, 0));
        line->setEndPoint(OdGePoint3d(30, 50, 0));
        // The local pointer hides the member of the same name, hence this->. The line joins the
        // drawing before setLayer so that L1 is looked up in this drawing's layer table.
        this->line = space->appendOdDbEntity(line);
        line->setLayer(OdString("L1"));
    }
    // The document's pointer to the wrapper is cleared first, then the wrapper goes before the
    // document it was built on, and the global services pointer is dropped last.
    void TearDown() override {
        document->api = nullptr;
        api.reset();
        document.reset();
        SetFxSystemServices(nullptr);
    }
    OdDbObjectId AddCircle(double x) {
        // The space is opened for writing per call and released on return, so the next circle, and
        // SetUp after the loop, can open it again.
        OdDbBlockTableRecordPtr space =
            OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
        OdDbCirclePtr circle = OdDbCircle::createObject();
        circle->setCenter(OdGePoint3d(x, 0, 0));
        circle->setRadius(1.0);
        return space->appendOdDbEntity(circle);
    }
    // The ids of the set a selection made, or the status when it failed.
    std::vector<OdDbObjectId> Selected(const char16_t* mode, const kvt_resbufW* filter, int* status = nullptr,
                                       const void* first = nullptr, const void* second = nullptr) {
        // Starts as zeros so that Lookup does not read indeterminate values if the selection fails
        // without writing a name. A set that is not found gives an empty list.
        int64_t name[2] = {0, 0};
        const int result = api->SsGetW(mode, first, second, filter, name);
        if (status)
            *status = result;
        CFxSelectionSet* set = api->GetSelectionSets()->Lookup(name);
        return set ? set->GetIdArray() : std::vector<OdDbObjectId>();
    }

    OdStaticRxObject<fxinputtest::DrawingHost> host;
    fxinputtest::PrintingServices services;
    CFxDatabaseImplPtr db;
    std::unique_ptr<SelectingDocument> document;
    std::unique_ptr<CKVTWrapper> api;
    std::vector<OdDbObjectId> circles;
    OdDbObjectId line;
};

// Neither the text nor the next item is copied, so both must outlive the chain, and chains are
// built from the last item backwards. The cast is there because the field is not const; the
// literals must not be written through it.
kvt_resbufW Item(int code, const char16_t* text, kvt_resbufW* next = nullptr) {
    kvt_resbufW rb{};
    rb.restype = static_cast<short>(code);
    rb.value.string = const_cast<char16_t*>(text);
    rb.next = next;
    return rb;
}

TEST_F(SsGetTest, AllEntitiesThroughTheFilter) {
    kvt_resbufW circle = Item(0, u"CIRCLE");
    EXPECT_EQ(Selected(u"X", &circle), circles);
    EXPECT_EQ(api->GetSelectionSets()->GetCount(), 1u);
    // "A" drops the filter; an empty result registers nothing.
    EXPECT_EQ(Selected(u"_A", &circle).size(), 4u);
    kvt_resbufW none = Item(8, u"NONE");
    int status = 0;
    EXPECT_TRUE(Selected(u"X", &none, &status).empty());
    EXPECT_EQ(status, -5001);
    // The two sets come from the first "X" and from "_A".
    EXPECT_EQ(api->GetSelectionSets()->GetCount(), 2u);
    // Two layers in an OR group, in the filter language that the selection asks about each entity.
    kvt_resbufW close = Item(-4, u"OR>");
    kvt_resbufW second = Item(8, u"L1", &close);
    kvt_resbufW first = Item(8, u"0", &second);
    // The chain reads <OR, layer 0, layer L1, OR>. The three circles are on layer 0 and the line
    // on L1, which makes 4; without the group no entity could satisfy both layers.
    kvt_resbufW open = Item(-4, u"<OR", &first);
    EXPECT_EQ(Selected(u"X", &open).size(), 4u);
}

TEST_F(SsGetTest, ModesWithoutASelectionFail) {
    int status = 0;
    EXPECT_TRUE(Selected(u"I", nullptr, &status).empty());
    EXPECT_EQ(status, -5001) << "no current selection";
    EXPECT_TRUE(Selected(u"CL", nullptr, &status).empty());
    EXPECT_EQ(status, -5001);
    EXPECT_EQ(api->GetSelectionSets()->GetCount(), 0u);
    // The line was the last entity appended in SetUp, so it is the one selected.
    EXPECT_EQ(Selected(u"+L", nullptr, &status), std::vector<OdDbObjectId>{line});
    CKVTWrapper detached;
    int64_t name[2] = {0, 0};
    EXPECT_EQ(detached.SsGetW(u"X", nullptr, nullptr, nullptr, name), -5001);
}

TEST_F(SsGetTest, WindowCornersSelectWhatLiesInside) {
    // The window spans x from -2 to 12 and y from -2 to 2. The circles at 0 and 10 reach at most x
    // = 11 and fit, while the one at 20 starts at x = 19 and the line lies at y = 50.
    const double from[3] = {-2, -2, 0};
    const double to[3] = {12, 2, 0};
    EXPECT_EQ(Selected(u"W", nullptr, nullptr, from, to),
              (std::vector<OdDbObjectId>{circles[0], circles[1]}));
    kvt_resbufW circle = Item(0, u"CIRCLE");
    // This corner takes in the line as well, so its absence from the result is due to the filter.
    const double wide[3] = {40, 60, 0};
    EXPECT_EQ(Selected(u"C", &circle, nullptr, from, wide), circles);
}

TEST_F(SsGetTest, MatchEntityFilterSetsTheErrorNumber) {
    int64_t name[2];
    CFxAPI::GetEntityName(line, name);
    // The layer is named L1, so a match here shows that case is ignored.
    kvt_resbufW layer = Item(8, u"l1");
    EXPECT_TRUE(api->MatchEntityFilter(name, &layer));
    EXPECT_TRUE(api->MatchEntityFilter(name, nullptr));
    // The group is opened and not closed. Such a filter matches nothing and sets ERRNO to 38.
    kvt_resbufW bad = Item(-4, u"<AND");
    EXPECT_FALSE(api->MatchEntityFilter(name, &bad));
    EXPECT_EQ(db->getERRNO(), 38);
    // A made-up name that did not come from GetEntityName. It gives ERRNO 2, which tells a bad
    // entity name apart from a bad filter.
    const int64_t forged[2] = {0, 12345};
    EXPECT_FALSE(api->MatchEntityFilter(forged, &layer));
    EXPECT_EQ(db->getERRNO(), 2);
}

} // namespace
