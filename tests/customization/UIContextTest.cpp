// Running a command definition: what reaches the run-command entry for each kind of definition,
// with and without a drawing, for typed text, embedded drawings and MENUECHO.
#include "ToolbarFixture.h"

#include "CFxCommandLine.h"
#include "CFxDatabaseImpl.h"
#include "CFxExpressionParserData.h"
#include "CFxOleServer.h"
#include "CFxUIContextImpl.h"
#include "CFxUIItemDefinitionImpl.h"

#include <gtest/gtest.h>

namespace {

// One embedded drawing, backed by a file whose path holds a blank.
class FakeOleServer : public CFxOleServer {
public:
    // FindObject is const but returns a non-const pointer, hence the cast there.
    struct Object : CFxOleServedObject {
        CFxString GetFileName() const override { return CFxString("/tmp/embedded drawing.dwg"); }
    } object;
    bool HasObjects() const override { return embedded != nullptr; }
    CFxOleServedObject* FindObject(OdDbDatabase* database) const override {
        // The null check is needed because embedded is null when nothing is embedded; without it a
        // null database would match.
        return database && database == embedded ? const_cast<Object*>(&object) : nullptr;
    }
    OdDbDatabase* embedded = nullptr;
};

// One call of the runner, copied by value so that it outlives the definition. The single quiet
// flag stands for two options that the runner expects to be equal.
struct Recorded {
    std::string macro;
    bool hasDocument;
    bool ignoreMacroSymbols;
    bool quiet;
    bool ignoreWhiteSpace;
};

class UIContextTest : public ToolbarTest {
protected:
    void SetUp() override {
        ToolbarTest::SetUp();
        // The runner stands in for running the command, so the tests see the macro and its options
        // and no command is carried out. It captures this, so TearDown must take it out again
        // before the fixture goes.
        CFxUIContextImpl::SetCommandRunner([this](bool ignoreMacroSymbols, CFxDocument* document,
                                                  const CFxExpressionParserData& options,
                                                  const CFxString& macro) {
            const bool system = options.Get(CFxExpressionParserData::kSuppressSystemOutput);
            EXPECT_EQ(system, options.Get(CFxExpressionParserData::kSuppressCommandOutput));
            runs.push_back({macro.toUtf8(), document != nullptr, ignoreMacroSymbols, system,
                            options.Get(CFxExpressionParserData::kIgnoreWhiteSpace)});
        });
        CFxUIContextImpl::SetOleServerSource([this] { return &server; });
    }
    // Both hooks are removed first because they refer to the fixture. The databases are released
    // last, since the documents were given only plain pointers to them.
    void TearDown() override {
        CFxUIContextImpl::SetCommandRunner(nullptr);
        CFxUIContextImpl::SetOleServerSource(nullptr);
        ToolbarTest::TearDown();
        drawings.clear();
    }
    // Executes a definition made by the manager, as a menu entry would.
    void Execute(const char* id, const char* command, bool obsolete = false) {
        // The definition lives only for this call, and the drawing is not passed: the context has
        // to find the active one itself.
        std::unique_ptr<CFxUIItemDefinition> definition(ui.CreateItemDefinition(CFxString(id), nullptr));
        definition->SetCommand(CFxString(command));
        definition->SetObsolete(obsolete);
        definition->GetContext()->Execute(definition.get());
    }
    // An open drawing with its database; never saved unless said.
    CFxDatabaseImpl* OpenDrawingWithDatabase(bool saved) {
        OpenDrawing();
        drawings.push_back(NewDrawing());
        CFxDatabaseImpl* database = drawings.back().get();
        // A drawing counts as never saved while its file is marked new, hence the negation.
        database->GetFileData()->SetNewFile(!saved);
        services.documents.active->AttachDatabase(database);
        return database;
    }

    FakeOleServer server;
    std::vector<Recorded> runs;
    std::vector<CFxDatabaseImplPtr> drawings;
};

// Reduces the runs to their texts in order, so that one comparison covers both what ran and what
// was dropped.
std::vector<std::string> Macros(const std::vector<Recorded>& runs) {
    std::vector<std::string> macros;
    for (const Recorded& run : runs)
        macros.push_back(run.macro);
    return macros;
}

TEST_F(UIContextTest, WithoutADrawingOnlyTheStartupIdsRun) {
    // Each id is also used as the command text, so the recorded macro tells which id ran. Of the
    // twelve, ID_LINE, ID_SAVE and ID_ENTER are dropped for want of a drawing.
    const char* ids[] = {"ID_OPEN",  "ID_NEW",  "ID_RNEW",      "ID_RECOVER", "ID_HELP", "ID_TOOLBAR",
                         "ID_ABOUT", "ID_QUIT", "ID_REPORTBUG", "ID_LINE",    "ID_SAVE", "ID_ENTER"};
    for (const char* id : ids)
        Execute(id, id);
    EXPECT_EQ(Macros(runs), (std::vector<std::string>{"ID_OPEN", "ID_NEW", "ID_RNEW", "ID_RECOVER", "ID_HELP",
                                                      "ID_TOOLBAR", "ID_ABOUT", "ID_QUIT", "ID_REPORTBUG"}));
    for (const Recorded& run : runs) {
        EXPECT_FALSE(run.hasDocument);
        EXPECT_FALSE(run.ignoreMacroSymbols);
    }
}

TEST_F(UIContextTest, ADefinitionRunsOnTheActiveDrawingAsAMenuMacroUnlessObsolete) {
    // ID_QUIT would run without a drawing, so only the obsolete flag can stop it here.
    Execute("ID_QUIT", "_QUIT", true);
    OpenDrawingWithDatabase(true);
    Execute("ID_LINE", "^C^C_LINE", true);
    // The trailing blanks are cut off while the leading ^C^C stays. This is the only one of the
    // three calls that runs.
    Execute("ID_LINE", "^C^C_LINE   ");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].macro, "^C^C_LINE");
    EXPECT_TRUE(runs[0].hasDocument);
    EXPECT_FALSE(runs[0].ignoreMacroSymbols);
    EXPECT_FALSE(runs[0].quiet);
    EXPECT_FALSE(runs[0].ignoreWhiteSpace);
}

TEST_F(UIContextTest, EnterTakesTheTypedTextAlong) {
    OpenDrawingWithDatabase(true);
    CFxCommandLine line;
    line.setText(QStringLiteral("LINE"));
    // The typed "LINE" is put before the macro ";" and gives "LINE;". The pointer refers to a
    // local object and is reset before the second call, which then passes on ";" alone.
    services.commandLine = &line;
    Execute("ID_ENTER", ";");
    services.commandLine = nullptr;
    Execute("ID_ENTER", ";");
    EXPECT_EQ(Macros(runs), (std::vector<std::string>{"LINE;", ";"}));
}

// An embedded drawing is saved to the file its container gave, with blanks kept in the path.
TEST_F(UIContextTest, SavingAnEmbeddedDrawingNamesItsBackingFile) {
    struct Case {
        const char* name;
        const char* id;
        bool embedded;
        bool saved;
        const char* macro;
    };
    // The path is added in two cases, both with an embedded drawing: ID_SAVE while it was never
    // saved, and ID_SAVEAS even if it was. The macro text is the same throughout, so the
    // difference comes from the id and the drawing's state.
    const Case cases[] = {
        {"save, never saved, embedded", "ID_SAVE", true, false, "_QSAVE\n/tmp/embedded drawing.dwg\n"},
        {"save, saved before", "ID_SAVE", true, true, "_QSAVE"},
        {"save, not embedded", "ID_SAVE", false, false, "_QSAVE"},
        {"save as, saved before", "ID_SAVEAS", true, true, "_QSAVE\n/tmp/embedded drawing.dwg\n"},
        {"other id", "ID_LINE", true, false, "_QSAVE"},
    };
    for (const Case& c : cases) {
        runs.clear();
        CFxDatabaseImpl* database = OpenDrawingWithDatabase(c.saved);
        // Each round opens a new drawing, so the server must be pointed at the database of that
        // round or at none.
        server.embedded = c.embedded ? database : nullptr;
        Execute(c.id, "_QSAVE");
        ASSERT_EQ(runs.size(), 1u) << c.name;
        EXPECT_EQ(runs[0].macro, c.macro) << c.name;
        // The option accompanies the added path, which holds a blank, and is off for the plain
        // macro.
        EXPECT_EQ(runs[0].ignoreWhiteSpace, std::string(c.macro) != "_QSAVE") << c.name;
    }
}

// A drawing whose document has no database yet is saved as an ordinary one.
TEST_F(UIContextTest, SaveWithoutADatabaseRunsTheMacro) {
    OpenDrawing();
    Execute("ID_SAVE", "_QSAVE");
    Execute("ID_SAVEAS", "_SAVEAS");
    EXPECT_EQ(Macros(runs), (std::vector<std::string>{"_QSAVE", "_SAVEAS"}));
}

TEST_F(UIContextTest, MenuEchoBitTwoSilencesTheMacro) {
    OpenDrawingWithDatabase(true);
    // Only the bit with value 2 counts: it is set in 2 and 3, but not in 0, 1 or 4. Testing for
    // "not zero" or "at least 2" would fail on 1 or 4.
    for (short echo : {0, 1, 2, 3, 4}) {
        hostServices.setMENUECHO(echo);
        Execute("ID_LINE", "_LINE");
    }
    hostServices.setMENUECHO(0);
    ASSERT_EQ(runs.size(), 5u);
    const bool quiet[] = {false, false, true, true, false};
    for (std::size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(runs[i].quiet, quiet[i]) << "MENUECHO " << i;
}

} // namespace
