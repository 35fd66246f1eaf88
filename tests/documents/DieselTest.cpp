#include "DocumentFixture.h"

#include "CFxDIESELParser.h"
#include "CFxHostAppServicesImpl.h"
#include "FxDieselEvaluator.h"
#include "FxDieselTime.h"
#include "OdEditorImpl.h"
#include "OdEditorReactor.h"
#include "OdRxInit.h"

#include <QtGlobal>

namespace {

// 2026-01-15 12:00 universal time; local time is universal time.
OdTimeStamp FixedNow() {
    OdTimeStamp now;
    now.setDate(1, 15, 2026);
    now.setTime(12, 0, 0, 0);
    return now;
}

class DieselTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        SetFxDieselClock({FixedNow, [](const OdTimeStamp& t) { return t; }});
        drawing = NewDrawing();
    }
    void TearDown() override {
        SetFxDieselClock({});
        DocumentTest::TearDown();
    }
    std::string Eval(const std::string& text) {
        const std::u16string output =
            FxDieselEvaluator(drawing.get()).Evaluate(CFxString(text.c_str()).str());
        return CFxString(output).toUtf8();
    }

    CFxDatabaseImplPtr drawing;
};

struct DieselCase {
    const char* name;
    const char* input;
    const char* output;
};

TEST_F(DieselTest, FunctionTable) {
    const DieselCase cases[] = {
        {"sum", "$(+,1,2)", "3"},
        {"quarter", "$(/,1,4)", "0.25"},
        {"empty sum and product", "$(+)$(*)", "01"},
        {"difference of several", "$(-,10,2.5,0.5)", "7"},
        {"real keeps its decimals", "$(*,1.5,3)", "4.5"},
        {"function name in any case", "$(UpPeR,abc)", "ABC"},
        {"function name is evaluated first", "$($(upper,u)pper,x)", "X"},
        {"quoted call comes out literally", "\"$(+,1,2)\"", "$(+,1,2)"},
        {"doubled quote inside quotes", "\"a\"\"b\"", "a\"b"},
        {"literal dollar", "US$ 5", "US$ 5"},
        {"if without else", "[$(if,0,yes)]", "[]"},
        {"if with else", "$(if,1,yes,no)", "yes"},
        {"branch not taken is not evaluated", "$(if,1,ok,$(foo))", "ok"},
        {"index with four arguments", "$(index,1,a,b,c)", " $(INDEX,?\?) "},
        {"index of a quoted list", "$(index,1,\"a,b,c\")", "b"},
        {"index beyond the list", "[$(index,5,\"a,b\")]", "[]"},
        {"negative index", "$(index,-1,\"a,b\")", " $(INDEX,?\?) "},
        {"nth", "$(nth,2,a,b,c)", "c"},
        {"nth without that argument", "$(nth,3,a,b,c)", " $(NTH,?\?) "},
        {"substr", "$(substr,abcdef,3,2)", "cd"},
        {"substr to the end", "$(substr,abcdef,4)", "def"},
        {"substr beyond the text", "[$(substr,abcdef,7)]", "[]"},
        {"strfill", "$(strfill,ab,3)", "ababab"},
        {"strfill of an empty text returns at once", "[$(strfill,,2000000000)]", "[]"},
        {"strlen", "$(strlen,hello)", "5"},
        {"and", "$(and,6,3)", "2"},
        {"and reads 010 as octal", "$(and,010,3)", "0"},
        {"or reads hexadecimal", "$(or,0x10,1)", "17"},
        {"xor", "$(xor,5,1)", "4"},
        {"empty and, or", "$(and)$(or)", "10"},
        {"fix truncates toward zero", "$(fix,-2.7)", "-2"},
        {"comparisons", "$(=,1,1.00000000001)$(<=,2,2)$(!=,1,2)$(>,1,2)", "1110"},
        {"eq is case-sensitive", "$(eq,abc,abc)$(eq,abc,ABC)", "10"},
        {"eq with three arguments", "$(eq,a,a,a)", " $(EQ,?\?) "},
        {"eval evaluates twice", "$(eval,\"$(+,1,1)\")", "2"},
        {"unknown function", "$(foo)", " $(FOO)?? "},
        {"unclosed call", "$(+,1", "$?"},
        {"nine arguments", "$(+,1,2,3,4,5,6,7,8,9)", "45"},
        {"ten arguments", "$(+,1,2,3,4,5,6,7,8,9,10)", "$?"},
        {"not a number", "$(+,abc)", " $(+,?\?) "},
        {"inner failure becomes the outer marker", "$(+,1,$(foo))", " $(+,?\?) "},
        {"first marker ends the output", "a$(foo)b$(+,1,2)", "a $(FOO)?? "},
        {"text ending inside quotes keeps its output", "ab\"cd", "abcd"},
        {"edtime month in January", "$(edtime,0,MO)", "01"},
        {"edtime of a date with a time of day", "$(edtime,2451545.75,DDDD D MONTH YYYY H:MM AM/PM)",
         "Saturday 1 January 2000 6:00 PM"},
        {"edtime short names and lower a/p", "$(edtime,2451545.25,ddd mon dd yy hh:mm:ss a/p)",
         "Sat Jan 01 00 06:00:00 a"},
        {"edtime refuses impossible dates", "$(edtime,-5,YYYY)", " $(EDTIME,?\?) "},
    };
    for (const DieselCase& c : cases)
        EXPECT_EQ(Eval(c.input), c.output) << c.name;
}

TEST_F(DieselTest, OutputLimits) {
    const std::string filled(230, 'x');
    // Literal text beyond 236 characters is cut with the marker, which fits in the limit too.
    EXPECT_EQ(Eval(std::string(240, 'a')), std::string(230, 'a') + " $(++)");
    EXPECT_EQ(Eval(filled + "123456"), filled + "123456");
    // A result that does not fit replaces itself with the marker.
    EXPECT_EQ(Eval(filled + "$(strfill,ab,4)"), filled + " $(++)");
    // STRFILL stops before its own text reaches the limit.
    EXPECT_EQ(Eval("$(strfill,abc,80)"), " $(++)");
    // A call's text longer than the limit does not split.
    EXPECT_EQ(Eval("$(strlen," + std::string(240, 'a') + ")"), "$?");
}

TEST_F(DieselTest, HostileInputEndsInAMarker) {
    std::string nested;
    for (int i = 0; i < 5000; ++i)
        nested += "$(+,";
    EXPECT_EQ(Eval(nested), "$?");
    EXPECT_EQ(Eval(std::string(10000, '(')), std::string(230, '(') + " $(++)");
    // After the opening quote, each pair gives one quote character.
    EXPECT_EQ(Eval(std::string(10001, '"')), std::string(230, '"') + " $(++)");
    std::string calls;
    for (int i = 0; i < 2000; ++i)
        calls += "$(upper,a)";
    EXPECT_EQ(Eval(calls), std::string(230, 'A') + " $(++)");
    // Error markers keep the limit: one naming a long unknown function, one after a full output.
    EXPECT_EQ(Eval("$(" + std::string(232, 'q') + ")").size(), 236u);
    EXPECT_EQ(Eval(std::string(235, 'x') + "$(nosuch)"), std::string(223, 'x') + " $(NOSUCH)?? ");
    EXPECT_EQ(Eval(std::string(235, 'x') + "$(+,a)"), std::string(227, 'x') + " $(+,?\?) ");
}

TEST_F(DieselTest, EvalStopsAtItsDepthLimit) {
    // The variable's value evaluates itself again: only the depth limit ends it.
    drawing->setUSERS1(OdString("$(eval,$(getvar,users1))"));
    EXPECT_EQ(Eval("$(getvar,users1)"), "$(eval,$(getvar,users1))");
    EXPECT_EQ(Eval("$(eval,$(getvar,users1))"), " $(EVAL,?\?) ");
    EXPECT_EQ(FxDieselEvaluator::EvalDepth(), 0);
}

TEST_F(DieselTest, GetVarReadsTheDrawing) {
    drawing->setUSERS2(OdString("plain"));
    EXPECT_EQ(Eval("$(getvar,users2)"), "plain");
    EXPECT_EQ(Eval("$(getvar,\"  users2 \")"), "plain");
    EXPECT_EQ(Eval("$(getvar,'Users2')"), "plain");
    EXPECT_EQ(Eval("$(getvar,nosuchvariable)"), " $(GETVAR,?\?) ");
    // Numbers are written in the drawing's units.
    ASSERT_TRUE(drawing->setCIRCLERAD(2.5));
    EXPECT_EQ(Eval("$(getvar,circlerad) $(getvar,lunits)"), "2.5000 2");
    // A value longer than a result may be is an overflow, not a cut copy.
    drawing->setUSERS2(OdString(std::string(300, 'v').c_str()));
    EXPECT_EQ(Eval("[$(getvar,users2)]"), "[ $(++)");
    // Without a drawing, GETVAR is empty and succeeds.
    EXPECT_EQ(CFxString(FxDieselEvaluator(nullptr).Evaluate(u"[$(getvar,nosuchvariable)]")).toUtf8(), "[]");
}

TEST_F(DieselTest, GetEnvAndTime) {
    qputenv("FX_DIESEL_TEST_VALUE", "from the environment");
    qunsetenv("FX_DIESEL_TEST_UNSET");
    EXPECT_EQ(Eval("$(getenv,FX_DIESEL_TEST_VALUE)"), "from the environment");
    EXPECT_EQ(Eval("[$(getenv,FX_DIESEL_TEST_UNSET)]"), "[]");
    qputenv("FX_DIESEL_TEST_VALUE", QByteArray(236, 'e'));
    EXPECT_EQ(Eval("$(getenv,FX_DIESEL_TEST_VALUE)"), " $(++)");
    qunsetenv("FX_DIESEL_TEST_VALUE");
    EXPECT_EQ(Eval("$(time)"), std::to_string(FixedNow().julianDay()));
    EXPECT_EQ(Eval("$(time,1)"), " $(TIME,?\?) ");
}

// The parser makes a default drawing for GETVAR when it has no document: a name no drawing knows
// is then refused, where without any drawing it would read as empty.
TEST_F(DieselTest, ParserWithoutDocumentReadsADefaultDrawing) {
    EXPECT_EQ(CFxDIESELParser(nullptr, true).Evaluate(CFxString("[$(getvar,nosuch)]")).toUtf8(), "[]");
    {
        OdStaticRxObject<CFxHostAppServicesImpl> host;
        CFxDIESELParser parser(nullptr, true);
        OdResBufPtr token;
        EXPECT_EQ(parser.ParseToken(CFxString("[$(getvar,nosuch)]"), token).toUtf8(), "[ $(GETVAR,?\?) ");
        ASSERT_FALSE(token.isNull());
        EXPECT_EQ(token->restype(), OdResBuf::kRtString);
    }

    CFxDocumentImpl* d = NewDocument();
    d->AttachDatabase(drawing.get());
    drawing->setUSERS3(OdString("of the document"));
    EXPECT_EQ(CFxDIESELParser(d, true).Evaluate(CFxString("$(getvar,users3)")).toUtf8(), "of the document");
}

// Making the default drawing announces its variables; a listener that evaluates DIESEL without a
// document meanwhile (as the status bar's mode macro does) gets no drawing rather than making
// another one, which would announce its own variables without end.
TEST_F(DieselTest, MakingTheDefaultDrawingDoesNotMakeAnotherForAListener) {
    struct Evaluating : OdEditorReactor {
        void sysVarChanged(OdDbDatabase*, const OdString&) override {
            if (++calls > 1000)
                return; // the fault: stop the chain so that the test ends
            shown.push_back(
                CFxDIESELParser(nullptr, true).Evaluate(CFxString("[$(getvar,nosuch)]")).toUtf8());
        }
        int calls = 0;
        std::vector<std::string> shown;
    };
    OdStaticRxObject<CFxHostAppServicesImpl> host;
    OdStaticRxObject<Evaluating> listener;
    odedEditor()->addReactor(&listener);
    const std::string outer =
        CFxDIESELParser(nullptr, true).Evaluate(CFxString("[$(getvar,nosuch)]")).toUtf8();
    odedEditor()->removeReactor(&listener);
    EXPECT_EQ(outer, "[ $(GETVAR,?\?) ") << "the outer evaluation still reads a default drawing";
    EXPECT_LT(listener.calls, 1000);
    for (const std::string& text : listener.shown)
        EXPECT_EQ(text, "[]") << "a nested evaluation reads no drawing";
}

} // namespace
