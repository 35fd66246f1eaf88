/*
 * Checks what a document reports about its running commands, and how the drawing attached to it
 * shows the same state. Static commands that do nothing supply the group, name and flags. Tokens
 * naming them are pushed on the document, whose queries answer from that stack, with the last
 * token as the current one. The tests that read drawing variables first install the program's
 * database environment and attach a drawing, so that the variables can reach the document.
 */
#include "DocumentFixture.h"

#include "CFxCommand.h"
#include "CFxDocumentDatabaseEnvironment.h"

namespace {
// The reference counting does nothing because the objects below are static and must not be deleted
// by a smart pointer. The unnamed namespace keeps this class apart from the TestCommand in
// CommandParserFixture.h.
class TestCommand : public OdEdCommand {
public:
    TestCommand(const char* group, const char* name, OdInt32 flags = 0)
        : m_group(group), m_name(name), m_flags(flags) {}
    void addRef() override {}
    void release() override {}
    const OdString groupName() const override { return m_group; }
    const OdString globalName() const override { return m_name; }
    OdInt32 flags() const override { return m_flags; }
    void execute(OdEdCommandContext*) override {}

private:
    OdString m_group;
    OdString m_name;
    OdInt32 m_flags;
};

TestCommand g_line("FX_BUILTIN", "LINE");
TestCommand g_zoom("FX_BUILTIN", "ZOOM", OdEdCommand::kTransparent);
// Differs from the others by its group, which keeps it from counting as an active command.
TestCommand g_lispDefined("FX_LISP_0", "MYCMD");
} // namespace

TEST_F(DocumentTest, NewCommandContextIsIdle) {
    CFxCommandContextImpl* c = NewDocument();
    EXPECT_TRUE(c->IsIdle());
    EXPECT_EQ(c->GetCommandCount(), 0u);
    EXPECT_TRUE(c->GetCurrentCommandName().isEmpty());
    EXPECT_EQ(c->GetCurrentCommandToken(), nullptr);
    EXPECT_EQ(c->GetCommandToken(0), nullptr);
    EXPECT_EQ(c->GetCommandState(), 0);
    EXPECT_EQ(c->GetCommandGroup().compare(CFxCommand::GetBuiltInGroupName()), 0);
    // Popping an empty stack is allowed and changes nothing.
    c->PopCommandToken();
    EXPECT_TRUE(c->IsIdle());
}

TEST_F(DocumentTest, CommandContextAnswersFromItsTokenStack) {
    struct Case {
        const char* name;
        std::vector<CFxCommandToken> stack;
        bool command, transparent, lisp, setVar;
    };
    // A transparent command counts as such only above another token: ZOOM over LINE does, ZOOM
    // alone is an ordinary command despite its flag and quote.
    const std::vector<Case> cases = {
        {"one command", {CFxCommandToken("_LINE", &g_line)}, true, false, false, false},
        {"transparent inside",
         {CFxCommandToken("LINE", &g_line), CFxCommandToken("'ZOOM", &g_zoom)},
         true,
         true,
         false,
         false},
        {"single quoted token", {CFxCommandToken("'ZOOM", &g_zoom)}, true, false, false, false},
        {"LISP-registered only", {CFxCommandToken("MYCMD", &g_lispDefined)}, false, false, false, false},
        {"LISP expression",
         {CFxCommandToken("(+ 1 2)", nullptr, CFxCommandToken::kLISP)},
         false,
         false,
         true,
         false},
        {"set variable",
         {CFxCommandToken("CIRCLERAD", &g_line, CFxCommandToken::kSetVar)},
         true,
         false,
         false,
         true},
    };
    for (const Case& c : cases) {
        // A new document for each case, so that no tokens carry over.
        CFxDocumentImpl* d = NewDocument();
        for (const CFxCommandToken& t : c.stack)
            d->PushCommandToken(t);
        // The qualified name calls the command context's own version, whatever the document class
        // declares under that name.
        EXPECT_EQ(d->CFxCommandContextImpl::IsCommandActive(), c.command) << c.name;
        EXPECT_EQ(d->IsTransparentCommandActive(), c.transparent) << c.name;
        EXPECT_EQ(d->IsLISPActive(), c.lisp) << c.name;
        EXPECT_EQ(d->IsSetVarActive(), c.setVar) << c.name;
        // The index runs from the bottom of the stack: the count itself is one too far, and count
        // - 1 is the current token.
        EXPECT_EQ(d->GetCommandToken(d->GetCommandCount()), nullptr) << c.name;
        EXPECT_EQ(d->GetCurrentCommandToken(), d->GetCommandToken(d->GetCommandCount() - 1)) << c.name;
    }
}

TEST_F(DocumentTest, CmdnamesJoinsRunningCommandsThroughTheDrawing) {
    CFxDatabaseEnvironment::Install(CFxDocumentDatabaseEnvironment::Program());
    CFxDocumentImpl* d = NewDocument();
    CFxDatabaseImplPtr db = NewDrawing();
    d->AttachDatabase(db.get());
    d->PushCommandToken(CFxCommandToken("_LINE", &g_line));
    d->PushCommandToken(CFxCommandToken("'_ZOOM", &g_zoom));
    // The underscores are dropped and the quote of the transparent command is kept, which
    // separates the two names.
    EXPECT_EQ(db->getCMDNAMES(), OdString("LINE'ZOOM"));
    // 1 for the ordinary command plus 2 for the transparent one.
    EXPECT_EQ(db->getCMDACTIVE(), 3);
    EXPECT_EQ(d->GetCurrentCommandName().toQString(), QString("ZOOM"));

    // Adds no running command: two pops answer the two pushes and bring CMDACTIVE to 0.
    d->AddCommandLine(CFxCommandToken("_LINE", &g_line));
    d->PopCommandToken();
    d->PopCommandToken();
    EXPECT_EQ(db->getCMDACTIVE(), 0);
}

TEST_F(DocumentTest, PrevcmdIsTheLastIdleCommand) {
    CFxDatabaseEnvironment::Install(CFxDocumentDatabaseEnvironment::Program());
    CFxDocumentImpl* d = NewDocument();
    CFxDatabaseImplPtr db = NewDrawing();
    d->AttachDatabase(db.get());
    // No token is pushed, so the context is idle. The underscore and the trailing blank are both
    // removed from the name.
    d->AddCommandLine(CFxCommandToken("_LINE ", &g_line));
    EXPECT_EQ(db->getPREVCMD(), OdString("LINE"));
}
