#include "CommandParserFixture.h"
#include "FakeSystemServices.h"

#include "CFxHostAppServicesImpl.h"
#include "CFxMacroParser.h"
#include "CFxUI.h"
#include "OdDbSymbolTable.h"
#include "OdDbViewportTableRecord.h"

#include "CFxMainFrame.h"
#include "CFxStatusBar.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>

#include <map>

namespace {

class MacroParserTest : public CommandParserTest {
protected:
    void SetUp() override {
        CommandParserTest::SetUp();
        AddCommand("PLAIN");
        AddCommand("ECHOCHECK", 0, [this](OdEdCommandContext*) { echoDuring.push_back(host.getMENUECHO()); });
        AddCommand("ASKER", 0, [this](OdEdCommandContext* c) {
            try {
                c->userIO()->getString(OdString("Value: "));
            } catch (const OdEdCancel&) {
                ran.push_back("ASKER cancelled");
                throw;
            }
        });
    }
    OdResBufPtr Macro(CFxDocument* d, const char* text) {
        return RunCommandChain(false, d, nullptr, OdResBuf::newRb(1000, text));
    }

    OdStaticRxObject<CFxHostAppServicesImpl> host;
    std::vector<short> echoDuring;
};

struct EchoCase {
    const char* name;
    short before;
    const char* macro;
    short during;
    bool namesEchoed;
};

// "^P" switches the command-name echo for the rest of its macro only; bit 4 locks it.
TEST_F(MacroParserTest, MenuEchoBitLastsForTheMacro) {
    const EchoCase cases[] = {
        {"no ^P", 0, "ECHOCHECK", 0, true},
        {"^P hides the names", 0, "^P ECHOCHECK", 1, false},
        {"^P shows them again", 1, "^PECHOCHECK", 0, true},
        {"bit 4 locks the echo", 4, "^P ECHOCHECK", 4, true},
        {"other bits are kept", 8 | 2, "^P ECHOCHECK", 8 | 2 | 1, false},
    };
    for (const EchoCase& c : cases) {
        CFxDocumentImpl* d = ReadyDocument();
        host.setMENUECHO(c.before);
        echoDuring.clear();
        out.window.echo.clear();
        Macro(d, c.macro);
        EXPECT_EQ(echoDuring, std::vector<short>{c.during}) << c.name;
        EXPECT_EQ(host.getMENUECHO(), c.before) << c.name;
        EXPECT_EQ(out.window.echo.find("ECHOCHECK") != std::string::npos, c.namesEchoed) << c.name;
    }
    host.setMENUECHO(0);
}

TEST_F(MacroParserTest, ControlPairsToggleTheirVariables) {
    CFxDocumentImpl* d = ReadyDocument();
    CFxDatabaseImpl* db = drawings.back().get();
    const bool snap = db->getSNAPMODE();
    const bool grid = db->getGRIDMODE();
    const short ucsDetect = host.getUCSDETECT();
    const short tabMode = host.getTABMODE();
    Macro(d, "^B^G^D^T");
    EXPECT_EQ(db->getSNAPMODE(), !snap);
    EXPECT_EQ(db->getGRIDMODE(), !grid);
    EXPECT_EQ(host.getUCSDETECT(), ucsDetect ? 0 : 1);
    EXPECT_EQ(host.getTABMODE(), tabMode ? 0 : 1);

    // "^E": 2 and 1 give 0, 0 gives 1.
    for (const auto& [before, after] : std::vector<std::pair<short, short>>{{2, 0}, {0, 1}, {1, 0}}) {
        ASSERT_TRUE(db->setSNAPISOPAIR(before));
        Macro(d, "^E");
        EXPECT_EQ(db->getSNAPISOPAIR(), after) << before;
    }

    // Without a drawing, or without a document, the toggles do nothing.
    CFxDocumentImpl* empty = NewDocument();
    EXPECT_EQ(Macro(empty, "^B^G^E^V^O")->restype(), OdResBuf::kRtNone);
    EXPECT_EQ(Macro(nullptr, "^B^G^E^V^O")->restype(), OdResBuf::kRtNone);
}

TEST_F(MacroParserTest, CtrlVCyclesTheViewports) {
    CFxDocumentImpl* d = ReadyDocument();
    CFxDatabaseImpl* db = drawings.back().get();
    for (int i = 0; i < 2; ++i) {
        OdDbViewportTableRecordPtr tile = OdDbViewportTableRecord::createObject();
        tile->setName(OdString("*Active"));
        OdDbSymbolTable::cast(db->getViewportTableId().safeOpenObject(OdDb::kForWrite))->add(tile);
    }
    ASSERT_TRUE(db->IsModelLayoutActive());
    db->setCVPORT(2);
    ASSERT_EQ(db->getCVPORT(), 2);
    std::vector<short> seen;
    for (int i = 0; i < 3; ++i) {
        Macro(d, "^V");
        seen.push_back(db->getCVPORT());
    }
    EXPECT_EQ(seen, (std::vector<short>{3, 4, 2}));

    // A sheet with only its own viewport has nothing to cycle.
    db->setTILEMODE(false);
    const short sheet = db->getCVPORT();
    Macro(d, "^V");
    EXPECT_EQ(db->getCVPORT(), sheet);
}

TEST_F(MacroParserTest, CancelGoesOnButALowerCaseCancelEndsTheMacro) {
    CFxDocumentImpl* d = ReadyDocument();
    Macro(d, "^C^C PLAIN");
    EXPECT_EQ(ran, std::vector<std::string>{"PLAIN"});
    ran.clear();
    EXPECT_EQ(Macro(d, "^c PLAIN")->restype(), OdResBuf::kRtCancel);
    EXPECT_TRUE(ran.empty());
    // A command of the macro that the macro cancels ends the macro too.
    Macro(d, "ASKER ^C PLAIN");
    EXPECT_EQ(ran, (std::vector<std::string>{"ASKER", "ASKER cancelled"}));
}

// An empty macro is an Enter, which repeats the last command; it never runs a stale token again
// or fails for want of one.
TEST_F(MacroParserTest, EmptyMacroIsAnEnter) {
    CFxDocumentImpl* d = ReadyDocument();
    Macro(d, "PLAIN");
    ran.clear();
    EXPECT_EQ(Macro(d, "")->restype(), OdResBuf::kRtNone);
    EXPECT_EQ(ran, std::vector<std::string>{"PLAIN"});
}

TEST_F(MacroParserTest, DieselPrepassAndRepeatFlag) {
    CFxDocumentImpl* d = ReadyDocument();
    Macro(d, "$M=$(if,$(=,1,1),PLAIN,ECHOCHECK)");
    EXPECT_EQ(ran, std::vector<std::string>{"PLAIN"});
    // Without a second "$" the macro is refused as a whole: nothing after it runs, and nothing
    // of it is left to answer what comes later.
    ran.clear();
    EXPECT_EQ(Macro(d, "$MPLAIN")->restype(), OdResBuf::kRtCancel);
    EXPECT_EQ(Macro(d, "PLAIN $M= PLAIN")->restype(), OdResBuf::kRtCancel);
    EXPECT_EQ(ran, std::vector<std::string>{"PLAIN"});
    // Later in the macro, the expression is evaluated where it stands.
    ran.clear();
    Macro(d, "PLAIN $M=$(if,$(=,1,1),PLAIN,ECHOCHECK)");
    EXPECT_EQ(ran, (std::vector<std::string>{"PLAIN", "PLAIN"}));

    CFxString text("$M=$(upper,plain)");
    EXPECT_TRUE(CFxMacroParser::PrepareMacroText(d, text));
    EXPECT_EQ(text.toUtf8(), "PLAIN");
    text = CFxString("PLAIN $M=");
    EXPECT_FALSE(CFxMacroParser::PrepareMacroText(d, text));
    text = CFxString("PLAIN $M=$(upper,plain) ");
    EXPECT_TRUE(CFxMacroParser::PrepareMacroText(d, text));
    EXPECT_EQ(text.toUtf8(), "PLAIN PLAIN ");

    // "*" repeats the command of the macro until the nesting limit.
    ran.clear();
    Macro(d, "*^C^CPLAIN");
    EXPECT_TRUE(d->GetRepeatFlag());
    EXPECT_EQ(ran.size(), 11u);
    Type(d, "NOSUCHCOMMAND");
}

class FakeStatusBar : public CFxStatusBar {
public:
    void StartProgress(const CFxString&) override {}
    void StopProgress() override {}
    void SetProgress(double) override {}
    CFxString GetText(bool) override { return CFxString(); }
    void SetText(const CFxString&, bool) override {}
    bool OnORTHOButton(bool on) override {
        pressed.push_back(on);
        return true;
    }
    std::vector<bool> pressed;
};

class FakeMainFrame : public CFxMainFrame {
public:
    CFxStatusBar* GetFxStatusBar() override { return bar; }
    QMainWindow* GetMainWindow() override { return &window; }
    CFxStatusBar* bar = nullptr;
    QMainWindow window;
};

// "^O" goes to the status bar's ORTHO handler, which sets the variable; a status bar without one
// leaves it to the macro. Without a main window nothing happens.
TEST_F(MacroParserTest, CtrlOGoesThroughTheStatusBar) {
    CFxDocumentImpl* d = ReadyDocument();
    CFxDatabaseImpl* db = drawings.back().get();
    db->setORTHOMODE(false);
    Macro(d, "^O");
    EXPECT_FALSE(db->getORTHOMODE());

    FakeSystemServices services;
    FakeMainFrame frame;
    FakeStatusBar bar;
    services.frame = &frame;
    SetFxSystemServices(&services);
    Macro(d, "^O");
    EXPECT_TRUE(db->getORTHOMODE());
    frame.bar = &bar;
    Macro(d, "^O");
    EXPECT_EQ(bar.pressed, std::vector<bool>{false});
    SetFxSystemServices(nullptr);
}

// A model of one cursor menu, named by an alias of the second group.
class FakeMenu : public CFxUIMenuItem {
public:
    explicit FakeMenu(const char* caption) : m_caption(caption) {}
    CFxString GetName() const override { return CFxString(m_caption); }

private:
    const char* m_caption;
};

class FakeGroup : public CFxUIGroup {
public:
    CFxUIMenuItem* FindAliasValue(const CFxString& name) override {
        asked.push_back(name.toUtf8());
        const auto found = aliases.find(name.toUtf8());
        return found == aliases.end() ? nullptr : found->second;
    }
    std::map<std::string, CFxUIMenuItem*> aliases;
    std::vector<std::string> asked;
};

class FakeUI : public CFxUI {
public:
    class Iterator : public CFxUIGroupIterator {
    public:
        explicit Iterator(std::vector<FakeGroup*> groups) : m_groups(std::move(groups)) {}
        bool IsDone() const override { return m_index >= m_groups.size(); }
        CFxUIGroup* GetCurrent() override { return m_groups[m_index]; }
        void Next() override { ++m_index; }
        void Start() override { m_index = 0; }

    private:
        std::vector<FakeGroup*> m_groups;
        std::size_t m_index = 0;
    };
    CFxUIMenuItem* GetPopMenu(int number) override { return number == 0 ? cursor : nullptr; }
    void SetPopMenu(int number, CFxUIMenuItem* item) override {
        set.push_back(number);
        if (number == 0)
            cursor = item;
    }
    CFxUIGroupIterator* GetGroups() override { return new Iterator({&first, &second}); }

    CFxUIMenuItem* cursor = nullptr;
    std::vector<int> set;
    FakeGroup first;
    FakeGroup second;
};

QMenu* VisibleMenu(const QString& title) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(widget);
        if (menu && menu->isVisible() && menu->title() == title)
            return menu;
    }
    return nullptr;
}

TEST_F(MacroParserTest, MenuSwapRegistersAndPopsUpTheCursorMenu) {
    FakeSystemServices services;
    FakeUI ui;
    FakeMenu cursor("Cursor menu");
    ui.second.aliases["POP0"] = &cursor;
    CFxDocumentImpl* d = ReadyDocument();

    // Without a UI model nothing happens.
    EXPECT_EQ(Macro(d, "$P0=POP0")->restype(), OdResBuf::kRtNone);
    SetFxSystemServices(&services);
    services.ui = &ui;

    // The first group that knows the alias gives the menu; one that none knows registers null.
    Macro(d, "$P0=POP0");
    EXPECT_EQ(ui.cursor, &cursor);
    EXPECT_EQ(ui.first.asked, std::vector<std::string>{"POP0"});
    Macro(d, "$P0=NOSUCH $P0=POP0");
    EXPECT_EQ(ui.set, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(ui.cursor, &cursor);
    Macro(d, "$P0=NOSUCH");
    EXPECT_EQ(ui.cursor, nullptr);

    // "*" shows the registered menu at the cursor.
    ui.cursor = &cursor;
    Macro(d, "$p0=*");
    QMenu* menu = VisibleMenu(QStringLiteral("Cursor menu"));
    ASSERT_NE(menu, nullptr);
    menu->close();
    QApplication::processEvents();
    SetFxSystemServices(nullptr);
}

} // namespace
