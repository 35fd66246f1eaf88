// The document events: a command run on a document's drawing reaches that document's sinks as
// BeginCommand and EndCommand, and no other document's; cancelled commands have no end; a
// failing sink does not keep the next from hearing it; a detached document is silent.

#include "AutomationDocumentFixture.h"
#include "CFxAcadDocument.h"
#include "FxDispTestAids.h"
#include "OdDbCommandContext.h"
#include "OdEdCancel.h"
#include "OdEdCommandStack.h"
#include "OdRxInit.h"

#include <gtest/gtest.h>

using namespace fxautotest;

namespace {

// A command that does nothing, or is cancelled by the user.
class TestCommand : public OdEdCommand {
public:
    TestCommand(const char* name, bool cancel) : m_name(name), m_cancel(cancel) {}
    const OdString groupName() const override { return OdString("FX_DOCUMENT_EVENTS_TEST"); }
    const OdString globalName() const override { return m_name; }
    // The cancel leaves as an exception, so a cancelled run never returns normally to the command
    // stack.
    void execute(OdEdCommandContext*) override {
        if (m_cancel)
            throw OdEdCancel();
    }

private:
    OdString m_name;
    bool m_cancel;
};

// The context of a command that works on one drawing.
class DrawingContext : public OdDbCommandContext {
public:
    // Names the drawing the command works on, by which the events find their document. Left null,
    // the command belongs to no drawing.
    OdRxObject* baseDatabase() override { return database; }
    OdDbDatabase* database = nullptr;
};

// A sink whose every call fails.
class FailingSink : public RecordingSink {
public:
    // Answers every interface asked for, the event interface included, with its IDispatch, so a
    // connection point can accept it. The added reference is the caller's, as COM requires.
    HRESULT _InternalQueryInterface(REFIID, void** object) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, uint16_t flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* info, UINT* argError) override {
        // Records before it fails, so the calls can still be counted.
        RecordingSink::Invoke(id, iid, lcid, flags, params, result, info, argError);
        return E_FAIL;
    }
};

// Binds two document objects, a and b, to two documents with separate drawings, so an event that
// strays to the wrong document can be seen.
class DocumentEventsTest : public AutomationDocumentTest {
protected:
    void SetUp() override {
        AutomationDocumentTest::SetUp();
        otherDb = CFxDatabaseImplPtr(static_cast<CFxDatabaseImpl*>(host.createDatabase().get()));
        other = std::make_unique<AutomationDocument>(otherDb.get());
        a = MakeObject(document.get());
        b = MakeObject(other.get());
    }
    void TearDown() override {
        // The objects are unbound and released before their documents go, so none is left pointing
        // at a destroyed document. The sinks follow, each losing the one reference that the list
        // holds.
        for (CComObject<CFxAcadDocument>* object : {a, b}) {
            object->SetDocument(nullptr);
            object->Release();
        }
        for (RecordingSink* sink : sinks)
            sink->Release();
        other.reset();
        AutomationDocumentTest::TearDown();
    }
    CComObject<CFxAcadDocument>* MakeObject(CFxDocument* bound) {
        CComObject<CFxAcadDocument>* object = nullptr;
        EXPECT_EQ(CComObject<CFxAcadDocument>::CreateInstance(&object), S_OK);
        // A new object has a count of zero; this reference belongs to the caller, and TearDown
        // gives it back.
        object->AddRef();
        object->SetDocument(bound);
        return object;
    }
    // Connects a sink to the object's event connection point, making a recording one if none is
    // given. A sink passed in hands its caller's reference to the list, so the test must not
    // release it itself.
    RecordingSink* Advise(CComObject<CFxAcadDocument>* object, RecordingSink* sink = nullptr) {
        if (!sink)
            sink = RecordingSink::Create(IID__DAcadDocumentEvents);
        sinks.push_back(sink);
        CComPtr<IConnectionPoint> point;
        EXPECT_EQ(object->FindConnectionPoint(IID__DAcadDocumentEvents, &point.p), S_OK);
        // The cookie is not kept, as no test disconnects a sink by itself.
        DWORD cookie = 0;
        EXPECT_EQ(point->Advise(sink, &cookie), S_OK);
        return sink;
    }
    // Runs the command on the drawing through the command stack, as the command parser does.
    void Run(OdDbDatabase* drawing, const char* name, bool cancel = false) {
        // The context lives on the stack, so reference counting must not delete it;
        // OdStaticRxObject sees to that.
        OdStaticRxObject<DrawingContext> context;
        context.database = drawing;
        OdEdCommandPtr command = OdRxObjectImpl<TestCommand>::createObject(name, cancel);
        // A cancel may come out of executeCommand as an exception and is an expected outcome here;
        // any other exception still fails the test.
        try {
            odedRegCmds()->executeCommand(command, &context);
        } catch (const OdEdCancel&) {
        }
    }
    // Turns the recorded calls into pairs of event id and command name, in the order heard. A call
    // without exactly one text argument becomes "?", so a wrong argument list fails the comparison
    // instead of being misread.
    static std::vector<std::pair<DISPID, std::string>> Heard(const RecordingSink* sink) {
        std::vector<std::pair<DISPID, std::string>> events;
        for (const RecordingSink::Call& call : sink->calls)
            events.emplace_back(call.id, call.args.size() == 1 && call.args[0].vt == VT_BSTR
                                             ? CFxString(call.args[0].bstrVal).toUtf8()
                                             : std::string("?"));
        return events;
    }

    // Declared before the document that uses it, and so destroyed after it.
    CFxDatabaseImplPtr otherDb;
    std::unique_ptr<AutomationDocument> other;
    CComObject<CFxAcadDocument>* a = nullptr;
    CComObject<CFxAcadDocument>* b = nullptr;
    std::vector<RecordingSink*> sinks;
};

using Events = std::vector<std::pair<DISPID, std::string>>;

TEST_F(DocumentEventsTest, CommandOfADrawingReachesOnlyItsDocumentsSinks) {
    RecordingSink* ofA = Advise(a);
    RecordingSink* ofB = Advise(b);
    Run(db.get(), "LINE");
    // Id 6 is the begin event and 7 the end event, both with the command's name.
    EXPECT_EQ(Heard(ofA), (Events{{6, "LINE"}, {7, "LINE"}}));
    EXPECT_TRUE(ofB->calls.empty());
    Run(nullptr, "CIRCLE");
    // The count is still the 2 from LINE, so CIRCLE added nothing.
    EXPECT_EQ(ofA->calls.size(), 2u) << "a command without a drawing fires nothing";
}

TEST_F(DocumentEventsTest, CancelledCommandHasNoEnd) {
    RecordingSink* ofA = Advise(a);
    Run(db.get(), "LINE", true);
    // The begin event is sent before the command runs, so it is heard although the command then
    // throws; 7 never follows.
    EXPECT_EQ(Heard(ofA), (Events{{6, "LINE"}}));
}

TEST_F(DocumentEventsTest, FailingSinkDoesNotStopTheNext) {
    CComObject<FailingSink>* failing = nullptr;
    ASSERT_EQ(CComObject<FailingSink>::CreateInstance(&failing), S_OK);
    ASSERT_NE(failing, nullptr);
    // TearDown releases this reference through the list of sinks that Advise fills.
    failing->AddRef();
    // Connected ahead of the recording sink, so that a delivery which stopped at the first error
    // would leave the second one empty.
    Advise(a, failing);
    RecordingSink* next = Advise(a);
    Run(db.get(), "LINE");
    // Two calls show that the failing sink is also kept: its error on 6 does not cost it 7.
    EXPECT_EQ(failing->calls.size(), 2u);
    EXPECT_EQ(Heard(next), (Events{{6, "LINE"}, {7, "LINE"}}));
}

TEST_F(DocumentEventsTest, DetachedDocumentIsSilent) {
    RecordingSink* ofA = Advise(a);
    a->SetDocument(nullptr);
    Run(db.get(), "LINE");
    EXPECT_TRUE(ofA->calls.empty());
    // Binding again needs no new Advise: unbinding stops the events but leaves the sink connected.
    // The 2 calls come from the second run alone.
    a->SetDocument(document.get());
    Run(db.get(), "LINE");
    EXPECT_EQ(ofA->calls.size(), 2u) << "heard again once bound";
}

} // namespace
