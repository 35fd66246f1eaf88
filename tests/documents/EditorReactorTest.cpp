// The program's editor reactor on real documents and drawings: undo groups per command, the
// pick-first set, reference attaches, saves, variable reactions and the translation loading.

#include "CFxEditorReactorImpl.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxInputPointManagerImpl.h"
#include "CFxSetVarCommand.h"
#include "CFxUtils.h"
#include "CommandParserFixture.h"
#include "EditorReactorServices.h"
#include "FxHostVariableAccessors.h"
#include "FxSysVarByName.h"
#include "OdEditorImpl.h"

#include "OdError.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTranslator>
#include <functional>

namespace {

// A command of any group, flags and name, that does nothing.
class NamedCommand : public OdEdCommand {
public:
    // The arguments come in the order group, name, flags, the same order in which Command passes
    // them to createObject.
    NamedCommand(const char* group, const char* name, OdInt32 flags)
        : m_group(group), m_name(name), m_flags(flags) {}
    const OdString groupName() const override { return m_group; }
    const OdString globalName() const override { return m_name; }
    OdInt32 flags() const override { return m_flags; }
    void execute(OdEdCommandContext*) override {}

private:
    OdString m_group;
    OdString m_name;
    OdInt32 m_flags;
};

// The returned smart pointer must outlive the tokens made from it, because the tests hand them the
// raw command.get().
OdEdCommandPtr Command(const char* name, OdInt32 flags = 0, const char* group = "FX_REACTOR_TEST") {
    return OdRxObjectImpl<NamedCommand>::createObject(group, name, flags);
}

// The order of entries in resets is the order of the calls: "start " plus the expression for a
// group opened with a text, "again" for one opened without.
class RecordingAPI : public FakeAPI {
public:
    void ResetUndoGroup(const CFxString& expression) override {
        resets.push_back("start " + expression.toQString().toStdString());
    }
    void ResetUndoGroupAgain() override { resets.push_back("again"); }
    std::vector<std::string> resets;
};

// User input whose point manager is the program's, so that the drawing aids can be read back.
class AidsUserIO : public FakeUserIO {
public:
    CFxInputPointManager* GetInputPointManager() override { return &aids; }
    CFxInputPointManagerImpl aids;
};

// Owns the host, the services, the main frame and the reactor, and connects them through the
// global editor and the global service pointer. Tests either call the reactor's methods directly
// or change a variable or type a command and let the editor notify it. The main frame is connected
// only where a test sets services.mainFrame.
class EditorReactorTest : public CommandParserTest {
protected:
    void SetUp() override {
        CommandParserTest::SetUp();
        // Must be in place before a document is made: Api() casts to RecordingAPI without a check
        // and relies on this factory.
        GetFxDocumentPartFactories().api = [](CFxDocument*) { return std::make_unique<RecordingAPI>(); };
        // The class is registered only when it has no descriptor yet, and the flag remembers that,
        // so TearDown unregisters only what this fixture registered.
        if (!CFxEditorReactor::desc()) {
            CFxEditorReactor::rxInit();
            registeredClass = true;
        }
        InstallHostVariableImpls();
        services.host = &host;
        SetFxSystemServices(&services);
        reactor = OdRxObjectImpl<CFxEditorReactorImpl>::createObject();
        // From here on the editor's own events reach the reactor too, so a test that changes a
        // variable needs no direct call to it.
        odedEditor()->addReactor(reactor.get());
    }
    void TearDown() override {
        // The reactor leaves the editor first, so nothing that the base class does while closing
        // down reaches it. The services stay installed until the base class has finished, and are
        // then cleared because they are a member of this fixture.
        odedEditor()->removeReactor(reactor.get());
        reactor.release();
        CommandParserTest::TearDown();
        SetFxSystemServices(nullptr);
        if (registeredClass)
            CFxEditorReactor::rxUninit();
    }

    // A document with a drawing, listed by the manager and made active.
    CFxDocumentImpl* Open() {
        // The newest document becomes the active one and earlier ones stay listed. A test with two
        // documents has to set the active one back itself if it wants the first.
        CFxDocumentImpl* d = ReadyDocument();
        services.manager.documents.push_back(d);
        services.manager.active = d;
        return d;
    }
    CFxDatabaseImpl* Drawing(CFxDocumentImpl* d) { return static_cast<CFxDatabaseImpl*>(d->GetFxDatabase()); }
    RecordingAPI& Api(CFxDocumentImpl* d) { return static_cast<RecordingAPI&>(API(d)); }
    // The cast is unchecked, so it holds only for documents opened after UseAidsUserIO().
    CFxInputPointManagerImpl& Aids(CFxDocumentImpl* d) {
        return static_cast<AidsUserIO*>(d->GetFxUserIO())->aids;
    }
    // Call it before Open(): a document that exists already keeps the user input it was made with.
    void UseAidsUserIO() {
        GetFxDocumentPartFactories().userIO = [](CFxDocument*) { return std::make_unique<AidsUserIO>(); };
    }
    double CircleRad(CFxDocumentImpl* d) {
        return FxGetSysVarByName(OdString("CIRCLERAD"), Drawing(d))->getDouble();
    }
    // Sends only the notification and changes no value, so what the reactor shows comes from the
    // values set earlier. Host variables are told with a null drawing.
    void FireChanged(OdDbDatabase* db, const char* name) {
        OdEditorImpl::cast(odedEditor())->fire_sysVarChanged(db, OdString(name));
    }

    OdStaticRxObject<CFxHostAppServicesImpl> host;
    EditorReactorServices services;
    RecordingMainFrame frame;
    CFxEditorReactorImplPtr reactor;
    bool registeredClass = false;
};

// The last text in running is the command under test, and those before it are the commands around
// it. opensGroup is what hasUndo() must answer after the start.
struct UndoGroupCase {
    const char* name;
    OdInt32 flags;
    std::vector<const char*> running; // typed texts of the tokens running, outermost first
    bool opensGroup;
};

// Starts from an emptied undo record, so hasUndo() after commandWillStart tells whether the
// reactor itself opened a group. Being nested is no reason to skip it: INNER inside PLAIN still
// opens one, while 'ZOOM inside PLAIN does not.
TEST_F(EditorReactorTest, UndoGroupOpensForEveryCommandButNoMarkerAndTransparentOnes) {
    CFxDocumentImpl* d = Open();
    const UndoGroupCase cases[] = {
        {"ordinary command", 0, {"PLAIN"}, true},
        {"command without undo marker", OdEdCommand::kNoUndoMarker, {"PLAIN"}, false},
        {"transparent command inside another", OdEdCommand::kTransparent, {"PLAIN", "'ZOOM"}, false},
        {"ordinary command nested in another", 0, {"PLAIN", "INNER"}, true},
    };
    for (const UndoGroupCase& c : cases) {
        // One command object serves all tokens of a row, so the outer tokens differ from the inner
        // one by their text only.
        const OdEdCommandPtr command = Command(c.running.back(), c.flags);
        Drawing(d)->clearUndo();
        for (const char* text : c.running)
            d->PushCommandToken(CFxCommandToken(CFxString(text), command.get()));
        reactor->commandWillStart(command.get(), d);
        EXPECT_EQ(Drawing(d)->hasUndo(), c.opensGroup) << c.name;
        // Takes off as many tokens as were pushed, otherwise the next row would run nested in this
        // one.
        for (size_t i = 0; i < c.running.size(); ++i)
            d->PopCommandToken();
    }
}

// The token kinds matter as much as the texts, since a LISP token below a command changes whether
// the set is dropped. The two results are separate because start and end follow different rules.
struct PickFirstCase {
    const char* name;
    const char* command;
    OdInt32 flags;
    const char* group;
    std::vector<std::pair<const char*, CFxCommandToken::Kind>> running;
    bool clearedAtStart;
    bool clearedAtEnd;
};

// Each row runs a start and an end over the same token stack, with the set filled before each. A
// pick-first command such as ERASE finds the set intact at its start and loses it at its end,
// while a LISP-defined one with the same flag keeps it both times.
TEST_F(EditorReactorTest, PickFirstSetIsDroppedWhereTheCommandDoesNotUseIt) {
    const auto cmd = CFxCommandToken::kCommand;
    const auto lisp = CFxCommandToken::kLISP;
    // The rows for the main selection cover two spellings: a plain global name MAINSELECT must be
    // recognised although its token carries the prefix "._" and a trailing blank.
    const PickFirstCase cases[] = {
        {"ordinary command", "PLAIN", 0, "FX_REACTOR_TEST", {{"PLAIN", cmd}}, true, true},
        {"main selection", "_MAINSELECT", 0, "FX_REACTOR_TEST", {{"_MAINSELECT", cmd}}, false, false},
        {"main selection as the idle state names it",
         "MAINSELECT",
         0,
         "FX_REACTOR_TEST",
         {{"._MAINSELECT ", cmd}},
         false,
         false},
        {"pick-first command",
         "ERASE",
         OdEdCommand::kUsePickset,
         "FX_REACTOR_TEST",
         {{"ERASE", cmd}},
         false,
         true},
        {"LISP-defined pick-first command",
         "C:MINE",
         OdEdCommand::kUsePickset,
         "FX_LISP_COMMANDS",
         {{"MINE", cmd}},
         false,
         false},
        {"nested command without LISP",
         "INNER",
         0,
         "FX_REACTOR_TEST",
         {{"OUTER", cmd}, {"INNER", cmd}},
         false,
         false},
        {"command called from LISP",
         "INNER",
         0,
         "FX_REACTOR_TEST",
         {{"(command \"INNER\")", lisp}, {"OUTER", cmd}, {"INNER", cmd}},
         true,
         true},
        // At the start only the third level under LISP drops the set; at the end any nested one.
        {"command at the second level under LISP",
         "INNER",
         0,
         "FX_REACTOR_TEST",
         {{"(command \"INNER\")", lisp}, {"INNER", cmd}},
         false,
         true},
        {"transparent command",
         "'ZOOM",
         OdEdCommand::kTransparent,
         "FX_REACTOR_TEST",
         {{"'ZOOM", cmd}},
         false,
         false},
    };
    // Without a main frame the palette refresh could not be observed, and the second check after
    // the start depends on it.
    services.mainFrame = &frame;
    CFxDocumentImpl* d = Open();
    CFxSelectionSet* pickFirst = d->GetFxSelectionSet();
    ASSERT_NE(pickFirst, nullptr);
    const OdDbObjectId line = AddLine(Drawing(d));
    for (const PickFirstCase& c : cases) {
        const OdEdCommandPtr command = Command(c.command, c.flags, c.group);
        for (const auto& token : c.running)
            d->PushCommandToken(CFxCommandToken(CFxString(token.first), command.get(), token.second));
        // Emptied for each row, so that any call left afterwards comes from this start. A refresh
        // is expected exactly where the set was dropped.
        frame.calls.clear();
        pickFirst->Append(line, false);
        reactor->commandWillStart(command.get(), d);
        EXPECT_EQ(pickFirst->GetCount() == 0, c.clearedAtStart) << c.name;
        EXPECT_EQ(!frame.calls.empty(), c.clearedAtStart) << c.name << ": palette refresh";

        // Fills the set again in case the start emptied it. Only empty or not empty is compared,
        // so it does not matter when the line was still there.
        pickFirst->Append(line, false);
        // Remove mode is switched on by hand to show that every end switches it off, also in the
        // rows where the set survives.
        pickFirst->SetRemoveMode(true);
        reactor->commandEnded(command.get(), d);
        EXPECT_EQ(pickFirst->GetCount() == 0, c.clearedAtEnd) << c.name;
        EXPECT_FALSE(pickFirst->IsRemoveMode()) << c.name;
        for (size_t i = 0; i < c.running.size(); ++i)
            d->PopCommandToken();
        // Rows that keep the set would otherwise pass their line on to the next row.
        pickFirst->Clear();
    }
}

// The end of the grip command hands the selection over: the line's id turns up among the grip
// points and the pick-first set is left empty. Only commandEnded is called, so the hand-over does
// not depend on a start before it.
TEST_F(EditorReactorTest, GripCommandShowsTheGripsOfTheSelection) {
    UseAidsUserIO();
    CFxDocumentImpl* d = Open();
    const OdDbObjectId line = AddLine(Drawing(d));
    const OdEdCommandPtr grip = Command("_GRIP_STRETCH", OdEdCommand::kUsePickset);
    d->PushCommandToken(CFxCommandToken(CFxString("_GRIP_STRETCH"), grip.get()));
    d->GetFxSelectionSet()->Append(line, false);
    reactor->commandEnded(grip.get(), d);
    EXPECT_EQ(Aids(d).GetGripPointsImpl()->GetIds(), std::vector<OdDbObjectId>{line});
    EXPECT_EQ(d->GetFxSelectionSet()->GetCount(), 0u);
    d->PopCommandToken();
}

// The documents' API and the printed output serve as witnesses. A failure outside a handler prints
// the general line, and one inside a handler prints the command's name with the error's text.
TEST_F(EditorReactorTest, FailureLineLISPUndoFlagAndEventsWithoutDocument) {
    CFxDocumentImpl* d = Open();
    const OdEdCommandPtr command = Command("PLAIN");
    out.printed.clear();
    reactor->commandFailed(command.get(), d);
    EXPECT_EQ(out.printed, std::vector<std::string>{"\nCommand failed."});
    // Told while the error is being handled, the line names the command and the error.
    out.printed.clear();
    try {
        throw OdError(eInvalidInput, OdString("The matrix is singular and has no inverse."));
    } catch (const OdError&) {
        reactor->commandFailed(command.get(), d);
    }
    EXPECT_EQ(out.printed, std::vector<std::string>{
                               "\nThe command PLAIN failed: The matrix is singular and has no inverse."});

    reactor->lispWillStart(d, OdString("(+ 1 2)"));
    reactor->lispEnded(d);
    reactor->lispCancelled(nullptr); // the active document's
    // One entry for each of the three LISP events: the start passes its expression, and the end
    // and the cancel both record "again". The cancel came with a null document and still reached
    // this one, because it was active.
    EXPECT_EQ(Api(d).resets, (std::vector<std::string>{"start (+ 1 2)", "again", "again"}));
    EXPECT_TRUE(reactor->unknownCommand(OdString("NOSUCH"), d).isNull());

    // No document at all: every event passes without effect.
    services.manager.active = nullptr;
    // With the active document cleared as well, a null argument has nothing to fall back on.
    reactor->commandWillStart(command.get(), nullptr);
    reactor->commandEnded(command.get(), nullptr);
    reactor->lispWillStart(nullptr, OdString());
    reactor->beginSave(nullptr, OdString("x.dwg"));
    // Still the three entries from above, so the LISP start without a document opened no group
    // anywhere.
    EXPECT_EQ(Api(d).resets.size(), 3u);
}

// Adds the module that the typed undo and redo commands need. It is loaded after the reactor is
// attached and unloaded before the reactor goes, so the reactor is there for the module's whole
// life.
class MerrionUndoTest : public EditorReactorTest {
protected:
    void SetUp() override {
        EditorReactorTest::SetUp();
        // The folder has to be known before the load by bare name that follows. TearDown empties
        // the list again so that later tests do not search it.
        OdRxSystemServices::setModuleFolders({OdString(FX_BIN_DIR)});
        // A fatal failure in SetUp makes the test framework skip the test body, so no command is
        // typed without the module.
        ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString("Merrion"), true).isNull());
    }
    void TearDown() override {
        odrxDynamicLinker()->unloadModule(OdString("Merrion"));
        OdRxSystemServices::setModuleFolders({});
        EditorReactorTest::TearDown();
    }
};

// The values 5, 7 and 9 make three steps. Two undos go from 9 to 7 to 5, two redos go back to 7
// and 9, and a third redo finds nothing left.
TEST_F(MerrionUndoTest, EveryCommandIsOneStepThatUAndRedoWalk) {
    CFxDocumentImpl* d = Open();
    // Removes what opening the document may have recorded. The message on the fourth undo below
    // depends on exactly three steps being there.
    Drawing(d)->clearUndo();
    Type(d, "CIRCLERAD 5");
    Type(d, "CIRCLERAD 7");
    Type(d, "CIRCLERAD 9");
    Type(d, "_U");
    EXPECT_DOUBLE_EQ(CircleRad(d), 7.0);
    Type(d, "_U");
    EXPECT_DOUBLE_EQ(CircleRad(d), 5.0);
    Type(d, "_REDO");
    EXPECT_DOUBLE_EQ(CircleRad(d), 7.0);
    Type(d, "_REDO");
    EXPECT_DOUBLE_EQ(CircleRad(d), 9.0);
    Type(d, "_REDO");
    // The whole list is compared, so this also shows that none of the undos and redos before it
    // printed a line.
    EXPECT_EQ(services.printedLines, std::vector<std::string>{"Nothing to redo"});

    // Three undos from 9 pass 7 and 5 and arrive at 0, the value before the first command. One
    // more has no step to take and only prints.
    for (int i = 0; i < 3; ++i)
        Type(d, "_U");
    EXPECT_DOUBLE_EQ(CircleRad(d), 0.0);
    Type(d, "_U");
    EXPECT_EQ(services.printedLines, (std::vector<std::string>{"Nothing to redo", "Nothing to undo"}));
}

// Compares the formatted text instead of the raw value, so one check serves numbers and strings
// alike. Each row leaves its new value in the drawing, which is harmless because an undo takes
// back the last command only.
TEST_F(MerrionUndoTest, UAndRedoTakeBackAndBringBackDrawingVariablesOfEveryKind) {
    CFxDocumentImpl* d = Open();
    const struct {
        const char* name;
        const char* value;
    } cases[] = {{"CIRCLERAD", "2.5"}, {"LTSCALE", "4"}, {"USERS1", "abc"}};
    for (const auto& c : cases) {
        // Looks the variable up anew on every call, so each comparison sees the drawing's present
        // value and not an earlier copy.
        const auto shown = [&] {
            return CFxString(CFxSetVarCommand::FormatValue(*FxGetSysVarByName(OdString(c.name), Drawing(d))))
                .toUtf8();
        };
        const std::string before = shown();
        Type(d, (std::string(c.name) + " " + c.value).c_str());
        const std::string after = shown();
        // Without a real change the undo check would pass for no reason, so the test stops here if
        // the typed value equals the old one.
        ASSERT_NE(after, before) << c.name;
        Type(d, "_U");
        EXPECT_EQ(shown(), before) << c.name;
        Type(d, "_REDO");
        EXPECT_EQ(shown(), after) << c.name;
    }
}

// The depth goes 1, 2, 1, 0 over the two begins, the end and the abort. The attaching drawing is
// set by the first begin and cleared only when the depth is back at 0, and an abort counts down
// just as an end does.
TEST_F(EditorReactorTest, NestedAttachKeepsTheOuterDrawingUntilTheOuterEnd) {
    CFxDocumentImpl* d = Open();
    CFxDatabaseImplPtr outer = NewDrawing();
    CFxDatabaseImplPtr inner = NewDrawing();
    reactor->beginAttach(outer.get(), OdString("a.dwg"), nullptr);
    reactor->beginAttach(inner.get(), OdString("b.dwg"), nullptr);
    EXPECT_EQ(reactor->GetAttachingDatabase(), outer.get());
    reactor->endAttach(inner.get());
    EXPECT_EQ(reactor->GetAttachingDatabase(), outer.get());
    reactor->abortAttach(outer.get());
    EXPECT_EQ(reactor->GetAttachingDatabase(), nullptr);
    EXPECT_EQ(reactor->GetAttachDepth(), 0);
    // An end without a begin leaves the depth at 0.
    reactor->endAttach(nullptr);
    EXPECT_EQ(reactor->GetAttachDepth(), 0);
    // Two begins give 15 twice, and the end and the abort give 16 twice. The unmatched end adds no
    // fifth message.
    EXPECT_EQ(Api(d).messages, (std::vector<int>{15, 15, 16, 16}));
}

// A message goes out for every save, but a title is refreshed only for a document whose drawing
// was saved. The drawing in other belongs to no listed document, so its completed save gives a
// second 5 and no new title.
TEST_F(EditorReactorTest, SaveMessagesReachExtensionsAndTheSavedDrawingsTitleRefreshes) {
    CFxDocumentImpl* d = Open();
    CFxDatabaseImplPtr other = NewDrawing();
    // Opening may already have set titles, so the test counts from here rather than from zero.
    const int titles = Frame(d).titles;
    reactor->beginSave(Drawing(d), OdString("a.dwg"));
    reactor->saveComplete(other.get(), OdString("b.dwg"));
    EXPECT_EQ(Frame(d).titles, titles);
    reactor->saveComplete(Drawing(d), OdString("a.dwg"));
    EXPECT_EQ(Frame(d).titles, titles + 1);
    EXPECT_EQ(Api(d).messages, (std::vector<int>{4, 5, 5}));
}

// Goes both ways. Switching ORTHOMODE on takes bit 8 out of DYNASNAP, and putting that bit back
// switches ORTHOMODE off in both open drawings, not just in the active one.
TEST_F(EditorReactorTest, OrthoAndPolarTrackingExcludeEachOtherAcrossDrawings) {
    UseAidsUserIO();
    services.mainFrame = &frame;
    CFxDocumentImpl* first = Open();
    CFxDocumentImpl* second = Open();
    // The second Open() made the second document active, while the checks of the drawing aids
    // below look at the first.
    services.manager.active = first;
    ASSERT_TRUE(host.setDYNASNAP(63)); // polar (8) and object tracking (16) on
    // Setting DYNASNAP to 63 has already caused records of its own, which must not mix with those
    // of the ORTHOMODE change.
    frame.statusBar.calls.clear();
    out.posted.clear();

    // The drawing's header change reaches the editor's reactors as a typed ORTHOMODE would.
    Drawing(first)->setORTHOMODE(true);
    // 63 - 8 = 55: only the polar bit goes, and object tracking (16) stays on.
    EXPECT_EQ(host.getDYNASNAP(), 55);
    EXPECT_TRUE(Aids(first).IsOrthoCalculationEnabled());
    EXPECT_EQ(out.posted, std::vector<int>{1272});
    // The DYNASNAP change happens inside the handling of ORTHOMODE, so its buttons and its macro
    // line come before the macro line of ORTHOMODE.
    const std::vector<std::string> orthoOn = {"ORTHO 1", "POLAR 0", "ETRACK 1", "MODEMACRO DYNASNAP",
                                              "MODEMACRO ORTHOMODE"};
    EXPECT_EQ(frame.statusBar.calls, orthoOn);

    // Now both drawings have it on, and DYNASNAP is still 55, so the set to 63 below really
    // changes bit 8.
    Drawing(second)->setORTHOMODE(true);
    frame.statusBar.calls.clear();
    ASSERT_TRUE(host.setDYNASNAP(63));
    EXPECT_FALSE(Drawing(first)->getORTHOMODE());
    EXPECT_FALSE(Drawing(second)->getORTHOMODE());
    EXPECT_TRUE(Aids(first).IsOtrackCalculationEnabled());
    EXPECT_FALSE(Aids(first).IsOrthoCalculationEnabled());
    // The pair "ORTHO 0" and "MODEMACRO ORTHOMODE" appears twice, once for each drawing switched
    // off. Both pairs lie between the polar and the tracking button, since they run inside the
    // DYNASNAP change.
    EXPECT_EQ(frame.statusBar.calls,
              (std::vector<std::string>{"POLAR 1", "ORTHO 0", "MODEMACRO ORTHOMODE", "ORTHO 0",
                                        "MODEMACRO ORTHOMODE", "ETRACK 1", "MODEMACRO DYNASNAP"}));
}

// Both lists are complete and ordered: a call that is not listed fails the row as much as a
// missing one.
struct VariableCase {
    const char* name;
    std::vector<std::string> statusBar;
    std::vector<std::string> window;
};

// The notifications are fired by hand, and the buttons take their state from the host values set
// first. DYNMODE 2 therefore gives "DYN 1", and "ESNAP 01" means off, with at least one snap mode
// chosen.
TEST_F(EditorReactorTest, EveryChangeRefreshesTheModeMacroAndRowsReachTheirButtons) {
    UseAidsUserIO();
    CFxDocumentImpl* d = Open();
    ASSERT_TRUE(host.setDYNMODE(2));
    ASSERT_TRUE(host.setOSMODE(static_cast<short>(4 | CFxUtils::ConvertToOSMODE(15))));
    const VariableCase cases[] = {
        {"USERS1", {"MODEMACRO USERS1"}, {}},
        {"DYNMODE", {"DYN 1", "MODEMACRO DYNMODE"}, {}},
        {"OSMODE", {"ESNAP 01", "MODEMACRO OSMODE"}, {}},
        {"PICKADD", {"MODEMACRO PICKADD"}, {"UpdatePickAddButton"}},
        {"LOCKUI", {"MODEMACRO LOCKUI"}, {"OnLockUIChanged"}},
        {"LWDISPSCALE", {"MODEMACRO LWDISPSCALE"}, {}},
    };
    for (const VariableCase& c : cases) {
        // The first firing has no window and must simply pass. The records are cleared after it,
        // so the lists below belong to the second firing alone.
        services.mainFrame = nullptr;
        FireChanged(nullptr, c.name); // without a main window only the drawing aids follow
        services.mainFrame = &frame;
        frame.statusBar.calls.clear();
        frame.calls.clear();
        FireChanged(nullptr, c.name);
        EXPECT_EQ(frame.statusBar.calls, c.statusBar) << c.name;
        EXPECT_EQ(frame.calls, c.window) << c.name;
    }
    // The snap value reaches the input aids whole, 4 + 16384 = 16388, and not just the on or off
    // state that the button shows.
    EXPECT_EQ(Aids(d).GetCurrentOSMODE(), 4 | 16384);
}

// Program variables such as DBMOD, CMDNAMES and MODEMACRO itself change without a drawing's
// notification: the mode macro follows every command's start and end, and LISP's end.
TEST_F(EditorReactorTest, EveryCommandRefreshesTheModeMacro) {
    CFxDocumentImpl* d = Open();
    services.mainFrame = &frame;
    const OdEdCommandPtr command = Command("PLAIN", 0);
    d->PushCommandToken(CFxCommandToken(CFxString("PLAIN"), command.get()));
    // The same token stays pushed for all four events, so they run in the surroundings of one
    // command.
    const std::vector<std::function<void()>> events = {
        [&] { reactor->commandWillStart(command.get(), d); },
        [&] { reactor->commandEnded(command.get(), d); },
        [&] { reactor->commandCancelled(command.get(), d); },
        [&] { reactor->lispEnded(d); },
    };
    for (const auto& event : events) {
        frame.statusBar.calls.clear();
        event();
        // Exactly one record per event: none of them touches a button or refreshes the macro
        // twice.
        EXPECT_EQ(frame.statusBar.calls, std::vector<std::string>{"MODEMACRO MODEMACRO"});
    }
    d->PopCommandToken();
}

// Records what each load handed over: the file each translator loaded, empty when none.
std::vector<std::vector<std::string>> g_installed;
// Takes over the translators and deletes them, so the file name has to be read before the delete.
// A translator that loaded nothing gives an empty name and keeps its place, and each call adds one
// list, so the size of g_installed counts the hand-overs.
void RecordTranslators(const std::vector<QTranslator*>& translators) {
    std::vector<std::string> files;
    for (QTranslator* t : translators) {
        files.push_back(QFileInfo(t->filePath()).fileName().toStdString());
        delete t;
    }
    g_installed.push_back(files);
}

// Needs no document or reactor, as it calls LoadTranslations directly. The application folder, the
// installer and Qt's default locale are global to the process, which is why TearDown puts all
// three back.
class TranslationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        SetApplicationDirPath(CFxString(folder.path()));
        SetFxTranslatorsInstaller(&RecordTranslators);
        g_installed.clear();
        // A fixed starting locale keeps the language checks from passing merely because the
        // machine already runs in the expected language.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override {
        SetFxTranslatorsInstaller(nullptr);
        SetApplicationDirPath(CFxString());
        QLocale::setDefault(QLocale::system());
    }
    // Writes empty translation files of the names into messages/<sub>.
    void Files(const QString& sub, const QStringList& names) {
        static const char magic[16] = {'\x3c', '\xb8', '\x64', '\x18', '\xca', '\xef', '\x9c', '\x95',
                                       '\xcd', '\x21', '\x1c', '\xbf', '\x60', '\xa1', '\xbd', '\xdd'};
        // An empty sub stands for the messages folder itself. mkpath creates the parent folders
        // too and succeeds when the folder exists.
        const QString dir = folder.path() + QStringLiteral("/messages/") + sub;
        ASSERT_TRUE(QDir().mkpath(dir));
        for (const QString& name : names) {
            QFile file(dir + QLatin1Char('/') + name + QStringLiteral(".qm"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(magic, sizeof magic);
        }
    }

    QTemporaryDir folder;
};

// The order counts: results are compared by position, so this list and kAllSixLoaded must be
// changed together.
const QStringList kAllSix = {"kernel", "commands", "gui", "properties", "qt", "harrowby"};
const std::vector<std::string> kAllSixLoaded = {"kernel.qm",     "commands.qm", "gui.qm",
                                                "properties.qm", "qt.qm",       "harrowby.qm"};

// Code 0 means that the language comes from the locale passed in. German finds all its files,
// while zh_TW is led to chinese/traditional.
TEST_F(TranslationsTest, SystemLocaleChoosesTheLanguageFolder) {
    Files("german", kAllSix);
    // Only the first two load: the files after a failed one are not tried.
    Files("chinese/traditional", {"kernel", "commands", "properties"});
    LoadTranslations(0, QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(QLocale().language(), QLocale::German);
    LoadTranslations(0, QLocale(QStringLiteral("zh_TW")));
    EXPECT_EQ(QLocale().language(), QLocale::Chinese);
    // The default locale is the one that belongs to the language, not the one passed in: zh_TW
    // went in and China comes out.
    EXPECT_EQ(QLocale().country(), QLocale::China);
    ASSERT_EQ(g_installed.size(), 2u);
    EXPECT_EQ(g_installed[0], kAllSixLoaded);
    // "gui" is missing as the third file, so "properties" stays empty as well although its file
    // was written.
    EXPECT_EQ(g_installed[1], (std::vector<std::string>{"kernel.qm", "commands.qm", "", "", "", ""}));

    EXPECT_EQ(LanguageCodeForLocale(QLocale(QStringLiteral("zh_CN"))), 9);
    // Portugal's locale gives 19 too, the code that the next test loads with Brazil as its
    // country.
    EXPECT_EQ(LanguageCodeForLocale(QLocale(QStringLiteral("pt_PT"))), 19);
    EXPECT_EQ(LanguageCodeForLocale(QLocale(QStringLiteral("sv_SE"))), 2);
}

// Falls back step by step: without messages only the locale changes, without the language's folder
// the files of messages serve, and a code out of range changes nothing.
TEST_F(TranslationsTest, MissingFoldersFallBackOrKeepWhatIsInstalled) {
    LoadTranslations(1); // no "messages" at all: nothing is handed over, the locale is set
    EXPECT_TRUE(g_installed.empty());
    EXPECT_EQ(QLocale().language(), QLocale::German);

    Files("", {"kernel"});
    LoadTranslations(19); // no "portuguese": the files of "messages" itself
    ASSERT_EQ(g_installed.size(), 1u);
    // The load stops at "commands", the first file missing, so one name is followed by five empty
    // ones.
    EXPECT_EQ(g_installed[0], (std::vector<std::string>{"kernel.qm", "", "", "", "", ""}));
    EXPECT_EQ(QLocale().country(), QLocale::Brazil);

    // 21 and -1 lie outside the codes on either side. The count stays at 1 and the language stays
    // Portuguese from the load before.
    for (int outside : {21, -1}) {
        LoadTranslations(outside);
        EXPECT_EQ(g_installed.size(), 1u) << outside;
        EXPECT_EQ(QLocale().language(), QLocale::Portuguese) << outside;
    }
}

// The fixture leaves services.mainFrame null, so the first change of LANGUAGE counts as made
// before the window exists. The second comes with the window in place and must load nothing.
TEST_F(EditorReactorTest, LanguageLoadsTranslationsOnlyBeforeTheMainWindow) {
    QTemporaryDir folder;
    SetApplicationDirPath(CFxString(folder.path()));
    // The folder is enough, even without files: the hand-over happens once a folder is found, and
    // only the number of hand-overs is checked.
    ASSERT_TRUE(QDir().mkpath(folder.path() + QStringLiteral("/messages/french")));
    SetFxTranslatorsInstaller(&RecordTranslators);
    g_installed.clear();
    MenuFileProfile profile;
    services.profiles = &profile;

    ASSERT_TRUE(host.setLANGUAGE(7));
    EXPECT_EQ(g_installed.size(), 1u);
    EXPECT_EQ(QLocale().language(), QLocale::French);

    services.mainFrame = &frame;
    ASSERT_TRUE(host.setLANGUAGE(1));
    EXPECT_EQ(g_installed.size(), 1u);
    EXPECT_EQ(QLocale().language(), QLocale::French);
    // The profile began with "before.xml". The change made with the window present leaves the
    // locale French but empties the menu file.
    EXPECT_TRUE(profile.menuFile.isEmpty());

    // EditorReactorTest does not reset these three global settings in its TearDown, so the test
    // does it itself.
    SetFxTranslatorsInstaller(nullptr);
    SetApplicationDirPath(CFxString());
    QLocale::setDefault(QLocale::system());
}

} // namespace
