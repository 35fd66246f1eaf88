// Commands from extension programs and the LISP engine: (type, value) lists and wide chains run
// on the document through the run-command entry, each value reaching the command as the typed
// input it is, with the status telling done, nothing, cancelled or failed; and commands looked up,
// undefined, redefined and named by their global and local names. Also the start-up LISP files of
// a document whose program has no LISP engine.

#include "CDaVIRICommand.h"
#include "CDaVIRIKernelImpl.h"
#include "CFxAppInfoImpl.h"
#include "CFxCommand.h"
#include "CKVTWrapper.h"
#include "CommandParserFixture.h"
#include "OdDxfCode.h"
#include "OdError.h"
#include "kvt_resbufW.h"

#include <QString>

namespace {

// A command of the test group with a global and a local name of its own.
class NamedCommand : public CFxCommand {
public:
    // The group, global and local names are fixed here, so the naming tests can tell from an
    // answer which of the two names a lookup gave back.
    const OdString groupName() const override { return OdString("FX_PARSER_TEST"); }
    const OdString globalName() const override { return OdString("KVTGLOBAL"); }
    const OdString localName() const override { return OdString("KVTLOCAL"); }
    int Execute(OdEdCommandContext*) override { return 5100; }
};

// Each test command appends what it received to answers, so a test proves how a value travelled by
// comparing strings after the run. The numbers returned by the run entries are checked separately:
// 5100 for a finished command, 5000 for nothing to run, -5002 for a cancel and -5001 for a
// failure.
class KvtCommandInputTest : public CommandParserTest {
protected:
    void SetUp() override {
        CommandParserTest::SetUp();
        // The factory is in place before a test body calls ReadyDocument, so the documents made
        // there carry a real CKVTWrapper as their API object.
        GetFxDocumentPartFactories().api = [](CFxDocument* d) { return std::make_unique<CKVTWrapper>(d); };
        // ASK goes through the prompt interface, unlike TAKE, so it shows what a command sees that
        // asks for a string. With no input left the request ends in a cancel and nothing is
        // appended.
        AddCommand("ASK", 0, [this](OdEdCommandContext* context) {
            answers.push_back(
                CFxString(context->userIO()->getString(OdString("Value"), 0, OdString())).toUtf8());
        });
        // Takes the next input item as it comes: "restype:value".
        AddCommand("TAKE", 0, [this](OdEdCommandContext* context) {
            auto* fx = dynamic_cast<CFxCommandContext*>(context);
            // A context of another class gives a null manager, and the command then ends without
            // an answer instead of crashing.
            CFxInputPointManager* points = fx ? fx->GetFxDocument()->GetFxInputPointManager() : nullptr;
            OdResBufPtr token;
            // One token is taken straight from the parser, with no prompt and no conversion, so
            // its type code is still the one the run entry produced.
            if (points && points->GetParameterParser()->GetToken(token))
                answers.push_back(Describe(token));
        });
        // Takes every input item left.
        AddCommand("TAKEALL", 0, [this](OdEdCommandContext* context) {
            CFxDocument* d = dynamic_cast<CFxCommandContext*>(context)->GetFxDocument();
            OdResBufPtr token;
            // The loop ends when GetToken answers false. List marks come out as items of their
            // own, which lets a test see the nesting.
            while (d->GetFxInputPointManager()->GetParameterParser()->GetToken(token))
                answers.push_back(Describe(token));
        });
        // The exception leaves Execute, and the run entry has to turn it into a status for the
        // caller.
        AddCommand("FAIL", 0, [](OdEdCommandContext*) { throw OdError(eInvalidInput); });
    }
    // Gives "type:value" for one item, for example "5001:2.5" for a real or "5009:1,2.25,-3" for a
    // point. The value accessor must fit the item's kind, so the kind is worked out from the type
    // code first.
    static std::string Describe(const OdResBufPtr& item) {
        const int type = item->restype();
        QString value;
        switch (OdDxfCode::_getType(type)) {
        case OdDxfCode::Point: {
            const OdGePoint3d p = item->getPoint3d();
            value = QString("%1,%2,%3").arg(p.x).arg(p.y).arg(p.z);
            break;
        }
        case OdDxfCode::Double:
        case OdDxfCode::Angle:
            // QString::number keeps six significant digits by default, so test values have to be
            // short enough to survive that.
            value = QString::number(item->getDouble());
            break;
        case OdDxfCode::Integer16:
            value = QString::number(item->getInt16());
            break;
        case OdDxfCode::Integer32:
            value = QString::number(item->getInt32());
            break;
        // Kinds without a case above leave the value empty unless the item holds a string. A list
        // start therefore reads "5016:" with nothing after the colon.
        default:
            if (item->kind() == OdResBuf::kString)
                value = CFxString(item->getString()).toQString();
        }
        return QString("%1:%2").arg(type).arg(value).toStdString();
    }

    // Links the records into one chain.
    static kvt_resbufW* Link(std::vector<kvt_resbufW>& records) {
        // Writing i + 1 < size() rather than i < size() - 1 keeps an empty vector out of the loop,
        // where the unsigned subtraction would wrap. The last record keeps its null next, which
        // ends the chain. The links point into the vector, so it must not grow or be copied once
        // linked.
        for (size_t i = 0; i + 1 < records.size(); ++i)
            records[i].next = &records[i + 1];
        return records.data();
    }
    static kvt_resbufW Text(const char16_t* text) {
        // The braces zero the whole record, so next is null and a record that is never linked is a
        // complete chain of one.
        kvt_resbufW rb{};
        rb.restype = 5005;
        // Only the pointer is stored, so the text must outlive the record, as the string literals
        // passed by the tests do. The cast is needed because the field is not const.
        rb.value.string = const_cast<char16_t*>(text);
        return rb;
    }
    // The value stays zero until the caller fills the member that belongs to the type code.
    static kvt_resbufW Of(short type) {
        kvt_resbufW rb{};
        rb.restype = type;
        return rb;
    }

    // Answers in the order the commands took them, shared by the commands of SetUp. A test with
    // several phases clears it in between.
    std::vector<std::string> answers;
};

TEST_F(KvtCommandInputTest, ValuesReachTheCommandAsTypedInput) {
    CFxDocumentImpl* d = ReadyDocument();
    CFxAPI* api = d->GetFxAPI();
    // An elevation other than zero makes the z added to a 2D point distinguishable from a z that
    // was merely left at zero.
    d->GetFxDatabase()->setELEVATION(7.5);
    // A null chain is no failure: it has its own status for nothing to run.
    EXPECT_EQ(api->CmdW(nullptr), 5000);

    kvt_resbufW shortValue = Of(5003), longValue = Of(5010), real = Of(5001), point = Of(5009),
                flat = Of(5002);
    shortValue.value.shortValue = -7;
    longValue.value.longValue = 70000;
    real.value.real = 2.5;
    point.value.point[0] = 1, point.value.point[1] = 2.25, point.value.point[2] = -3;
    // The third coordinate is left at the zero from Of, so the 7.5 found later can only have been
    // written by the call.
    flat.value.point[0] = 4, flat.value.point[1] = 5;
    // The initializer list and the chain both hold copies. The change made to the 2D point
    // therefore shows in chain[1], while flat itself keeps type 5002.
    for (const kvt_resbufW& value : {shortValue, longValue, real, point, flat, Text(u"word")}) {
        std::vector<kvt_resbufW> chain = {Text(u"TAKE"), value};
        EXPECT_EQ(api->CmdW(Link(chain)), 5100);
        if (value.restype == 5002) {
            EXPECT_EQ(chain[1].restype, 5009) << "the caller's 2D point is made 3D in place";
            EXPECT_EQ(chain[1].value.point[2], 7.5);
        }
    }
    // Short and long integers keep separate codes, 5003 and 5010, while the 2D point (4, 5)
    // arrives as a 3D one with the elevation as z.
    EXPECT_EQ(answers, (std::vector<std::string>{"5003:-7", "5010:70000", "5001:2.5", "5009:1,2.25,-3",
                                                 "5009:4,5,7.5", "5005:word"}));
    EXPECT_TRUE(d->IsIdle());
}

TEST_F(KvtCommandInputTest, CommandListsAreBuiltFromTypesAndValues) {
    CFxDocumentImpl* d = ReadyDocument();
    CKVTWrapper* api = d->GetKVTWrapper();
    d->GetFxDatabase()->setELEVATION(2);
    // The ANSI list places a 2D point at the elevation of the object's own drawing.
    const double flat[2] = {3, 4};
    // The arguments are pairs of type and value, ended by a single 0. Here 5005 gives the command
    // name and 5002 a pointer to two doubles. With the elevation at 2 the command receives 3,4,2.
    EXPECT_EQ(api->CommandA(5005, "TAKE", 5002, flat, 0), 5100);
    EXPECT_EQ(api->CommandA(5005, "TAKE", 5005, "ansi", 0), 5100);
    // Type 5020 reaches the command as type 0 with its text unchanged.
    EXPECT_EQ(api->CommandW(5005, u"TAKE", 5020, u"zero", 0), 5100);
    const std::u16string longText(300, u'x');
    EXPECT_EQ(api->CommandW(5005, u"TAKE", 5005, longText.c_str(), 0), 5100);
    // Asserted, not just expected, because the next lines index four elements.
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[0], "5009:3,4,2");
    EXPECT_EQ(answers[1], "5005:ansi");
    EXPECT_EQ(answers[2], "0:zero");
    EXPECT_EQ(answers[3], "5005:" + std::string(300, 'x')) << "a text is taken whole, as typed";
    answers.clear();

    EXPECT_EQ(api->CommandW(0), 5000);
    // The list marks 5016 and 5017 carry no value, so the number after 5016 is already the next
    // type: 5003 with value 1, then the closing 0. The list is still open at that point.
    EXPECT_EQ(api->CommandW(5005, u"TAKE", 5016, 5003, 1, 0), -5001) << "a list begun and never ended";
    // The reverse case: an end mark with no start before it is refused too.
    EXPECT_EQ(api->CommandW(5005, u"TAKE", 5017, 0), -5001);
    EXPECT_EQ(api->CommandW(5005, u"TAKE", 5011, 0), -5001) << "a kind no list holds";
    EXPECT_EQ(d->GetFxDatabase()->getERRNO(), 13);
    // The answers were cleared before these calls, so an empty vector shows that TAKE did not
    // start, although its name came first in each list.
    EXPECT_TRUE(answers.empty()) << "a refused list runs nothing";
    // A balanced list passes, and its two marks are handed to the command as items around the
    // value.
    EXPECT_EQ(api->CommandW(5005, u"TAKEALL", 5016, 5003, 1, 5017, 0), 5100);
    EXPECT_EQ(answers, (std::vector<std::string>{"5016:", "5003:1", "5017:"}));
}

TEST_F(KvtCommandInputTest, CancelFailureAndBadChainsHaveTheirOwnStatus) {
    CFxDocumentImpl* d = ReadyDocument();
    CFxAPI* api = d->GetFxAPI();
    std::vector<kvt_resbufW> cancelled = {Text(u"ASK")};
    EXPECT_EQ(api->CmdW(Link(cancelled)), -5002) << "the request finds no input and is cancelled";
    // The error thrown inside the command does not escape from CmdW; the caller gets the failure
    // status, which differs from that of a cancel.
    std::vector<kvt_resbufW> failed = {Text(u"FAIL")};
    EXPECT_EQ(api->CmdW(Link(failed)), -5001);
    std::vector<kvt_resbufW> noInput = {Text(u"ASK"), Of(5015)};
    EXPECT_EQ(api->CmdW(Link(noInput)), -5001) << "a record with no input form";
    kvt_resbufW loop = Text(u"ASK");
    // The record is its own successor, so a walk that only looks for a null next would never
    // return.
    loop.next = &loop;
    EXPECT_EQ(api->CmdW(&loop), -5001) << "a chain that never ends is refused";
    EXPECT_TRUE(answers.empty()) << "a refused chain runs nothing";
}

TEST_F(KvtCommandInputTest, CmdechoZeroHidesTheCommandName) {
    CFxDocumentImpl* d = ReadyDocument();
    CKVTWrapper* api = d->GetKVTWrapper();
    EXPECT_EQ(api->CommandW(5005, u"TAKE", 5005, u"a", 0), 5100);
    EXPECT_NE(out.window.echo.find("TAKE"), std::string::npos) << out.window.echo;
    // Clearing the echo leaves only the text of the second run to be searched; otherwise the first
    // TAKE would still be found.
    out.window.echo.clear();
    d->GetFxDatabase()->setCMDECHO(0);
    EXPECT_EQ(api->CommandW(5005, u"TAKE", 5005, u"b", 0), 5100);
    EXPECT_EQ(out.window.echo.find("TAKE"), std::string::npos) << out.window.echo;
    // Both values arrived, so CMDECHO hides the name without changing what the command receives.
    EXPECT_EQ(answers, (std::vector<std::string>{"5005:a", "5005:b"}));
}

TEST_F(KvtCommandInputTest, CommandsAreNamedUndefinedAndRedefined) {
    CFxDocumentImpl* d = ReadyDocument();
    CKVTWrapper* api = d->GetKVTWrapper();
    OdSmartPtr<NamedCommand> command = OdRxObjectImpl<NamedCommand>::createObject();
    // The test keeps its own smart pointer next to the registry's, so it can read the flags of
    // this very object after each call.
    odedRegCmds()->addCommand(command.get());

    char16_t* wide = nullptr;
    // The wide form answers the opposite name: global in, local out, and the reverse below. Case
    // does not matter. The returned string belongs to the caller and goes back through StrFreeW of
    // the same wrapper.
    EXPECT_EQ(api->GetCommandNameW(u"kvtglobal", &wide), 5100);
    EXPECT_EQ(std::u16string(wide), u"KVTLOCAL");
    api->StrFreeW(wide);
    EXPECT_EQ(api->GetCommandNameW(u"KVTLOCAL", &wide), 5100);
    EXPECT_EQ(std::u16string(wide), u"KVTGLOBAL");
    api->StrFreeW(wide);
    EXPECT_EQ(api->GetCommandNameW(u"NOSUCHCOMMAND", &wide), -5001);
    // Before the call the variable still held the pointer freed above, so the null shows that a
    // failed lookup resets it.
    EXPECT_EQ(wide, nullptr);
    for (const char* name : {"KVTGLOBAL", "kvtlocal"}) {
        char* ansi = nullptr;
        EXPECT_EQ(api->GetCommandNameA(name, &ansi), 5100);
        EXPECT_STREQ(ansi, "KVTGLOBAL") << "the ANSI form answers the global name";
        api->StrFreeA(ansi);
    }

    // Either name reaches the command: it is undefined by its local name here and restored by its
    // global one in lower case below.
    EXPECT_EQ(api->UndefineCommandW(u"KVTLOCAL"), 5100);
    EXPECT_TRUE(command->flags() & OdEdCommand::kUndefined);
    EXPECT_EQ(api->RedefineCommandA("kvtglobal"), 5100);
    EXPECT_FALSE(command->flags() & OdEdCommand::kUndefined);
    EXPECT_EQ(api->UndefineCommandW(u"NOSUCHCOMMAND"), -5001);
    EXPECT_EQ(api->RedefineCommandW(nullptr), -5001);
}

TEST_F(KvtCommandInputTest, OnlyLispDefinedCommandsTakeNewNames) {
    CFxDocumentImpl* d = ReadyDocument();
    CKVTWrapper* api = d->GetKVTWrapper();
    AddCommand("PLAIN");
    // PLAIN exists, but it was not defined through LISP, so it may not be given new names.
    EXPECT_EQ(api->DefineCommandW(u"PLAIN", u"_PLAIN", u"PLAIN"), -5001);
    ASSERT_NE(d->GetLISPKernel()->DefineCommand(u"DRAWIT", 0), -5001);
    EXPECT_EQ(api->DefineCommandW(u"drawit", u"", u""), -5001) << "a local name is needed";
    EXPECT_EQ(api->DefineCommandW(u"", u"_X", u"X"), -5001);
    EXPECT_EQ(api->DefineCommandA("drawit", "", "ZEICHNE"), 5100) << "an empty global name is taken";
    // The command is still found as DRAWIT in the document's LISP group after the call. The new
    // names are stored on the command object and do not change the name it is registered under.
    const OdEdCommandPtr found =
        odedRegCmds()->lookupCmd(OdString("DRAWIT"), 3, CFxCommand::GetLISPGroupName(d).toOdString());
    auto* lisp = dynamic_cast<CDaVIRICommand*>(found.get());
    ASSERT_NE(lisp, nullptr);
    EXPECT_EQ(lisp->GetStoredLocalName().toUtf8(), "ZEICHNE");
    EXPECT_EQ(lisp->GetStoredGlobalName().toUtf8(), "");
}

TEST_F(KvtCommandInputTest, TheCommandStateWordIsStoredOnTheDocument) {
    CFxDocumentImpl* d = ReadyDocument();
    EXPECT_EQ(d->GetKVTWrapper()->SetCommandContextValue(7), 5100);
    EXPECT_EQ(d->GetCommandState(), 7);
    CKVTWrapper unbound;
    // A wrapper without a document accepts the value and answers 5100, but the 9 reaches no
    // document, so the state of d stays 7.
    EXPECT_EQ(unbound.SetCommandContextValue(9), 5100);
    EXPECT_EQ(d->GetCommandState(), 7);
}

TEST_F(KvtCommandInputTest, WithoutAnEngineAStartupLispFileFailsAndTheDrawingStaysUsable) {
    CFxDocumentImpl* d = ReadyDocument();
    // The rest of the test rests on this: with no engine there is nothing that could load the
    // file.
    EXPECT_EQ(d->GetLISPEngine(), nullptr);
    CFxAppInfoImpl record(CFxString("/tools/startup.lsp"));
    record.SetType(CFxAppInfo::kLisp);
    record.SetReasons(CFxAppInfo::kStartup);
    EXPECT_FALSE(record.Load(d));
    EXPECT_EQ(record.GetState(), 4);
    std::vector<kvt_resbufW> chain = {Text(u"ASK"), Text(u"still")};
    // The failed load must not leave the input blocked: ASK still runs and takes the next record
    // as its answer.
    EXPECT_EQ(d->GetFxAPI()->CmdW(Link(chain)), 5100);
    EXPECT_EQ(answers, std::vector<std::string>{"still"});
}

// Changes extensions make during one LISP evaluation share one undo record; under a running
// command that is no LISP command they open none of their own.
TEST_F(KvtCommandInputTest, ChangesOfOneLispEvaluationShareOneUndoRecord) {
    CFxDocumentImpl* d = ReadyDocument();
    CKVTWrapper* wrapper = d->GetKVTWrapper();
    CFxDatabase* db = d->GetFxDatabase();
    ASSERT_NE(wrapper, nullptr);
    d->GetKVTLink()->ResetUndoGroup(CFxString(u"(Fx_Poly2BSpline e 8)"));
    wrapper->StartUndoGroup();
    const OdDbObjectId first = AddLine(db);
    // The group is already open, so this second call must not begin a new record. If it did, the
    // single undo below would bring back only the second line.
    wrapper->StartUndoGroup();
    const OdDbObjectId second = AddLine(db);
    EXPECT_TRUE(wrapper->IsUndoGroupStarted());
    // This ends the shared group, so the next change would have to start one again.
    d->GetKVTLink()->ResetUndoGroupAgain();
    EXPECT_FALSE(wrapper->IsUndoGroupStarted());
    db->startUndoRecord();
    db->undo();
    EXPECT_TRUE(first.isErased());
    EXPECT_TRUE(second.isErased()) << "one undo takes back both changes";

    // Starts as true, so the false checked at the end can only come from the command body having
    // run.
    bool startedInCommand = true;
    AddCommand("CHANGE", 0, [&](OdEdCommandContext*) {
        // CHANGE is an ordinary command, so the request is ignored and the wrapper reports no
        // group of its own.
        wrapper->StartUndoGroup();
        startedInCommand = wrapper->IsUndoGroupStarted();
    });
    std::vector<kvt_resbufW> chain = {Text(u"CHANGE")};
    EXPECT_EQ(d->GetFxAPI()->CmdW(Link(chain)), 5100);
    EXPECT_FALSE(startedInCommand);
}

} // namespace
