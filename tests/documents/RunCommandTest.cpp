#include "CommandParserFixture.h"

#include "CFxCustomEvent.h"
#include "CFxEventFilter.h"
#include "CFxModalEventLoop.h"
#include "CFxScriptEngineImpl.h"
#include "FakeSystemServices.h"
#include "../common/FxFakeDocumentManager.h"
#include "FxPersonEscape.h"
#include "FxRunCommand.h"
#include "FxWaitFor.h"
#include "OdEdLispEngineReactor.h"
#include "OdEditor.h"
#include "FxSysVarByName.h"
#include "OdError.h"

#include <QFile>

#include <memory>
#include <utility>

namespace {

std::string Text(const OdResBufPtr& item) {
    return item.isNull() ? "<null>" : CFxString(item->getString()).toUtf8();
}

TEST(BuildResbufChain, ItemsOfTheChainTable) {
    EXPECT_TRUE(BuildResbufChain(5000).isNull());
    EXPECT_TRUE(BuildResbufChain(0).isNull());

    // A cancel takes no value slot.
    OdResBufPtr chain = BuildResbufChain(-5002, -5002, 5005, u"_CLOSE", 5000);
    std::vector<int> types;
    for (OdResBufPtr item = chain; !item.isNull(); item = item->next())
        types.push_back(item->restype());
    EXPECT_EQ(types, (std::vector<int>{-5002, -5002, 5005}));
    EXPECT_EQ(Text(chain->last()), "_CLOSE");

    // A point after another item keeps its own value; short keeps the low 16 bits.
    const double point[3] = {1.5, -2.0, 3.25};
    chain = BuildResbufChain(1000, u"_LINE", 5009, point, 5003, 0x12345, 5010, 70000, 5000);
    ASSERT_FALSE(chain->next().isNull());
    EXPECT_EQ(chain->next()->getPoint3d(), OdGePoint3d(1.5, -2.0, 3.25));
    EXPECT_EQ(chain->next()->next()->getInt16(), 0x2345);
    EXPECT_EQ(chain->last()->getInt32(), 70000);
}

TEST(BuildResbufChain, UnknownCodeEndsTheListAndKeepsWhatCameBefore) {
    // 77 is no chain code: its value cannot be told from the next code, so reading stops there.
    OdResBufPtr chain = BuildResbufChain(5005, u"_ERASE", 77, 5005, u"_ALL", 5000);
    ASSERT_FALSE(chain.isNull());
    EXPECT_EQ(Text(chain), "_ERASE");
    EXPECT_TRUE(chain->next().isNull());
}

TEST_F(CommandParserTest, TypedVariableNameSetsTheVariable) {
    CFxDocumentImpl* d = ReadyDocument();
    const OdResBufPtr result = Type(d, "CIRCLERAD 5");
    EXPECT_EQ(result->restype(), OdResBuf::kRtNone);
    EXPECT_EQ(IO(d).prompts, (std::vector<std::string>{"Enter new value for CIRCLERAD <0>: "}));
    EXPECT_DOUBLE_EQ(FxGetSysVarByName(OdString("CIRCLERAD"), drawings.back().get())->getDouble(), 5.0);
    EXPECT_TRUE(d->IsIdle());
}

TEST_F(CommandParserTest, ReadOnlyVariableIsReportedAndKept) {
    CFxDocumentImpl* d = ReadyDocument();
    ASSERT_FALSE(FxIsSysVarWritable(OdString("DBMOD")));
    Type(d, "dbmod 4");
    EXPECT_EQ(IO(d).written, (std::vector<std::string>{"DBMOD = 0 (read only)"}));
    EXPECT_TRUE(IO(d).prompts.empty());
}

// Text that does not convert is reported; a value the variable refuses is not: both keep the value.
TEST_F(CommandParserTest, UnconvertibleTextIsReportedAndARefusedValueIsSilent) {
    CFxDocumentImpl* d = ReadyDocument();
    Type(d, "CIRCLERAD 5");
    const struct {
        const char* line;
        std::vector<std::string> written;
    } cases[] = {
        {"CIRCLERAD five", {"Invalid value for CIRCLERAD."}}, {"CIRCLERAD -1", {}},
        {"LASTPOINT 1", {"Invalid value for LASTPOINT."}},    {"CMDECHO 2", {}},
        {"CMDECHO 99999", {"Invalid value for CMDECHO."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        IO(d).written.clear();
        Type(d, c.line);
        EXPECT_EQ(IO(d).written, c.written);
        EXPECT_DOUBLE_EQ(FxGetSysVarByName(OdString("CIRCLERAD"), drawings.back().get())->getDouble(), 5.0);
        EXPECT_EQ(FxSysVarInteger(OdString("CMDECHO"), -1, drawings.back().get()), 1);
    }
}

struct DecisionCase {
    const char* name;
    const char* text;
    bool pending;
    bool ignoreLisp;
    int type;
    const char* value; // the text of an RTSTR result
};

TEST_F(CommandParserTest, ProcessTokenDecisionTable) {
    AddCommand("PLAIN");
    AddCommand("HELP");
    const DecisionCase cases[] = {
        {"cancel, any case, trailing blanks and line feeds", "^c  \n", true, false, -5002, nullptr},
        {"backslash pauses", "\\", true, false, 5000, nullptr},
        {"typed value answers the request", "12,5", true, false, 5005, "12,5"},
        {"Enter answers the request with an empty text", "", true, false, 5005, ""},
        {"LISP ignored goes to the request as text", "(+ 1 2)", true, true, 5005, "(+ 1 2)"},
        {"command runs when nothing waits", "PLAIN", false, false, 5000, nullptr},
    };
    for (const DecisionCase& c : cases) {
        CFxDocumentImpl* d = ReadyDocument();
        IO(d).pending = c.pending;
        CFxExpressionParserData options;
        options.Set(CFxExpressionParserData::kIgnoreLisp, c.ignoreLisp);
        const OdResBufPtr result = Process(d, c.text, &options);
        ASSERT_FALSE(result.isNull()) << c.name;
        EXPECT_EQ(result->restype(), c.type) << c.name;
        if (c.value) {
            EXPECT_EQ(Text(result), c.value) << c.name;
        }
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"PLAIN"}));
}

TEST_F(CommandParserTest, EmptyEnterRepeatsTheLastIdleCommandOrRunsHelp) {
    AddCommand("HELP");
    AddCommand("PLAIN");
    CFxDocumentImpl* d = ReadyDocument();
    Type(d, "");
    Type(d, "PLAIN");
    Type(d, "");
    EXPECT_EQ(ran, (std::vector<std::string>{"HELP", "PLAIN", "PLAIN"}));
}

TEST_F(CommandParserTest, UnknownCommandIsReportedAndEndsTheDispatch) {
    CFxDocumentImpl* d = ReadyDocument();
    const OdResBufPtr result = Type(d, "FOO");
    EXPECT_EQ(result->restype(), OdResBuf::kRtNone);
    EXPECT_NE(Printed().find("Unrecognized command FOO. Press F1 for help."), std::string::npos) << Printed();
    // Both extension messages go out: the start only for a found command, the end always.
    EXPECT_EQ(API(d).messages, (std::vector<int>{11}));
}

TEST_F(CommandParserTest, CancelAndFailureBecomeResultsAndExtensionsHearBothEnds) {
    AddCommand("QUIT_IT", 0, [](OdEdCommandContext*) { throw OdEdCancel(); });
    AddCommand("FAIL_IT", 0, [](OdEdCommandContext*) { throw OdError(eInvalidInput); });
    CFxDocumentImpl* d = ReadyDocument();
    EXPECT_EQ(Type(d, "QUIT_IT")->restype(), OdResBuf::kRtCancel);
    EXPECT_EQ(Type(d, "FAIL_IT")->restype(), OdResBuf::kRtError);
    EXPECT_EQ(API(d).messages, (std::vector<int>{10, 11, 10, 11}));
    EXPECT_TRUE(d->IsIdle());
}

TEST_F(CommandParserTest, FailuresDropTheRestOfAScriptOnly) {
    AddCommand("QUIT_IT", 0, [](OdEdCommandContext*) { throw OdEdCancel(); });
    AddCommand("FAIL_IT", 0, [](OdEdCommandContext*) { throw OdError(eInvalidInput); });
    AddCommand("PLAIN");
    struct Case {
        const char* line;
        bool script;
        bool restRuns;
    } const cases[] = {
        {"QUIT_IT PLAIN", false, true}, {"QUIT_IT PLAIN", true, false},       {"FAIL_IT PLAIN", false, true},
        {"FAIL_IT PLAIN", true, false}, {"NOSUCHCOMMAND PLAIN", true, false},
    };
    for (const Case& c : cases) {
        CFxDocumentImpl* d = ReadyDocument();
        static_cast<CFxScriptEngineImpl*>(d->GetFxScriptEngine())->SetScriptActive(c.script);
        ran.clear();
        Type(d, c.line);
        const bool plainRan = !ran.empty() && ran.back() == "PLAIN";
        EXPECT_EQ(plainRan, c.restRuns) << c.line << (c.script ? " in a script" : "");
        static_cast<CFxScriptEngineImpl*>(d->GetFxScriptEngine())->SetScriptActive(false);
    }
}

TEST_F(CommandParserTest, WithoutDocumentOnlyDocumentFreeCommandsRunAndLISPIsNotEvaluated) {
    AddCommand("NEEDS_DOC");
    AddCommand("FREE", 0x40000000);
    RunCommandChain(true, nullptr, nullptr, OdResBuf::newRb(1000, "NEEDS_DOC FREE NOSUCH"));
    EXPECT_EQ(ran, (std::vector<std::string>{"FREE"}));
    // What cannot run without a drawing says so.
    EXPECT_NE(Printed().find("NEEDS_DOC command needs an open drawing."), std::string::npos) << Printed();
    EXPECT_NE(Printed().find("Unrecognized command NOSUCH. Press F1 for help."), std::string::npos);
    out.printed.clear();
    EXPECT_EQ(RunCommandChain(true, nullptr, nullptr, OdResBuf::newRb(1000, "(+ 1 2)"))->restype(),
              OdResBuf::kRtError);
    EXPECT_EQ(CFxExpressionParser::GetStaticExpressionParser(), nullptr);
    // LISP says why it is not evaluated, and the prompt comes back for the next entry.
    EXPECT_NE(Printed().find("LISP expressions need an open drawing."), std::string::npos) << Printed();
    EXPECT_EQ(Printed().substr(Printed().size() - 2), ": ") << Printed();
}

// Hears the editor's LISP events.
class LispTrace : public OdRxEventReactor, public OdEdLispEngineReactor {
public:
    void addRef() override {}
    void release() override {}
    void lispWillStart(OdEdCommandContext*, const OdString& expression) override {
        trace.push_back("start " + CFxString(expression).toUtf8());
    }
    void lispEnded(OdEdCommandContext*) override { trace.push_back("ended"); }
    void lispCancelled(OdEdCommandContext*) override { trace.push_back("cancelled"); }
    std::vector<std::string> trace;
};

TEST_F(CommandParserTest, LISPExpressionIsEchoedAndFramedByTheEditorsEvents) {
    LispTrace trace;
    odedEditor()->addReactor(&trace);
    CFxDocumentImpl* d = ReadyDocument();
    // Without a LISP engine nothing is evaluated and nothing comes back.
    EXPECT_EQ(Type(d, "(+ 1 (* 2 3))")->restype(), OdResBuf::kRtNone);
    odedEditor()->removeReactor(&trace);
    EXPECT_EQ(trace.trace, (std::vector<std::string>{"start (+ 1 (* 2 3))", "ended"}));
    EXPECT_EQ(out.window.echo, "(+ 1 (* 2 3))\n");
    EXPECT_TRUE(d->IsIdle());
}

TEST_F(CommandParserTest, TheEchoOfATypedExpressionShowsItsMarkupCharactersAsText) {
    CFxDocumentImpl* d = ReadyDocument();
    Type(d, "(princ \"a<b & c\")");
    // The command window's text is markup: the typed characters arrive escaped.
    EXPECT_EQ(out.window.echo, "(princ &quot;a&lt;b &amp; c&quot;)\n");
}

TEST_F(CommandParserTest, DocumentWithoutDrawingAcceptsOnlyDocInit) {
    AddCommand("DOCINIT", static_cast<OdInt32>(0x80000000u));
    AddCommand("PLAIN");
    CFxDocumentImpl* d = NewDocument();
    const OdResBufPtr refused = Type(d, "PLAIN");
    EXPECT_EQ(Text(refused), "PLAIN");
    Type(d, "_.DOCINIT");
    EXPECT_EQ(ran, (std::vector<std::string>{"DOCINIT"}));
    // The command window shows the initialising document's input while it runs.
    EXPECT_EQ(out.window.states, (std::vector<std::string>{"push", "pop"}));
}

TEST_F(CommandParserTest, TransparentCommandResumesTheInterruptedRequest) {
    FakeKeywords keywords;
    AddCommand("TZOOM", OdEdCommand::kTransparent);
    AddCommand("OPAQUE");
    AddCommand("DRAW", 0, [](OdEdCommandContext* c) {
        c->userIO()->getString(OdString("Specify next point or [Undo]: "));
        c->userIO()->getString(OdString("Specify next point or [Undo]: "));
    });
    CFxDocumentImpl* d = ReadyDocument();
    IO(d).resolver = &keywords;
    IO(d).options = 5;
    out.window.inputText = CFxString("12<3");

    Type(d, "DRAW 'TZOOM 'OPAQUE 1,1");
    EXPECT_EQ(ran, (std::vector<std::string>{"DRAW", "TZOOM"}));
    EXPECT_EQ(IO(d).written,
              (std::vector<std::string>{"Command cannot be activated while another command is active"}));
    const std::string printed = Printed();
    // Both the transparent run and the refusal resume the drawing command.
    std::size_t first = printed.find("Resuming DRAW command.");
    ASSERT_NE(first, std::string::npos) << printed;
    EXPECT_NE(printed.find("Resuming DRAW command.", first + 1), std::string::npos) << printed;
    EXPECT_NE(printed.find("\nSpecify next point or [Undo]: "), std::string::npos);
    EXPECT_EQ(IO(d).options, 5);
    EXPECT_EQ(IO(d).globalKeywords.size(), 2u);
    EXPECT_EQ(IO(d).localKeywords.size(), 1u);
    EXPECT_EQ(out.window.restored, (std::vector<std::string>{"12&lt;3", "12&lt;3"}));
    EXPECT_TRUE(d->IsIdle());
}

TEST_F(CommandParserTest, DepthLimitAdmitsTheEleventhTokenAndRefusesTheTwelfth) {
    AddCommand("PLAIN");
    CFxDocumentImpl* d = ReadyDocument();
    for (int i = 0; i < 10; ++i)
        d->PushCommandToken(CFxCommandToken("OUTER", nullptr, CFxCommandToken::kLISP));
    EXPECT_EQ(Process(d, "PLAIN")->restype(), OdResBuf::kRtNone);
    EXPECT_EQ(ran.size(), 1u);

    d->PushCommandToken(CFxCommandToken("OUTER", nullptr, CFxCommandToken::kLISP));
    EXPECT_EQ(Process(d, "PLAIN")->restype(), OdResBuf::kRtError);
    EXPECT_EQ(ran.size(), 1u);
    EXPECT_NE(Printed().find("Exceeded maximum command stack depth 'PLAIN' was not executed."),
              std::string::npos);
    EXPECT_EQ(d->GetCommandCount(), 11u);
}

TEST_F(CommandParserTest, RepeatRunsEachCommandAgainUntilTheDepthLimit) {
    AddCommand("REPEAT");
    AddCommand("PLAIN");
    CFxDocumentImpl* d = ReadyDocument();
    Type(d, "REPEAT");
    EXPECT_TRUE(d->GetRepeatFlag());
    EXPECT_NE(Printed().find("<b>Specify command name&raquo;</b> "), std::string::npos);

    ran.clear();
    Type(d, "PLAIN");
    EXPECT_EQ(ran, std::vector<std::string>(11, "PLAIN"));
    EXPECT_TRUE(d->IsIdle());
    // A token that names no command ends the repeating.
    Type(d, "NOSUCHCOMMAND");
    EXPECT_FALSE(d->GetRepeatFlag());
}

TEST_F(CommandParserTest, ReferenceEditRefusalDropsTheRestOnlyAtTheIdlePrompt) {
    AddCommand("REFCMD", 0x20000000);
    AddCommand("PLAIN");
    AddCommand("OUTER", 0, [this](OdEdCommandContext* c) {
        RunCommandChain(true, static_cast<CFxDocumentImpl*>(c), nullptr, OdResBuf::newRb(1000, "REFCMD"));
    });
    out.refEdit = CFxString("BLOCK1");
    CFxDocumentImpl* d = ReadyDocument();
    Type(d, "REFCMD PLAIN");
    EXPECT_TRUE(ran.empty());
    EXPECT_NE(Printed().find("REFCMD command not allowed during reference editing.\n"), std::string::npos);

    Type(d, "OUTER");
    EXPECT_EQ(ran, (std::vector<std::string>{"OUTER", "REFCMD"}));
}

TEST_F(CommandParserTest, ViewCommandReplacesAnotherAndIgnoresItself) {
    AddCommand("VIEWA", 0x08000000 | OdEdCommand::kTransparent);
    AddCommand("VIEWB", 0x08000000 | OdEdCommand::kTransparent);
    CFxDocumentImpl* d = ReadyDocument();
    const OdEdCommandPtr viewA = odedRegCmds()->lookupCmd(OdString("VIEWA"));
    d->PushCommandToken(CFxCommandToken("VIEWA", viewA.get()));
    IO(d).pending = true;

    EXPECT_EQ(Process(d, "'VIEWA")->restype(), OdResBuf::kRtNone);
    EXPECT_TRUE(ran.empty());

    // The other view command cancels the running one; its chain is handed to the waiting request.
    CFxCommandParser waiting(d, OdResBufPtr());
    IO(d).parameterParser = &waiting;
    EXPECT_EQ(Process(d, "'VIEWB")->restype(), OdResBuf::kRtCancel);
    EXPECT_EQ(out.sent, (std::vector<int>{CFxCustomEvent::kInputTextReady}));
    OdResBufPtr next;
    ASSERT_TRUE(waiting.GetToken(next));
    EXPECT_EQ(Text(next), "'VIEWB");
    IO(d).parameterParser = nullptr;
}

TEST_F(CommandParserTest, WaitingRequestGetsTheTypedLineThroughItsParser) {
    CFxDocumentImpl* d = ReadyDocument();
    CFxCommandParser waiting(d, OdResBufPtr());
    IO(d).parameterParser = &waiting;
    IO(d).pending = true;
    EXPECT_EQ(Type(d, "3,4 5")->restype(), OdResBuf::kRtNone);
    EXPECT_EQ(out.sent, (std::vector<int>{CFxCustomEvent::kInputTextReady}));
    OdResBufPtr token;
    OdResBufPtr result;
    ASSERT_TRUE(waiting.GetToken(token));
    waiting.ProcessToken(token, result);
    EXPECT_EQ(Text(result), "3,4");
    IO(d).parameterParser = nullptr;
}

TEST_F(CommandParserTest, PostedChainsRunOnePerIdleDispatchInPostingOrder) {
    AddCommand("PLAIN");
    AddCommand("FIRST");
    AddCommand("SECOND");
    AddCommand("TZOOM", OdEdCommand::kTransparent);
    CFxDocumentImpl* d = ReadyDocument();
    out.queue.push_back(OdResBuf::newRb(5005, "FIRST"));
    out.queue.push_back(OdResBuf::newRb(5005, "SECOND"));

    // A dispatch that leaves a command running takes none.
    d->PushCommandToken(CFxCommandToken("OUTER", nullptr, CFxCommandToken::kLISP));
    Type(d, "'TZOOM");
    EXPECT_EQ(out.queue.size(), 2u);
    d->PopCommandToken();

    // Each dispatch that ends idle takes one, and the posted chain's own dispatch the next.
    Type(d, "PLAIN");
    EXPECT_EQ(ran, (std::vector<std::string>{"TZOOM", "PLAIN", "FIRST", "SECOND"}));
    EXPECT_EQ(IO(d).quiescent.back(), "begin");
}

TEST_F(CommandParserTest, ScriptInputWaitingInTheContextRunsAfterTheDispatch) {
    AddCommand("PLAIN");
    AddCommand("SCRIPTED", 0, [](OdEdCommandContext*) {});
    CFxDocumentImpl* d = ReadyDocument();
    d->SetScriptInput(OdResBuf::newRb(1000, "SCRIPTED"));
    Type(d, "PLAIN");
    EXPECT_EQ(ran, (std::vector<std::string>{"PLAIN", "SCRIPTED"}));
    EXPECT_TRUE(d->GetScriptInput().isNull());
    EXPECT_FALSE(d->IsScriptActive());
}

// A script that starts itself loops in the running script's frame: the stack does not grow with
// the passes.
TEST_F(CommandParserTest, AScriptThatStartsItselfLoopsWithAConstantStack) {
    constexpr int kPasses = 500;
    std::vector<std::uintptr_t> depths;
    CFxDocumentImpl* d = nullptr;
    AddCommand("AGAIN", 0, [&](OdEdCommandContext*) {
        volatile char here = 0;
        depths.push_back(reinterpret_cast<std::uintptr_t>(&here));
        if (static_cast<int>(depths.size()) < kPasses)
            d->SetScriptInput(OdResBuf::newRb(1000, "PLAIN\nAGAIN\n"));
    });
    AddCommand("PLAIN");
    d = ReadyDocument();
    d->SetScriptInput(OdResBuf::newRb(1000, "AGAIN\n"));
    Type(d, "PLAIN");
    ASSERT_EQ(depths.size(), static_cast<size_t>(kPasses));
    EXPECT_EQ(depths[1], depths.back());
    EXPECT_FALSE(d->IsScriptActive());
}

// The peak resident memory of the process so far, in kB.
long long PeakMemoryKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly | QIODevice::Text))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

class SwitchingServices : public FakeSystemServices {
public:
    CFxDocumentManager* GetDocumentManager() override { return &documents; }
    FxFakeDocumentManager documents;
};

// A script follows the drawing that becomes active. Its rest is moved along, not copied, and the
// run goes on in the same frame: 20,000 switches cost neither memory nor stack.
TEST_F(CommandParserTest, AScriptFollowsTheActiveDrawingWithBoundedMemoryAndStack) {
    constexpr int kSwitches = 20000;
    SwitchingServices services;
    SetFxSystemServices(&services);
    std::vector<std::uintptr_t> depths;
    std::vector<CFxDocument*> ranIn;
    AddCommand("SWITCH", 0, [&](OdEdCommandContext* context) {
        volatile char here = 0;
        depths.push_back(reinterpret_cast<std::uintptr_t>(&here));
        auto* fx = dynamic_cast<CFxCommandContext*>(context);
        ranIn.push_back(fx ? fx->GetFxDocument() : nullptr);
        auto& docs = services.documents;
        docs.ActivateDocument(docs.active == docs.documents[0] ? docs.documents[1] : docs.documents[0]);
    });
    AddCommand("PLAIN");
    CFxDocumentImpl* first = ReadyDocument();
    CFxDocumentImpl* second = ReadyDocument();
    services.documents.documents = {first, second};
    services.documents.active = first;
    // One item per line, as the script reader makes them.
    OdResBufPtr script = OdResBuf::newRb(1000, "SWITCH\n");
    OdResBufPtr last = script;
    for (int i = 1; i < kSwitches; ++i) {
        const OdResBufPtr line = OdResBuf::newRb(1000, "SWITCH\n");
        last->setNext(line.get());
        last = line;
    }
    first->SetScriptInput(script);
    const long long before = PeakMemoryKb();
    Type(first, "PLAIN");
    const long long after = PeakMemoryKb();
    SetFxSystemServices(nullptr);
    ASSERT_EQ(depths.size(), static_cast<size_t>(kSwitches)) << ran.size() << " " << Printed();
    EXPECT_EQ(depths[1], depths.back());
    EXPECT_EQ(ranIn[0], first);
    EXPECT_EQ(ranIn[1], second);
    EXPECT_EQ(ranIn[kSwitches - 1], second);
    EXPECT_LT(after - before, 50 * 1024);
    EXPECT_FALSE(first->IsScriptActive());
    EXPECT_FALSE(second->IsScriptActive());
}

// Between the commands of a script the user may stop it with Escape: the rest is dropped, what
// ran stays done.
TEST_F(CommandParserTest, EscapeBetweenScriptLinesDropsTheRest) {
    FakeSystemServices services;
    int polls = 0;
    services.pollUserBreak = [&] { return ++polls == 3; };
    SetFxSystemServices(&services);
    AddCommand("PLAIN");
    CFxDocumentImpl* d = ReadyDocument();
    d->SetScriptInput(OdResBuf::newRb(1000, "PLAIN\nPLAIN\nPLAIN\nPLAIN\nPLAIN\nPLAIN\n"));
    Type(d, "PLAIN");
    SetFxSystemServices(nullptr);
    EXPECT_EQ(ran.size(), 1u + 3u);
    EXPECT_NE(Printed().find("*Cancel*"), std::string::npos) << Printed();
    EXPECT_FALSE(d->IsScriptActive());
    // The document is usable afterwards.
    Type(d, "PLAIN");
    EXPECT_EQ(ran.size(), 5u);
}

// A script's empty line repeats the script's last command, as Enter does when typed, with the
// answers that follow it; neither the command that started the script nor, before the script's
// first command, anything runs for it.
TEST_F(CommandParserTest, AnEmptyScriptLineRepeatsTheScriptsLastCommand) {
    std::vector<std::string> answers;
    AddCommand("HELP");
    AddCommand("CIRCLE", 0, [&](OdEdCommandContext* c) {
        answers.push_back(CFxString(c->userIO()->getString(OdString("Center: "))).toUtf8());
        answers.push_back(CFxString(c->userIO()->getString(OdString("Radius: "))).toUtf8());
    });
    CFxDocumentImpl* d = nullptr;
    AddCommand("START", 0, [&](OdEdCommandContext*) {
        OdResBufPtr chain = OdResBuf::newRb(1000, "\n");
        OdResBufPtr last = chain;
        for (const char* line : {"CIRCLE 2,2 1\n", "\n", "5,5\n", "2\n"}) {
            const OdResBufPtr item = OdResBuf::newRb(1000, line);
            last->setNext(item.get());
            last = item;
        }
        d->SetScriptInput(chain);
    });
    d = ReadyDocument();
    Type(d, "START");
    EXPECT_EQ(ran, (std::vector<std::string>{"START", "CIRCLE", "CIRCLE"}));
    EXPECT_EQ(answers, (std::vector<std::string>{"2,2", "1", "5,5", "2"}));
    EXPECT_FALSE(d->IsScriptActive());
}

// What stops a batch decides how it ends: a cause nobody at the window can answer (an unknown
// command, a command that fails) stops the batch, which then ends the program with a failing
// status; the person's Escape, between two lines or inside one (a command it cancelled), stops
// the script alone and leaves the program to that person.
TEST_F(CommandParserTest, OnlyStopsNobodyCanAnswerEndABatch) {
    FakeSystemServices services;
    bool escapeNow = false;
    services.pollUserBreak = [&] { return std::exchange(escapeNow, false); };
    SetFxSystemServices(&services);
    AddCommand("PLAIN");
    AddCommand("LAST");
    AddCommand("FAIL_IT", 0, [](OdEdCommandContext*) { throw OdError(eInvalidInput); });
    AddCommand("ESCAPE_NEXT", 0, [&](OdEdCommandContext*) { escapeNow = true; });
    AddCommand("ESCAPED", 0, [](OdEdCommandContext*) {
        FxNoteEscapePressed();
        throw OdEdCancel();
    });
    const struct {
        const char* script;
        bool batchStopped;
    } cases[] = {
        {"PLAIN\nNOSUCHCOMMAND\nLAST\n", true},
        {"PLAIN\nFAIL_IT\nLAST\n", true},
        {"ESCAPE_NEXT\nPLAIN\nLAST\n", false},
        {"PLAIN\nESCAPED\nLAST\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        CFxDocumentImpl* d = ReadyDocument();
        ran.clear();
        const FxBatchScope batch;
        d->SetScriptInput(OdResBuf::newRb(1000, c.script));
        Type(d, "PLAIN");
        EXPECT_EQ(batch.Stopped(), c.batchStopped);
        EXPECT_NE(ran.back(), "LAST") << "the rest of the script ran";
        EXPECT_FALSE(d->IsScriptActive());
    }
    SetFxSystemServices(nullptr);
}

// A line longer than an entry may be is refused as a whole, with a message; none of it runs.
TEST_F(CommandParserTest, AnOverlongEntryIsRefused) {
    AddCommand("PLAIN");
    CFxDocumentImpl* d = ReadyDocument();
    const std::string line = "PLAIN " + std::string(kMaxEntryLength, 'x');
    EXPECT_EQ(Type(d, line.c_str())->restype(), OdResBuf::kRtError);
    EXPECT_TRUE(ran.empty());
    EXPECT_NE(Printed().find("refused"), std::string::npos) << Printed();
    EXPECT_EQ(Type(d, "PLAIN")->restype(), OdResBuf::kRtNone);
    EXPECT_EQ(ran.size(), 1u);
}

// A command echoes once, as typed: the prefixes menus write ("_", "._") make no second echo of
// its name.
TEST_F(CommandParserTest, EchoWritesTheTypedTextOnce) {
    AddCommand("PLAIN");
    AddCommand("QUIET", 0x10000000);
    CFxDocumentImpl* d = ReadyDocument();
    for (const std::string typed : {"plain", "_plain", "._PLAIN", "_.Plain"}) {
        out.window.echo.clear();
        Type(d, typed.c_str());
        EXPECT_EQ(out.window.echo, typed + "\n");
    }
    out.window.echo.clear();
    Type(d, "QUIET");
    EXPECT_EQ(out.window.echo, "");
}

} // namespace

namespace {

// The SETVAR command of the drawing-command module, loaded from the program folder.
class MerrionSetVarTest : public CommandParserTest {
protected:
    void SetUp() override {
        CommandParserTest::SetUp();
        OdRxSystemServices::setModuleFolders({OdString(FX_BIN_DIR)});
        ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString("Merrion"), true).isNull());
    }
    void TearDown() override {
        odrxDynamicLinker()->unloadModule(OdString("Merrion"));
        OdRxSystemServices::setModuleFolders({});
        CommandParserTest::TearDown();
    }
};

TEST_F(MerrionSetVarTest, SetvarAsksForTheNameThenTheValue) {
    CFxDocumentImpl* d = ReadyDocument();
    Type(d, "_SETVAR circlerad 2.5");
    EXPECT_EQ(IO(d).prompts,
              (std::vector<std::string>{"Enter variable name: ", "Enter new value for CIRCLERAD <0>: "}));
    EXPECT_DOUBLE_EQ(FxGetSysVarByName(OdString("CIRCLERAD"), drawings.back().get())->getDouble(), 2.5);

    Type(d, "_SETVAR NOSUCHVARIABLE");
    EXPECT_EQ(IO(d).written, (std::vector<std::string>{"Unknown variable name."}));
}

// A read-only variable shows its value; the message is HTML for the command window.
TEST_F(MerrionSetVarTest, AReadOnlyVariableShowsItsValue) {
    CFxDocumentImpl* d = ReadyDocument();
    Type(d, "_SETVAR DWGTITLED");
    ASSERT_EQ(IO(d).written.size(), 1u);
    EXPECT_EQ(IO(d).written.front(), "DWGTITLED = 1 (read only)") << "the drawing has a name";
    IO(d).written.clear();
    Type(d, "_SETVAR CMDNAMES");
    ASSERT_EQ(IO(d).written.size(), 1u);
    const std::string& shown = IO(d).written.front();
    EXPECT_EQ(shown.rfind("CMDNAMES = &quot;", 0), 0u) << shown;
    EXPECT_NE(shown.find("&quot; (read only)"), std::string::npos) << shown;
}

} // namespace

// A command another program sends runs as a stream whose paints are paced; once it waits for the
// person (a point, a key) it is no stream any more, so that the person's input is painted at once.
TEST(SentCommandScope, AWaitForThePersonEndsTheStream) {
    std::unique_ptr<CFxEventFilter> own;
    if (!CFxEventFilter::GetInstance())
        own = std::make_unique<CFxEventFilter>();
    const FxSentCommandScope sent;
    EXPECT_TRUE(IsSentCommandRunning());
    EXPECT_TRUE(IsSentCommandStream(1));
    {
        const CFxModalEventLoop wait; // the sent command waits for the person
        EXPECT_FALSE(IsSentCommandRunning());
        // Only an earlier command's end, a moment ago, may still count.
        EXPECT_TRUE(FxWaitFor([] { return !IsSentCommandStream(1); }, kFxWaitMs));
    }
    EXPECT_TRUE(IsSentCommandStream(1));
}

// What a box behind a script says on one line: the lines it broke for width run on, and only a
// line that starts a sentence closes the one before with a stop.
TEST(UnattendedBoxText, LinesJoinIntoWholeSentences) {
    const struct {
        const char* box;
        const char* line;
    } cases[] = {
        {"/d/a.dwg exists and is open\nfor editing in another session or by another user\nand cannot be "
         "replaced.",
         "/d/a.dwg exists and is open for editing in another session or by another user and cannot be "
         "replaced."},
        {"Drawing file requires recovery.\nDo you want to proceed?",
         "Drawing file requires recovery. Do you want to proceed?"},
        {"The customization could not be written:\n/d/x.xml (Permission denied)\nThe files it was read from "
         "are read again at the next start.",
         "The customization could not be written: /d/x.xml (Permission denied). The files it was read from "
         "are "
         "read again at the next start."},
        {"The changes of\n\n/d/a.dwg\n\nwere kept", "The changes of /d/a.dwg were kept."},
        {"  Two   blanks  \n\n", "Two blanks."},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FxJoinBoxLines(QString::fromUtf8(c.box)).toStdString(), c.line) << c.box;
}

// A stopped script names itself and the line it was at, whatever it knows of them, in one sentence.
TEST(ScriptStop, TheTextNamesTheScriptAndItsLine) {
    EXPECT_EQ(FxScriptStopText("/d/run.scr", 3, "the drawing could not be saved").toStdString(),
              "The script /d/run.scr stopped at its line 3: the drawing could not be saved.");
    EXPECT_EQ(FxScriptStopText("/d/run.scr", 0, "it failed.").toStdString(),
              "The script /d/run.scr stopped: it failed.");
    EXPECT_EQ(FxScriptStopText("", 0, "it failed").toStdString(), "The script stopped: it failed.");
    // A reason worded as a sentence of its own reads on after the colon; a name keeps its capital.
    EXPECT_EQ(FxScriptStopText("/d/run.scr", 4, "Unable to open file /d/x.dxf: no such file.").toStdString(),
              "The script /d/run.scr stopped at its line 4: unable to open file /d/x.dxf: no such file.");
    EXPECT_EQ(FxScriptStopText("/d/run.scr", 4, "Plan.dxf is read-only.").toStdString(),
              "The script /d/run.scr stopped at its line 4: Plan.dxf is read-only.");
}
