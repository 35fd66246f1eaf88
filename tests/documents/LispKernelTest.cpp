// The document's LISP kernel: the engine it makes and forwards to, the commands that LISP
// functions named C:<name> define in each document's own group, and the host callbacks the
// engine calls (formatting, special paths, variables, command input, output).

#include "CDaVIRICommand.h"
#include "CDaVIRIKernelImpl.h"
#include "CDaVIRIModule.h"
#include "CFxApplicationsImpl.h"
#include "CFxAppInfo.h"
#include "CFxSystemFiles.h"
#include "CFxUnitsFormatter.h"
#include "CFxUtils.h"
#include "CKVTWrapper.h"
#include "CQuollEngine.h"
#include "CommandParserFixture.h"
#include "FakeSystemServices.h"
#include "OdError.h"
#include "OdRxDictionary.h"
#include "OdSysVarInfo.h"
#include "kvt_resbufW.h"

#include <QDir>

namespace {

// Stands in for a LISP engine without evaluating anything. It notes each call and hands back
// whatever answer the test has placed in it.
class RecordingEngine final : public CQuollEngine {
public:
    // The pointer is kept only for comparison, to show that an engine was attached to the kernel
    // of its own document.
    void Attach(CDaVIRIKernel* k) override { kernel = k; }
    void Evaluate(const CFxString& expression, OdResBufPtr& result, int flag) override {
        evaluated.push_back(expression.toUtf8());
        flags.push_back(flag);
        // With no answer set the caller's result stays untouched. A test sets answer to choose how
        // the evaluation seems to end.
        if (!answer.isNull())
            result = answer;
    }
    void Start() override { started = true; }
    void Stop() override { started = false; }
    bool LoadFile(const CFxString& file) override {
        loaded.push_back(file.toUtf8());
        return true;
    }
    bool IsStarted() const override { return started; }

    CDaVIRIKernel* kernel = nullptr;
    std::vector<std::string> evaluated;
    std::vector<int> flags;
    std::vector<std::string> loaded;
    OdResBufPtr answer;
    bool started = false;
};

// Makes recording engines; the ones it deleted are remembered, stopped or not.
class RecordingModule : public CDaVIRIModule {
public:
    // The new engine is listed until it comes back through DeleteEngine, so the size of engines is
    // the number still alive.
    CQuollEngine* CreateEngine() override {
        engines.push_back(new RecordingEngine);
        return engines.back();
    }
    void DeleteEngine(CQuollEngine* engine) override {
        // The cast holds because CreateEngine makes nothing but RecordingEngine. The pointer
        // passed in must come from this module, since the erase below needs to find it in the
        // list.
        auto* recording = static_cast<RecordingEngine*>(engine);
        // Read before the delete. A false entry means the engine was not running when it was given
        // back, either stopped first or never started.
        deletedWhileStarted.push_back(recording->IsStarted());
        engines.erase(std::find(engines.begin(), engines.end(), recording));
        delete recording;
    }
    std::vector<RecordingEngine*> engines;
    std::vector<bool> deletedWhileStarted;
};

// A command parser that records the texts handed to it.
class RecordingParser : public CFxCommandParser {
public:
    // The base parser starts with a null token list, so it has no input of its own.
    explicit RecordingParser(CFxDocument* d) : CFxCommandParser(d, OdResBufPtr()) {}
    void ProcessToken(const OdResBufPtr& token, OdResBufPtr& result) override {
        // The text is noted before the base class handles it, then processed as usual, so the
        // evaluation still reaches the engine.
        texts.push_back(CFxString(token->getString()).toUtf8());
        CFxCommandParser::ProcessToken(token, result);
    }
    std::vector<std::string> texts;
};

// Keeps printed text in one list. PrintLine puts a line break in front, which lets a test tell the
// two kinds of output apart.
class LispServices : public FakeSystemServices {
public:
    void Print(const CFxString& text, CFxDocument*) override { printed.push_back(text.toUtf8()); }
    void PrintLine(const CFxString& text, CFxDocument*) override { printed.push_back("\n" + text.toUtf8()); }
    std::vector<std::string> printed;
};

class LispKernelTest : public CommandParserTest {
protected:
    void SetUp() override {
        CommandParserTest::SetUp();
        // The module is hooked in before the services become current and before a test makes a
        // document, so the documents find it when they need an engine.
        services.lispModule = &module;
        SetFxSystemServices(&services);
    }
    void TearDown() override {
        // The base teardown runs while the services are still registered. The pointer is cleared
        // afterwards because services is a member of this fixture and dies with it.
        CommandParserTest::TearDown();
        SetFxSystemServices(nullptr);
    }

    CDaVIRIKernelImpl& Kernel(CFxDocumentImpl* d) { return *d->GetLISPKernel(); }
    // Usable only for a document that has an engine from RecordingModule; without one this would
    // dereference null.
    RecordingEngine& Engine(CFxDocumentImpl* d) { return *static_cast<RecordingEngine*>(d->GetLISPEngine()); }
    // Looks only in the document's own LISP group, and the result is null when the name is not
    // there.
    OdEdCommandPtr LispCommand(CFxDocumentImpl* d, const char* name) {
        return odedRegCmds()->lookupCmd(OdString(name), 0, CFxCommand::GetLISPGroupName(d).toOdString());
    }

    RecordingModule module;
    LispServices services;
};

TEST_F(LispKernelTest, TheFirstDrawingMakesTheEngineAndDestructionStopsThenDeletesIt) {
    // A document without a drawing has no engine yet. Attaching the first one below makes it.
    CFxDocumentImpl* d = NewDocument();
    EXPECT_EQ(d->GetLISPEngine(), nullptr);
    ReadyDocument();
    drawings.push_back(NewDrawing());
    d->AttachDatabase(drawings.back().get());
    // A second drawing in the same document reuses the engine. The count of two is one for this
    // document and one for the document made by ReadyDocument.
    d->AttachDatabase(NewDrawing().get());
    ASSERT_EQ(module.engines.size(), 2u) << "one engine per document, made once";
    EXPECT_EQ(Engine(d).kernel, &Kernel(d));
    EXPECT_EQ(Kernel(d).GetEngine(), d->GetLISPEngine());

    Kernel(d).StartEngine();
    EXPECT_TRUE(Engine(d).IsStarted());
    OdResBufPtr result;
    Kernel(d).Evaluate(CFxString("(+ 1 2)"), result, true);
    EXPECT_EQ(Engine(d).evaluated, std::vector<std::string>{"(+ 1 2)"});
    // The boolean third argument reaches the engine as the integer 1.
    EXPECT_EQ(Engine(d).flags, std::vector<int>{1});

    // Destroying the documents gives both engines back to the module, so the list must end up
    // empty.
    documents.clear();
    EXPECT_TRUE(module.engines.empty());
    // The engine of d was started above, so its false shows that it was stopped before deletion.
    // The other one never ran.
    EXPECT_EQ(module.deletedWhileStarted, (std::vector<bool>{false, false}));
}

TEST_F(LispKernelTest, WithoutTheEngineLibraryNothingIsForwardedAndNothingShown) {
    // Must come before ReadyDocument, because the engine is made when a drawing is attached.
    services.lispModule = nullptr;
    CFxDocumentImpl* d = ReadyDocument();
    EXPECT_EQ(d->GetLISPEngine(), nullptr);
    // A result with a known type is passed in, so a change made by Evaluate would be noticed.
    OdResBufPtr result = OdResBuf::newRb(OdResBuf::kRtNone);
    Kernel(d).Evaluate(CFxString("(+ 1 2)"), result, false);
    Kernel(d).StartEngine();
    Kernel(d).StopEngine();
    EXPECT_EQ(result->restype(), OdResBuf::kRtNone);
    EXPECT_TRUE(services.printed.empty());
}

TEST_F(LispKernelTest, DefiningTwiceReplacesAndTypingTheNameEvaluatesTheFunction) {
    CFxDocumentImpl* d = ReadyDocument();
    // The name is given in lower case but the command is registered as TEST. The number 7 is kept
    // apart from the registry flags and read back with GetDefinedFlags.
    EXPECT_EQ(Kernel(d).DefineCommand(u"test", 7), 0);
    const OdEdCommandPtr first = LispCommand(d, "TEST");
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->flags(), 0x01000803);
    EXPECT_EQ(first->globalName(), OdString("TEST"));
    EXPECT_EQ(static_cast<CDaVIRICommand*>(first.get())->GetDefinedFlags(), 7);

    EXPECT_EQ(Kernel(d).DefineCommand(u"TEST", 0), 0);
    const OdEdCommandPtr second = LispCommand(d, "TEST");
    // The test still holds the first command, so its address cannot have been reused and different
    // pointers really mean different objects.
    EXPECT_NE(second.get(), first.get());
    EXPECT_EQ(odedRegCmds()->groupCommands(CFxCommand::GetLISPGroupName(d).toOdString()).size(), 1u);

    Type(d, "TEST");
    // Typing the name makes the command build the call "(C:TEST)" and send it to the engine.
    EXPECT_EQ(Engine(d).evaluated, std::vector<std::string>{"(C:TEST)"});
    EXPECT_EQ(Engine(d).flags, std::vector<int>{0}) << "no LISP result is wanted from the command";
}

TEST_F(LispKernelTest, TheCommandAnswersTheEvaluationsOutcome) {
    CFxDocumentImpl* d = ReadyDocument();
    Kernel(d).DefineCommand(u"RUN", 0);
    auto* command = static_cast<CDaVIRICommand*>(LispCommand(d, "RUN").get());
    RecordingParser parser(d);
    // The setting is true beforehand so that the loop can check that each Execute, which wants no
    // LISP result itself, puts it back.
    parser.SetLispResultWanted(true);
    UserIO(d).GetInputPointManager()->SetParameterParser(&parser);
    const struct {
        int answer;
        int status;
    } cases[] = {{OdResBuf::kRtError, -5001}, {OdResBuf::kRtCancel, 5100}, {OdResBuf::kRtInt16, 5100}};
    for (const auto& c : cases) {
        Engine(d).answer = OdResBuf::newRb(c.answer);
        EXPECT_EQ(command->Execute(d), c.status) << c.answer;
        EXPECT_TRUE(parser.IsLispResultWanted()) << "the parser's setting comes back";
    }
    // One text for each of the three cases. The blank at the end is part of what the parser
    // receives, while the engine sees the expression without it.
    EXPECT_EQ(parser.texts, std::vector<std::string>(3, "(C:RUN) "));
    // The parser lives on this test's stack, so it must be unhooked before the test ends. That
    // also sets up the last case.
    UserIO(d).GetInputPointManager()->SetParameterParser(nullptr);
    EXPECT_EQ(command->Execute(d), -5001) << "no parser to send the text through";
}

TEST_F(LispKernelTest, EachDocumentKeepsItsOwnCommandsAndAClosedDocumentsGroupIsGone) {
    CFxDocumentImpl* a = ReadyDocument();
    CFxDocumentImpl* b = ReadyDocument();
    a->SetFxNumber(1);
    b->SetFxNumber(2);
    Kernel(a).DefineCommand(u"TEST", 0);
    Kernel(b).DefineCommand(u"TEST", 0);
    // Both documents defined the same name and still hold separate commands, because each looks in
    // its own group.
    EXPECT_NE(LispCommand(a, "TEST").get(), LispCommand(b, "TEST").get());

    Type(a, "TEST");
    Type(b, "TEST");
    EXPECT_EQ(Engine(a).evaluated, std::vector<std::string>{"(C:TEST)"});
    EXPECT_EQ(Engine(b).evaluated, std::vector<std::string>{"(C:TEST)"});

    // The group name is taken while the document is still open, so the check below does not have
    // to ask a closed one.
    const OdString groupOfB = CFxCommand::GetLISPGroupName(b).toOdString();
    b->Uninitialize();
    const std::vector<OdString> groups = odedRegCmds()->groupNames();
    EXPECT_EQ(std::find(groups.begin(), groups.end(), groupOfB), groups.end());
    // Closing b removes its whole group, but the command of the same name in a stays.
    EXPECT_FALSE(LispCommand(a, "TEST").isNull());
}

TEST_F(LispKernelTest, NameOperationsRefuseEmptyAndUnknownNames) {
    CFxDocumentImpl* d = ReadyDocument();
    // Null and empty names are refused before anything is registered.
    EXPECT_EQ(Kernel(d).DefineCommand(nullptr, 0), -1);
    EXPECT_EQ(Kernel(d).DefineCommand(u"", 0), -1);
    EXPECT_EQ(Kernel(d).RemoveCommand(nullptr), -1);
    EXPECT_EQ(Kernel(d).RemoveCommand(u"NOSUCH"), -1);
    EXPECT_EQ(Kernel(d).UndefineCommand(nullptr, 0), -1);
    EXPECT_EQ(Kernel(d).UndefineCommand(u"NOSUCH", 0), -1);

    Kernel(d).DefineCommand(u"Tool", 0);
    // The answer is -1 although both names are stored, as the next checks show, so the return
    // value does not tell whether the names were set.
    EXPECT_EQ(Kernel(d).SetCommandNames(u"tool", u"_GTOOL", u"LTOOL"), -1);
    auto* command = static_cast<CDaVIRICommand*>(LispCommand(d, "TOOL").get());
    EXPECT_EQ(command->GetStoredGlobalName(), CFxString("_GTOOL"));
    EXPECT_EQ(command->GetStoredLocalName(), CFxString("LTOOL"));
    // The stored names leave the registered name alone, which is why the command can still be
    // removed as "tool" below.
    EXPECT_EQ(command->globalName(), OdString("TOOL"));

    EXPECT_EQ(Kernel(d).RemoveCommand(u"tool"), 0);
    EXPECT_TRUE(LispCommand(d, "TOOL").isNull());
}

TEST_F(LispKernelTest, UndefineModesHideAndRestoreACommand) {
    CFxDocumentImpl* d = ReadyDocument();
    AddCommand("PLAIN");
    EXPECT_EQ(Kernel(d).UndefineCommand(u"PLAIN", 0), 0) << "a command without flags of its own ignores it";
    Kernel(d).DefineCommand(u"TOOL", 0);
    const OdEdCommandPtr command = LispCommand(d, "TOOL");

    // Mode 0 only sets the undefined flag. The command stays in its group and the test's pointer
    // stays valid.
    EXPECT_EQ(Kernel(d).UndefineCommand(u"TOOL", 0), 0);
    EXPECT_TRUE(command->flags() & OdEdCommand::kUndefined);
    Type(d, "TOOL");
    EXPECT_TRUE(Engine(d).evaluated.empty()) << "an undefined command is not found by its name";
    Type(d, ".TOOL");
    EXPECT_EQ(Engine(d).evaluated.size(), 1u) << "the \".\" reaches it";

    EXPECT_EQ(Kernel(d).UndefineCommand(u"TOOL", 2), 0);
    EXPECT_TRUE(command->flags() & OdEdCommand::kUndefined) << "mode 2 changes nothing";
    // Mode 1 takes the flag away again and leaves exactly the flags a newly defined command has.
    EXPECT_EQ(Kernel(d).UndefineCommand(u"TOOL", 1), 0);
    EXPECT_EQ(command->flags(), 0x01000803);
}

// Answers every call with a fixed text and records the arguments.
class RecordingFormatter : public CFxUnitsFormatter {
public:
    // Notes the mode, precision and suppress arguments but not the value, because the tests are
    // about how FormatReal chooses them.
    int RealToString(CFxString& text, double, int unitsMode, int precision, int suppress) const override {
        calls.push_back({unitsMode, precision, suppress});
        // Seven characters plus the terminator: it fits the buffer of 16 and is too long for the
        // buffer of 3.
        text = CFxString("12.3456");
        return status;
    }
    // Mutable because RealToString is const and still has to note the call.
    mutable std::vector<std::vector<int>> calls;
    int status = 5100;
};

TEST(LispKernelFormatting, RealToStringChoosesModeAndPrecisionAndNeverOverrunsTheBuffer) {
    // A whole number, zero included, asks for precision 1 and suppress -1. Other values ask for 8
    // and 8. The mode is 2 unless a non-zero value lies below 0.001 in size: 0.0005 and -0.0005
    // use mode 1, while 0.001 itself is back at mode 2.
    const struct {
        double value;
        std::vector<int> arguments;
    } cases[] = {{5.0, {2, 1, -1}}, {5.25, {2, 8, 8}}, {0.0005, {1, 8, 8}}, {-0.0005, {1, 8, 8}},
                 {0.0, {2, 1, -1}}, {-3.5, {2, 8, 8}}, {0.001, {2, 8, 8}}};
    for (const auto& c : cases) {
        RecordingFormatter formatter;
        char16_t buffer[16];
        EXPECT_EQ(CDaVIRIKernelImpl::FormatReal(&formatter, c.value, buffer, 16), 0);
        EXPECT_EQ(formatter.calls, std::vector<std::vector<int>>{c.arguments}) << c.value;
        EXPECT_EQ(CFxString(buffer), CFxString("12.3456"));
    }
    RecordingFormatter formatter;
    char16_t buffer[4] = {u'x', u'x', u'x', u'x'};
    // A size of 3 leaves room for two characters and the terminator, so "12.3456" becomes "12".
    // The fourth element lies beyond the stated size and must keep its x.
    EXPECT_EQ(CDaVIRIKernelImpl::FormatReal(&formatter, 1.0, buffer, 3), 0);
    EXPECT_EQ(CFxString(buffer), CFxString("12"));
    EXPECT_EQ(buffer[3], u'x');
    CDaVIRIKernelImpl::FormatReal(&formatter, 1.0, buffer + 3, 0);
    EXPECT_EQ(buffer[3], u'x') << "a size below 1 writes nothing";
    // A failure status from the formatter becomes -1, the same answer as for a missing formatter.
    formatter.status = -5001;
    EXPECT_EQ(CDaVIRIKernelImpl::FormatReal(&formatter, 1.0, buffer, 3), -1);
    EXPECT_EQ(CDaVIRIKernelImpl::FormatReal(nullptr, 1.0, buffer, 3), -1);
}

// Fixed folders for the path test. There are two support paths so that the choice of the first one
// shows, and the menu file has a doubled slash so that cleaning its folder shows.
class FakeSystemFiles : public CFxSystemFiles {
public:
    std::vector<CFxString> GetSupportPaths() const override {
        return {CFxString("/support/"), CFxString("/b/")};
    }
    std::vector<CFxString> GetDrawingsPaths() const override { return {CFxString("/drawings/")}; }
    std::vector<CFxString> GetFontsPaths() const override { return {CFxString("/fonts/")}; }
    std::vector<CFxString> GetDriversPath() const override { return {}; }
    CFxString GetTempPath() const override { return CFxString("/tmp/x/"); }
    CFxString GetLogFilePath() const override { return CFxString("/log/"); }
    CFxString GetHelpFile() const override { return CFxString("/help/main.chm"); }
    CFxString GetAliasPath() const override { return CFxString("/alias/"); }
    CFxString GetMenuFile() const override { return CFxString("/menus//main.xml"); }
};

TEST(LispKernelPaths, SpecialPathKindsAndAShortBuffer) {
    const QString application = CFxUtils::applicationDirPath().toQString();
    // The index is the kind, 0 to 11. Kinds 4 and 9 give the first support path, kind 3 the folder
    // of the menu file as "/menus/", and kind 10 the alias folder with "alias.xml" added.
    const std::vector<QString> expected = {application, "",          "/fonts/",          "/menus/",
                                           "/support/", "/tmp/x/",   "/help/main.chm",   "/drawings/",
                                           application, "/support/", "/alias/alias.xml", ""};
    FakeSystemFiles files;
    for (short kind = 0; kind < 12; ++kind) {
        // The buffer starts with an x, so kinds 1 and 11, whose path is empty, pass only if a
        // terminator is written.
        char16_t buffer[64] = {u'x'};
        EXPECT_EQ(CDaVIRIKernelImpl::SpecialPath(kind, &files, buffer, 64), 0);
        EXPECT_EQ(CFxString(buffer).toQString(), QDir::toNativeSeparators(expected[kind])) << kind;
    }
    char16_t shortBuffer[5] = {u'x', u'x', u'x', u'x', u'x'};
    // A size of 4 holds three characters and the terminator, so "/support/" is cut to "/su" and
    // the fifth element is not touched.
    CDaVIRIKernelImpl::SpecialPath(4, &files, shortBuffer, 4);
    EXPECT_EQ(CFxString(shortBuffer), CFxString("/su"));
    EXPECT_EQ(shortBuffer[4], u'x');
    char16_t untouched = u'x';
    // With size 0 not even a terminator may be written, since the variable is a single character.
    CDaVIRIKernelImpl::SpecialPath(4, &files, &untouched, 0);
    EXPECT_EQ(untouched, u'x');
    char16_t none[8] = {u'x'};
    CDaVIRIKernelImpl::SpecialPath(4, nullptr, none, 8);
    EXPECT_EQ(none[0], 0) << "without a profile the path is empty";
}

TEST_F(LispKernelTest, VariablesErrnoAndHelpFiles) {
    // Without a drawing there is nowhere to keep the error number: reading gives 74, setting is
    // refused and variables have no type.
    CFxDocumentImpl* bare = NewDocument();
    EXPECT_EQ(Kernel(bare).GetErrno(), 74);
    EXPECT_FALSE(Kernel(bare).SetErrno(3));
    EXPECT_EQ(Kernel(bare).GetSysVarType(0, u"ORTHOMODE"), -1);

    CFxDocumentImpl* d = ReadyDocument();
    EXPECT_TRUE(Kernel(d).SetErrno(5));
    EXPECT_EQ(Kernel(d).GetErrno(), 5);
    // The type comes back as a result code: 5003 for a short integer and 5001 for a real. An
    // unknown or null name gives -1.
    EXPECT_EQ(Kernel(d).GetSysVarType(0, u"ORTHOMODE"), 5003);
    EXPECT_EQ(Kernel(d).GetSysVarType(0, u"LTSCALE"), 5001);
    EXPECT_EQ(Kernel(d).GetSysVarType(0, u"NOSUCHVARIABLE"), -1);
    EXPECT_EQ(Kernel(d).GetSysVarType(0, nullptr), -1);

    // Only the name ending in .HLP gives 0. The .chm name and a null pointer both give 1.
    EXPECT_EQ(Kernel(d).CheckHelpFile(u"C:\\help\\MAIN.HLP"), 0);
    EXPECT_EQ(Kernel(d).CheckHelpFile(u"main.chm"), 1);
    EXPECT_EQ(Kernel(d).CheckHelpFile(nullptr), 1);
    EXPECT_EQ(Kernel(d).GetModeCharacter(), '1');
    EXPECT_EQ(Kernel(d).QueryReserved(), 0);
}

// Dictionary entries of variables made for the test: a boolean read as 290 and mapped in place,
// one whose read fails and one whose map fails.
int g_mapDirection = -1;
OdResBufPtr ReadBool(const OdDbDatabase*) {
    return OdResBuf::newRb(290, true);
}
OdResBufPtr ReadFails(const OdDbDatabase*) {
    throw OdError(eInvalidInput);
}
// Leaves the value as it is and only notes the direction, so the test can see that the map
// function was called and how.
void MapRecords(const OdDbDatabase*, OdResBuf*, int direction) {
    g_mapDirection = direction;
}
void MapFails(const OdDbDatabase*, OdResBuf*, int) {
    throw OdError(eInvalidInput);
}

TEST_F(LispKernelTest, SysVarTypeReportsBooleansAsShortsAndErrorsAsTheRulesSay) {
    // The dictionary belongs to the whole process, so the entries made here have to be removed at
    // the end or later tests would see them.
    OdRxDictionaryPtr dictionary =
        OdRxDictionary::cast(odrxSysRegistry()->getAt(OdString(ODDB_SYSVARDICT_KEY)));
    ASSERT_FALSE(dictionary.isNull());
    const auto add = [&](const char* name, OdSysVarInfo::GetFn get, OdSysVarInfo::MapFn map) {
        OdSysVarInfoPtr info = OdRxObjectImpl<OdSysVarInfo>::createObject();
        info->getFn = get;
        info->mapFn = map;
        dictionary->putAt(OdString(name), info.get());
    };
    add("FXLISPBOOL", ReadBool, MapRecords);
    add("FXLISPREADFAILS", ReadFails, nullptr);
    add("FXLISPMAPFAILS", ReadBool, MapFails);
    CFxDocumentImpl* d = ReadyDocument();
    // The boolean is read as type 290 but reported as 5003, a short integer, after the map
    // function has been called with direction 0.
    EXPECT_EQ(Kernel(d).GetSysVarType(0, u"FXLISPBOOL"), 5003);
    EXPECT_EQ(g_mapDirection, 0);
    // The two failures differ: a variable that cannot be read answers -1, while one that is read
    // but fails to map answers 5000.
    EXPECT_EQ(Kernel(d).GetSysVarType(0, u"FXLISPREADFAILS"), -1);
    EXPECT_EQ(Kernel(d).GetSysVarType(0, u"FXLISPMAPFAILS"), 5000);
    for (const char* name : {"FXLISPBOOL", "FXLISPREADFAILS", "FXLISPMAPFAILS"})
        dictionary->remove(OdString(name));
}

TEST_F(LispKernelTest, ExecuteCommandMapsTheStatusOfTheCommandInput) {
    CFxDocumentImpl* d = ReadyDocument();
    const struct {
        int cmd;
        int result;
    } cases[] = {{5000, -3}, {5100, 0}, {-5002, -1000}, {-5001, -1}, {42, -1}};
    for (const auto& c : cases) {
        // The status of the command input is set by the test, so a null chain is enough and only
        // the translation is checked.
        API(d).cmdResult = c.cmd;
        // Nothing to run becomes -3, done becomes 0 and a cancel becomes -1000. A failure and a
        // status outside these, such as 42, both become -1.
        EXPECT_EQ(Kernel(d).ExecuteCommand(nullptr), c.result) << c.cmd;
    }
}

TEST_F(LispKernelTest, OutputGoesToTheCommandWindow) {
    CFxDocumentImpl* d = ReadyDocument();
    // An empty text succeeds but prints nothing, which is why four calls leave only three entries.
    EXPECT_EQ(Kernel(d).WriteText(u""), 0);
    // The characters <, > and similar have a meaning in the window's markup, so text is escaped on
    // its way: "a<b" is printed as "a&lt;b".
    EXPECT_EQ(Kernel(d).WriteText(u"a<b"), 0);
    // A message goes out through PrintLine, hence the line break in front. The answer is -1 even
    // though the text is shown.
    EXPECT_EQ(Kernel(d).WriteMessage(1, u"; error: x", 2, 3), -1);
    EXPECT_EQ(Kernel(d).WriteMessage(0, u"\"a<b & c\"", 0, 0), -1);
    EXPECT_EQ(services.printed,
              (std::vector<std::string>{"a&lt;b", "\n; error: x", "\n&quot;a&lt;b &amp; c&quot;"}));
}

TEST_F(LispKernelTest, FindFileSearchesTheSupportFiles) {
    CFxDocumentImpl* d = ReadyDocument();
    // The search itself is replaced by a function that knows one file, so the test covers only how
    // the kernel passes on a hit or a miss.
    services.findFile = [](const CFxString& name) {
        return name == CFxString("tools.lsp") ? CFxString("/support/tools.lsp") : CFxString();
    };
    CFxString path;
    EXPECT_EQ(Kernel(d).FindFile(CFxString("tools.lsp"), path, 0), 0);
    EXPECT_EQ(path, CFxString("/support/tools.lsp"));
    EXPECT_EQ(Kernel(d).FindFile(CFxString("none.lsp"), path, 0), -1);
    // The path still held the first hit, so an empty string shows that a miss clears it.
    EXPECT_TRUE(path.isEmpty());
}

} // namespace
