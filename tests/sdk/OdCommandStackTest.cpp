/*
 * Exercises command registration, lookup, execution and the notifications around them. Commands
 * and reactors append to one shared log, so a single comparison checks both which calls happened
 * and in what order. The fixture initializes the runtime and empties that log before each test.
 * Reactors attach either to the command stack directly or through the editor, and both routes must
 * hear the same execution events.
 */
#include "OdEdCancel.h"
#include "OdEditorImpl.h"
#include "OdRxInit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared by the commands and reactors of this file. The fixture clears it, since entries from an
// earlier test would break the exact comparisons.
std::vector<std::string> g_log;

// A command whose outcome picks how execution ends: 0 returns normally, 1 throws OdEdCancel and 2
// throws OdError. The run is logged before the throw, so even a failing command leaves its entry
// between the start and end notifications.
class TestCommand : public OdEdCommand {
public:
    TestCommand(const char* group, const char* global, const char* local, OdInt32 flags, int outcome = 0)
        : m_group(group), m_global(global), m_local(local), m_flags(flags), m_outcome(outcome) {}
    const OdString groupName() const override { return m_group; }
    const OdString globalName() const override { return m_global; }
    const OdString localName() const override { return m_local; }
    OdInt32 flags() const override { return m_flags; }
    void execute(OdEdCommandContext*) override {
        g_log.push_back("run " + m_global.toUtf8());
        if (m_outcome == 1)
            throw OdEdCancel();
        if (m_outcome == 2)
            throw OdError(eInvalidInput);
    }

private:
    OdString m_group, m_global, m_local;
    OdInt32 m_flags;
    int m_outcome;
};

OdEdCommandPtr command(const char* group, const char* global, const char* local, OdInt32 flags = 0,
                       int outcome = 0) {
    return OdRxObjectImpl<TestCommand>::createObject(group, global, local, flags, outcome);
}

// Logs stack notifications with its tag in front, so entries from several reactors can be told
// apart in the shared log. The tag must be set before the reactor is registered.
class StackReactor : public OdEdCommandStackReactor {
public:
    std::string tag;
    void commandAdded(OdEdCommand* c) override {
        g_log.push_back(tag + " added " + c->globalName().toUtf8());
    }
    void commandWillBeRemoved(OdEdCommand* c) override {
        g_log.push_back(tag + " removing " + c->globalName().toUtf8());
    }
    void commandWillStart(OdEdCommand* c, OdEdCommandContext*) override {
        g_log.push_back(tag + " start " + c->globalName().toUtf8());
    }
    void commandEnded(OdEdCommand* c, OdEdCommandContext*) override {
        g_log.push_back(tag + " ended " + c->globalName().toUtf8());
    }
    void commandCancelled(OdEdCommand* c, OdEdCommandContext*) override {
        g_log.push_back(tag + " cancelled " + c->globalName().toUtf8());
    }
    void commandFailed(OdEdCommand* c, OdEdCommandContext*) override {
        g_log.push_back(tag + " failed " + c->globalName().toUtf8());
    }
    OdEdCommandPtr unknownCommand(const OdString& name, OdEdCommandContext*) override {
        // A null result means that this reactor has no command for the name; only MAGIC gets one,
        // built on demand and not registered with the stack.
        return name == OdString("MAGIC") ? command("SUPPLIED", "_MAGIC", "MAGIC") : OdEdCommandPtr();
    }
};

// An editor reactor that is also a command-stack reactor, the way the program's reactors are.
class EditorAndStackReactor : public OdEditorReactor, public StackReactor {};

// Brackets each test with runtime start and shutdown. Tests take out their own stack-allocated
// reactors before they end, because those objects are gone by the time TearDown runs.
struct Stack : ::testing::Test {
    void SetUp() override {
        odInitialize(nullptr);
        g_log.clear();
    }
    void TearDown() override { odUninitialize(); }
};

} // namespace

TEST_F(Stack, LookupByGlobalAndLocalNameWithFlagsAndGroup) {
    OdEdCommandStack* stack = odedRegCmds();
    stack->addCommand(command("ACAD", "_LINE", "LINIE", OdEdCommand::kUsePickset));
    stack->addCommand(command("ACAD", "_ZOOM", "ZOOM", OdEdCommand::kTransparent));
    // The same global name is accepted here because the group differs; duplicates are refused only
    // within one group.
    stack->addCommand(command("USER", "_LINE", "STRICH"));

    struct Case {
        const char* name;
        int flags;
        const char* group;
        const char* expectLocal; // null: not found
    } cases[] = {
        {"_line", 0, "", "STRICH"},                             // group added last wins
        {"_LINE", 0, "ACAD", "LINIE"},                          // restricted to one group
        {"linie", 0, "", "LINIE"},                              // local names, case ignored
        {"LINIE", OdEdCommandStack::kGlobalNames, "", nullptr}, // only global names asked for
        {"_ZOOM", OdEdCommandStack::kLocalNames, "", nullptr},  // only local names asked for
        {"ZOOM", OdEdCommandStack::kLocalNames, "ACAD", "ZOOM"},
        {"_LINE", 0, "NOGROUP", nullptr},
        {"_CIRCLE", 0, "", nullptr},
    };
    // An empty group string searches across groups, and flags of 0 match global as well as local
    // names.
    for (const Case& c : cases) {
        OdEdCommandPtr found = stack->lookupCmd(OdString(c.name), c.flags, OdString(c.group));
        if (!c.expectLocal) {
            EXPECT_TRUE(found.isNull()) << c.name << " in " << c.group;
            continue;
        }
        ASSERT_FALSE(found.isNull()) << c.name << " in " << c.group;
        EXPECT_EQ(found->localName(), OdString(c.expectLocal)) << c.name;
    }
    EXPECT_EQ(stack->lookupCmd(OdString("ZOOM"))->flags() & OdEdCommand::kTransparent,
              OdEdCommand::kTransparent);
}

TEST_F(Stack, GroupsAndCommandsAreAddedAndRemovedWithNotifications) {
    OdEdCommandStack* stack = odedRegCmds();
    StackReactor r;
    r.tag = "R";
    stack->addReactor(&r);
    stack->addCommand(command("G1", "_A", "A"));
    stack->addCommand(command("G1", "_B", "B"));
    stack->addCommand(command("G2", "_C", "C"));
    // Group and global names compare without regard to case, so g1/_a collides with G1/_A although
    // the local name X is new.
    EXPECT_THROW(stack->addCommand(command("g1", "_a", "X")), OdError); // same group and global name
    EXPECT_THROW(stack->addCommand(command("", "_D", "D")), OdError);
    EXPECT_EQ(stack->groupNames(), (std::vector<OdString>{OdString("G1"), OdString("G2")}));

    // Removal hands back the command taken out; repeating it yields null instead of an error.
    EXPECT_EQ(stack->removeCmd(OdString("G1"), OdString("_A"))->globalName(), OdString("_A"));
    EXPECT_TRUE(stack->removeCmd(OdString("G1"), OdString("_A")).isNull());
    // Dropping the group also removes its remaining command _B, with a notification. The second
    // call returns false because the group no longer exists.
    EXPECT_TRUE(stack->removeGroup(OdString("g1")));
    EXPECT_FALSE(stack->removeGroup(OdString("G1")));
    EXPECT_TRUE(stack->lookupCmd(OdString("_B")).isNull());
    EXPECT_EQ(stack->groupCommands(OdString("G2")).size(), 1u);
    stack->removeReactor(&r);
    // The two refused additions leave no entry. _C has no removal entry because it was still
    // registered when the reactor left.
    EXPECT_EQ(g_log, (std::vector<std::string>{"R added _A", "R added _B", "R added _C", "R removing _A",
                                               "R removing _B"}));
}

TEST_F(Stack, ExecuteNotifiesStackAndEditorReactorsAndPassesFailuresOn) {
    OdEdCommandStack* stack = odedRegCmds();
    StackReactor direct;
    direct.tag = "S";
    stack->addReactor(&direct);
    OdStaticRxObject<EditorAndStackReactor> viaEditor;
    viaEditor.tag = "E";
    // This reactor is registered with the editor only, yet it must hear command events as well,
    // because it is also a command-stack reactor.
    odedEditor()->addReactor(&viaEditor);

    stack->executeCommand(command("G", "_OK", "OK"), nullptr);
    // The exception must reach the caller after the reactors were told, so a caller can still
    // distinguish a cancel from a failure.
    EXPECT_THROW(stack->executeCommand(command("G", "_ESC", "ESC", 0, 1), nullptr), OdEdCancel);
    EXPECT_THROW(stack->executeCommand(command("G", "_BAD", "BAD", 0, 2), nullptr), OdError);
    // Reactors on the stack hear each event before those on the editor. OdEdCancel is reported as
    // cancelled and OdError as failed, and neither is followed by an ended entry.
    EXPECT_EQ(g_log, (std::vector<std::string>{
                         "S start _OK", "E start _OK", "run _OK", "S ended _OK", "E ended _OK",
                         "S start _ESC", "E start _ESC", "run _ESC", "S cancelled _ESC", "E cancelled _ESC",
                         "S start _BAD", "E start _BAD", "run _BAD", "S failed _BAD", "E failed _BAD"}));

    EXPECT_EQ(odedFireUnknownCommand(stack, OdString("MAGIC"), nullptr)->globalName(), OdString("_MAGIC"));
    // Both registered reactors return null for OTHER, so the caller gets null too.
    EXPECT_TRUE(odedFireUnknownCommand(stack, OdString("OTHER"), nullptr).isNull());
    odedEditor()->removeReactor(&viaEditor);
    stack->removeReactor(&direct);
}
