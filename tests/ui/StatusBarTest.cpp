/*
 * These tests drive a real status bar inside a Qt main window and check what it shows, what it
 * prints, which drawing and host variables it writes and which commands it sends. The fixture
 * installs fake system services and a recording command runner, then opens one active document
 * with a drawing. A test toggles a button, picks a menu entry or calls an update method, and reads
 * the outcome back from the services, the recorded commands, the drawing or the host. Commands are
 * recorded and not run, so a test that needs a command's effect makes that change itself.
 */
#include "CFxStatusBarImpl.h"
#include "FxShellCommand.h"

#include "CFxDatabaseHistory.h"
#include "CFxDocumentDatabaseEnvironment.h"
#include "FxHostVariableAccessors.h"
#include "CFxHistoryStack.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxMainFrame.h"
#include "CFxMenu.h"
#include "CFxPreferencesImpl.h"
#include "CFxProfileManager.h"
#include "CFxRefEditSettings.h"
#include "CFxUnitsFormatter.h"
#include "CFxView.h"
#include "DocumentFixture.h"
#include "FakeSystemServices.h"
#include "FxFakeDocumentManager.h"
#include "FxUIParts.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDictionary.h"
#include "OdDbLayout.h"
#include "OdDbSymbolTable.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QToolButton>

namespace {

// One object is both the profile and its manager, so the current profile is the object itself. The
// preferences are real ones: a test that changes the tabs setting here reaches the bar through
// them. System files and settings are null, so the paths tested must do without them.
class FakeProfile : public CFxProfile, public CFxProfileManager {
public:
    CFxString GetName() const override { return CFxString("test"); }
    CFxSystemFiles* GetSystemFiles() override { return nullptr; }
    CFxPreferences* GetPreferences() override { return &preferences; }
    CFxSettings* GetSettings() override { return nullptr; }
    CFxProfile* GetCurrentProfile() override { return this; }
    CFxPreferencesImpl preferences;
};

// Stands in for the system services and the main frame at once. The host, bar and window pointers
// are borrowed from the fixture, which fills them in SetUp; the document manager and the profile
// are owned here.
class BarServices : public FakeSystemServices, public CFxMainFrame {
public:
    void PrintWithPrompt(const CFxString& text, CFxDocument* d) override {
        // Both lists grow together, so printed[i] and printedFor[i] describe the same call. A null
        // document is recorded as null, which the grid warning test relies on.
        printed.push_back(text.toUtf8());
        printedFor.push_back(d);
    }
    CFxDocumentManager* GetDocumentManager() override { return &documents; }
    CFxHostAppServicesImpl* GetHostAppServices() override { return host; }
    CFxProfileManager* GetProfileManager() override { return &profile; }
    CFxMainFrame* GetMainFrame() override { return this; }
    CFxStatusBar* GetFxStatusBar() override { return bar; }
    QMainWindow* GetMainWindow() override { return window; }

    FxFakeDocumentManager documents;
    FakeProfile profile;
    CFxHostAppServicesImpl* host = nullptr;
    CFxStatusBar* bar = nullptr;
    QMainWindow* window = nullptr;
    std::vector<std::string> printed;
    std::vector<CFxDocument*> printedFor;
};

// A document window whose active view shows the document's drawing.
class ViewFrame : public FakeFrame {
public:
    // The view is a member of the frame, so the pointer is good for as long as the document's
    // window lives. It has no drawing until SetContent is called on it.
    CFxView* GetActiveView() override { return &view; }
    CFxView view;
};

// A command chain as "item|item|...": texts as they are, integers in decimal, a cancel as CAN; a
// closing RTNONE ends it.
std::string Describe(OdResBufPtr chain) {
    // A cancel, the text "A" and a 5010 item holding 7 come out as "CAN|A|7". A null chain gives
    // an empty string.
    std::string text;
    for (OdResBufPtr rb = chain; !rb.isNull() && rb->restype() != OdResBuf::kRtNone; rb = rb->next()) {
        // The separator goes in front of an item once there is text before it, so the result
        // neither starts nor ends with a bar.
        if (!text.empty())
            text += "|";
        // The item's type decides which getter is used: integers of type 5010 are read with
        // getInt32, and whatever is neither that nor a cancel is read as a string.
        if (rb->restype() == OdResBuf::kRtCancel)
            text += "CAN";
        else if (rb->restype() == 5010)
            text += std::to_string(rb->getInt32());
        else
            text += CFxString(rb->getString()).toUtf8();
    }
    return text;
}

// Holds one document, its drawing and the bar under test, wired together through the program-wide
// services. Tests change services.documents.active to play "no document" or "another document"
// while the fixture's drawing stays readable.
class StatusBarTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // The factory has to be replaced before NewDocument runs, because the document's window
        // comes from it. The static_cast to ViewFrame further down is valid only for windows made
        // here.
        GetFxDocumentPartFactories().window = [](CFxDocument*) { return std::make_unique<ViewFrame>(); };
        // The services get plain pointers to fixture members, so the fixture must outlive their
        // use; TearDown takes the services out again before the members go.
        services.host = &host;
        services.window = &window;
        SetFxSystemServices(&services);
        bar = new CFxStatusBarImpl(&window);
        // QMainWindow takes ownership of its status bar, so the bar is destroyed with the window
        // and TearDown does not delete it.
        window.setStatusBar(bar);
        services.bar = bar;
        // Stands in for running a command: it notes the chain and then calls duringCommand, if
        // set. The bar is still inside its own handler at that moment, so a test can imitate what
        // a command does before it returns.
        const auto record = [this](bool, CFxDocument*, OdResBufPtr chain) {
            commands.push_back(Describe(chain));
            if (duringCommand)
                duringCommand();
        };
        bar->SetCommandRunner(record);
        // The sheet menu goes through the sheet tabs' own command path.
        FxSetShellCommandRunner(record);
        document = NewDocument();
        drawing = NewDrawing();
        document->AttachDatabase(drawing.get());
        // The view shows the model space of the same drawing the document holds. The grid test
        // later gives the view a different drawing.
        static_cast<ViewFrame&>(Frame(document)).view.SetContent(drawing.get(), drawing->getModelSpaceId());
        services.documents.documents.push_back(document);
        services.documents.active = document;
        // Qt reports a child of a hidden window as not visible, so without this every isVisible
        // check that expects true would fail.
        window.show();
    }
    // Both globals refer to this fixture, the runner through its captured pointer and the services
    // by address, so they are reset before the members are destroyed. The base class cleans up
    // last, mirroring SetUp.
    void TearDown() override {
        FxSetShellCommandRunner(nullptr);
        SetFxSystemServices(nullptr);
        DocumentTest::TearDown();
    }

    // Object names are case-sensitive and two pairs are easy to mix up: "MODEL" is the space
    // switch, while "Model" is the layout button beside "Sheet". An unknown name gives null.
    QToolButton* Button(const char* name) { return bar->findChild<QToolButton*>(name); }
    QLabel* Label(const char* name) { return bar->findChild<QLabel*>(name); }
    // The context menu's entries as "text" or "text (off)" for disabled ones.
    std::vector<std::string> Entries(QObject* source) {
        // The caller owns the menu that BuildContextMenu returns, hence the unique_ptr. The source
        // must be a part that has a menu; for the MODEL button the result is null and could not be
        // walked here.
        std::unique_ptr<CFxMenu> menu(bar->BuildContextMenu(source));
        std::vector<std::string> entries;
        for (QAction* a : menu->actions()) {
            if (!a->isSeparator())
                entries.push_back(a->text().toStdString() + (a->isEnabled() ? "" : " (off)"));
        }
        return entries;
    }
    // Triggers the entry whose text matches exactly, while the menu is still alive. A text that
    // matches nothing passes silently, so the test has to check the effect.
    void Choose(QObject* source, const char* entry) {
        std::unique_ptr<CFxMenu> menu(bar->BuildContextMenu(source));
        for (QAction* a : menu->actions()) {
            if (a->text() == entry)
                a->trigger();
        }
    }
    // A sheet is two objects that point at each other: a paper space block and a layout in the
    // layout dictionary. "Zeta" gets the block "*Paper_Space_Zeta".
    OdDbObjectId AddSheet(const char* name) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(OdString((std::string("*Paper_Space_") + name).c_str()));
        OdDbSymbolTablePtr blocks =
            OdDbSymbolTable::cast(drawing->getBlockTableId().safeOpenObject(OdDb::kForWrite));
        // The block must be in the table first, since its id is what the layout refers to. The
        // layout's own id exists only after setAt, so the link back from the block is made last.
        const OdDbObjectId blockId = blocks->add(block);
        OdDbLayoutPtr layout = OdDbLayout::createObject();
        layout->setLayoutName(OdString(name));
        layout->setBlockTableRecordId(blockId);
        OdDbDictionaryPtr layouts =
            OdDbDictionary::cast(drawing->getLayoutDictionaryId(true).safeOpenObject(OdDb::kForWrite));
        const OdDbObjectId id = layouts->setAt(OdString(name), layout);
        block->setLayoutId(id);
        return id;
    }

    // A reference-counted host object held as a plain member: dropping references to it does not
    // delete it, and it lives as long as the fixture.
    OdStaticRxObject<CFxHostAppServicesImpl> host;
    BarServices services;
    QMainWindow window;
    CFxStatusBarImpl* bar = nullptr;
    CFxDocumentImpl* document = nullptr;
    CFxDatabaseImplPtr drawing;
    std::vector<std::string> commands;
    // Empty by default, which the recorder takes as nothing more to do. The sheet menu test sets
    // it to act inside a command.
    std::function<void()> duringCommand;
};

// Pins the object names, because the other tests and the lookups find the parts by them, along
// with the order of the buttons within each group.
TEST_F(StatusBarTest, BuildsItsPartsUnderTheirNames) {
    EXPECT_EQ(bar->objectName(), "statusBar");
    EXPECT_EQ(window.statusBar(), bar);
    EXPECT_EQ(services.GetFxStatusBar(), bar);
    const std::pair<const char*, const char*> groups[] = {
        {"hbox_1", "SNAP GRID ORTHO"}, {"hbox_2", "POLAR ESNAP ETRACK LWT MODEL"}, {"hbox_3", "Model Sheet"}};
    for (const auto& group : groups) {
        auto* layout = bar->findChild<QHBoxLayout*>(group.first);
        ASSERT_NE(layout, nullptr) << group.first;
        QStringList names;
        // Walks the layout by index, so the joined names also prove the left-to-right order and
        // not just that the buttons exist.
        for (int i = 0; i < layout->count(); ++i)
            names << layout->itemAt(i)->widget()->objectName();
        EXPECT_EQ(names.join(' ').toStdString(), group.second);
    }
    for (QToolButton* button : bar->findChildren<QToolButton*>()) {
        EXPECT_TRUE(button->isCheckable()) << button->objectName().toStdString();
        // With Qt::NoFocus a click on a button cannot move the keyboard focus away from the widget
        // that has it.
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << button->objectName().toStdString();
    }
    // The visible text differs from the object name here, so a lookup by the text would fail.
    EXPECT_EQ(Button("ESNAP")->text(), "ESnap");
    EXPECT_EQ(Button("LWT")->text(), "LWeight");
    EXPECT_FALSE(bar->findChild<QProgressBar*>()->isVisible());
    // The sheet tabs show by default, so the Model and Sheet buttons do not.
    EXPECT_FALSE(Button("Sheet")->isVisible());
    EXPECT_GT(Label("right_label")->minimumWidth(), 0);
}

// One row gives the OSMODE value and button state before a toggle and those expected after it. An
// empty echo or command means that none is expected.
struct EsnapCase {
    const char* name;
    short osmode;
    bool checkedBefore;
    short osmodeAfter;
    bool checkedAfter;
    const char* echo;
    const char* command;
};

// ESNAP toggles the suppression bit; without any snap mode it opens the settings instead.
TEST_F(StatusBarTest, EsnapTogglesTheSuppressionBitOrOpensTheSettings) {
    // The suppression bit keeps the chosen snap modes while switching them off. Modes 1 and 4 with
    // the bit make 16389; turning ESNAP on leaves 5, and turning it off again restores 16389.
    const short off = 16384;
    const EsnapCase cases[] = {
        {"no modes", 0, false, 0, false, "", "^P'_+DRAFTINGOPTIONS 3"},
        {"only the suppression bit", off, false, off, false, "", "^P'_+DRAFTINGOPTIONS 3"},
        {"on clears the bit", 1 | 4 | off, false, 1 | 4, true, "\n&lt;ESnaps On&gt;\n", ""},
        {"off sets the bit", 1 | 4, true, 1 | 4 | off, false, "\n&lt;ESnaps Off&gt;\n", ""},
    };
    for (const EsnapCase& c : cases) {
        host.setOSMODE(c.osmode);
        // The second argument tells whether OSMODE is nonzero. The records are cleared after this
        // call, so what is compared below comes from the toggle alone.
        bar->UpdateESNAPButton(c.checkedBefore, c.osmode != 0);
        services.printed.clear();
        commands.clear();
        // The toggle checks the button first and the handler may undo that. In the two rows
        // without a snap mode it ends unchecked, OSMODE keeps its value and the settings command
        // is sent.
        Button("ESNAP")->toggle();
        EXPECT_EQ(host.getOSMODE(), c.osmodeAfter) << c.name;
        EXPECT_EQ(Button("ESNAP")->isChecked(), c.checkedAfter) << c.name;
        EXPECT_EQ(services.printed.empty() ? "" : services.printed[0], c.echo) << c.name;
        EXPECT_EQ(commands.empty() ? "" : commands[0], c.command ? std::string(c.command) + "" : "")
            << c.name;
    }
}

// DYNASNAP starts as 1 + 16 = 17. POLAR adds 8 to make 25 and ETRACK going off takes 16 away,
// leaving 9, which is 1 | 8; the unrelated bit 1 must survive both.
TEST_F(StatusBarTest, TogglesSetTheirVariablesAndEcho) {
    host.setDYNASNAP(1 | 16);
    // ETRACK is put into its checked state first so that the toggle below turns it off. This
    // update prints nothing, as the exact list of four echoes shows.
    bar->UpdateETRACKButton(true);
    Button("SNAP")->toggle();
    Button("ORTHO")->toggle();
    Button("POLAR")->toggle();
    Button("ETRACK")->toggle();
    Button("LWT")->toggle();
    EXPECT_TRUE(drawing->getSNAPMODE());
    EXPECT_TRUE(drawing->getORTHOMODE());
    EXPECT_TRUE(drawing->getLWDISPLAY());
    EXPECT_EQ(host.getDYNASNAP(), 1 | 8) << "POLAR sets bit 8, ETRACK off clears bit 16";
    const std::vector<std::string> echoes{"\n&lt;Snap On&gt;\n", "\n&lt;Ortho On&gt;\n",
                                          "\n&lt;Polar On&gt;\n", "\n&lt;ETrack Off&gt;\n"};
    EXPECT_EQ(services.printed, echoes) << "LWT echoes nothing";
    EXPECT_EQ(services.printedFor[0], document);
}

TEST_F(StatusBarTest, WithoutADrawingTheTogglesOnlyEchoAndOrthoIsLeftToTheCaller) {
    // The drawing still exists but is no longer reachable as the active one, so it can be read
    // below to prove that nothing was written to it.
    services.documents.active = nullptr;
    Button("SNAP")->toggle();
    Button("GRID")->toggle();
    EXPECT_FALSE(drawing->getSNAPMODE());
    EXPECT_FALSE(drawing->getGRIDMODE());
    EXPECT_EQ(services.printed, (std::vector<std::string>{"\n&lt;Snap On&gt;\n", "\n&lt;Grid On&gt;\n"}));
    // The return value tells the caller whether the bar dealt with ORTHO: false without an active
    // document, true with one. The button is checked even in the false case.
    EXPECT_FALSE(bar->OnORTHOButton(true));
    EXPECT_TRUE(Button("ORTHO")->isChecked());
    services.documents.active = document;
    EXPECT_TRUE(bar->OnORTHOButton(false));
}

// GRID turned on where the grid's lines would crowd the pixels: unthinned (GRIDDISPLAY 0) the bar
// warns and unchecks GRID, but GRIDMODE is set; thinned, as GRIDDISPLAY is by default, it shows.
TEST_F(StatusBarTest, GridTooDenseWarnsAndUnchecksButStillSetsGridmode) {
    // Two drawings are in play: GRIDMODE is written to the document's drawing, while the grid
    // spacing is taken from the one the view shows.
    ViewFrame& frame = static_cast<ViewFrame&>(Frame(document));
    // The view shows a drawing of the host whose GRIDDISPLAY the grid follows.
    const OdDbDatabasePtr shown = host.createDatabase();
    frame.view.SetContent(shown.get(), shown->getModelSpaceId());
    frame.view.SetScreenRect(QRect(0, 0, 200, 200));
    // A grid unit of exactly one pixel puts a line on each pixel, which is the dense case.
    // Deriving it from the view keeps the test free of a fixed zoom.
    const double pixel = frame.view.GetPixelSize();
    shown->setSysVar(OD_T("GRIDUNIT"),
                     OdResBuf::newRb(OdResBuf::kRtPoint2d, OdGePoint2d(pixel, pixel)).get());
    host.setGRIDDISPLAY(0);
    Button("GRID")->toggle();
    EXPECT_FALSE(Button("GRID")->isChecked());
    EXPECT_TRUE(drawing->getGRIDMODE());
    ASSERT_EQ(services.printed.size(), 2u);
    EXPECT_EQ(services.printed[0], "\n&lt;Grid On&gt;\n");
    // The echo comes first and the warning second. The echo is printed when GRID goes on, before
    // the bar finds that the grid cannot be shown.
    EXPECT_EQ(services.printed[1], "Grid too dense to display \n");
    EXPECT_EQ(services.printedFor[1], nullptr);

    host.setGRIDDISPLAY(3);
    // The warning left the button unchecked, so this is a real change and the handler runs again.
    // Setting a state the button already has would emit nothing.
    Button("GRID")->setChecked(true);
    EXPECT_TRUE(Button("GRID")->isChecked()) << "a thinned grid stays on";
    host.setGRIDDISPLAY(0);
    // Unchecked first for the same reason: the next setChecked(true) has to be a change. The
    // spacing then grows to ten pixels, which passes even with GRIDDISPLAY 0.
    Button("GRID")->setChecked(false);
    shown->setSysVar(OD_T("GRIDUNIT"),
                     OdResBuf::newRb(OdResBuf::kRtPoint2d, OdGePoint2d(pixel * 10, pixel * 10)).get());
    Button("GRID")->setChecked(true);
    EXPECT_TRUE(Button("GRID")->isChecked()) << "a usable grid stays on";
}

TEST_F(StatusBarTest, UpdateButtonsFollowsTheActiveDrawingWithoutEchoes) {
    Button("POLAR")->setChecked(true);
    // Checking POLAR echoes, so the list is emptied here; the check for no output further down
    // then covers UpdateButtons alone.
    services.printed.clear();
    drawing->setORTHOMODE(true);
    drawing->setSNAPMODE(true);
    bar->UpdateButtons(document);
    EXPECT_TRUE(Button("ORTHO")->isChecked());
    EXPECT_FALSE(Button("POLAR")->isChecked()) << "ORTHO on turns POLAR off";
    EXPECT_TRUE(Button("SNAP")->isChecked());
    EXPECT_EQ(Button("MODEL")->text(), "MODEL");
    EXPECT_TRUE(services.printed.empty());

    // The MODEL button's text follows TILEMODE: on reads "MODEL", off reads "SHEET".
    drawing->setTILEMODE(false);
    bar->UpdateButtons(document);
    EXPECT_EQ(Button("MODEL")->text(), "SHEET");

    // Another drawing's document changes nothing.
    CFxDocumentImpl* other = NewDocument();
    // The drawing now has SNAP off while the button still shows on. As the update is called for a
    // document that is not active, the old state has to stay.
    drawing->setSNAPMODE(false);
    bar->UpdateButtons(other);
    EXPECT_TRUE(Button("SNAP")->isChecked());
}

// With TILEMODE on the button asks for TILEMODE 0, with it off for MODELMODE. The recorder runs
// neither, so the test changes TILEMODE between the two toggles.
TEST_F(StatusBarTest, ModelButtonRunsTheSpaceSwitch) {
    Button("MODEL")->toggle();
    drawing->setTILEMODE(false);
    Button("MODEL")->toggle();
    EXPECT_EQ(commands, (std::vector<std::string>{"CAN|CAN|._TILEMODE|0", "CAN|CAN|._MODELMODE"}));
    services.documents.active = nullptr;
    Button("MODEL")->toggle();
    EXPECT_EQ(commands.size(), 2u) << "no document, no command";
}

// Covers the Sheet button's menu through a whole switch: its order, the command sent, the update
// that arrives during that command and the rebuild afterwards.
TEST_F(StatusBarTest, SheetMenuListsSheetsSortedAndActivatesWithoutRebuilding) {
    AddSheet("Zeta");
    AddSheet("Alpha");
    // Hiding the sheet tabs swaps the buttons: MODEL goes away and the Model and Sheet pair takes
    // its place.
    services.profile.preferences.GetDisplayPreferences()->SetDisplayLayoutTabs(false);
    EXPECT_FALSE(Button("MODEL")->isVisible());
    ASSERT_TRUE(Button("Sheet")->isVisible());
    QMenu* menu = Button("Sheet")->menu();
    ASSERT_NE(menu, nullptr);
    QStringList names;
    for (QAction* a : menu->actions())
        names << a->text() + (a->isChecked() ? "*" : "");
    EXPECT_EQ(names.join(' ').toStdString(), "Alpha Layout1 Zeta");
    EXPECT_TRUE(Button("Model")->isChecked()) << "no sheet is checked while the model is active";

    // The switch's own update only re-checks the open menu.
    duringCommand = [&] {
        // Plays the effect of the activate command: Zeta becomes the current layout, model space
        // is left and the bar is told, all before the menu action's handler has returned.
        drawing->setCurrentLayout(OdString("Zeta"));
        drawing->setTILEMODE(false);
        bar->UpdateLayoutButtons();
    };
    // The list is sorted, so the last entry is Zeta.
    menu->actions().last()->trigger();
    EXPECT_EQ(commands.back(), "CAN|CAN|_.SHEET_CONTROL|_ACTIVATE|Zeta");
    // The menu must stay the same object, since one of its actions is still being handled;
    // replacing it now would pull it away under that handler.
    EXPECT_EQ(Button("Sheet")->menu(), menu);
    EXPECT_TRUE(menu->actions().last()->isChecked());
    EXPECT_FALSE(menu->actions().first()->isChecked());
    EXPECT_EQ(Button("Sheet")->toolTip(), "Zeta");
    duringCommand = nullptr;

    // Afterwards updates rebuild it; the Model button activates the model layout.
    bar->UpdateLayoutButtons();
    EXPECT_NE(Button("Sheet")->menu(), menu);
    Button("Model")->toggle();
    EXPECT_EQ(commands.back(), "CAN|CAN|_.SHEET_CONTROL|_ACTIVATE|Model");
}

TEST_F(StatusBarTest, AnErasedSheetStartsNothing) {
    const OdDbObjectId zeta = AddSheet("Zeta");
    services.profile.preferences.GetDisplayPreferences()->SetDisplayLayoutTabs(false);
    QMenu* menu = Button("Sheet")->menu();
    ASSERT_NE(menu, nullptr);
    // The menu was built while the sheet existed, so its last entry still stands for Zeta.
    // Triggering it must notice the erased layout and send no command.
    zeta.safeOpenObject(OdDb::kForWrite)->erase();
    menu->actions().last()->trigger();
    EXPECT_TRUE(commands.empty());
}

TEST_F(StatusBarTest, HiddenButtonsLeaveOnlyTheLeftLabel) {
    services.profile.preferences.GetDisplayPreferences()->SetDisplayLayoutTabs(false);
    bar->SetText(CFxString("Ready"), true);
    // Hiding the buttons also empties the left label, so "Ready" is gone afterwards.
    bar->SetButtonsVisible(false);
    for (QToolButton* button : bar->findChildren<QToolButton*>())
        EXPECT_FALSE(button->isVisible()) << button->objectName().toStdString();
    EXPECT_FALSE(Label("right_label")->isVisible());
    EXPECT_TRUE(bar->GetText(true).isEmpty());

    // Showing the buttons again does not show all of them: the tabs preference still decides
    // between MODEL and the Model and Sheet pair.
    bar->SetButtonsVisible(true);
    EXPECT_TRUE(Button("SNAP")->isVisible());
    EXPECT_TRUE(Label("right_label")->isVisible());
    EXPECT_FALSE(Button("MODEL")->isVisible()) << "the tabs are hidden, so Model and Sheet stand in";
    EXPECT_TRUE(Button("Sheet")->isVisible());
}

TEST_F(StatusBarTest, LayoutButtonMenuShowsTheTabsAgain) {
    services.profile.preferences.GetDisplayPreferences()->SetDisplayLayoutTabs(false);
    EXPECT_EQ(Entries(Button("Model")), std::vector<std::string>{"Display Sheet and Model Tabs"});
    // The entry only has to change the preference; the bar follows that change without an update
    // call from the test.
    Choose(Button("Sheet"), "Display Sheet and Model Tabs");
    EXPECT_TRUE(services.profile.preferences.GetDisplayPreferences()->GetDisplayLayoutTabs());
    EXPECT_FALSE(Button("Sheet")->isVisible());
    EXPECT_TRUE(Button("MODEL")->isVisible());
}

// One row sets up a running edit, as a reference or a block, together with a macro, and names the
// text the left label must then show.
struct TextCase {
    const char* name;
    bool xref;
    const char* modemacro;
    const char* shown;
};

TEST_F(StatusBarTest, EmptyModeTextShowsTheMacroOrTheReferenceEdit) {
    // The bar learns about a running edit from this stack of the drawing's history, where the
    // entry on top describes it.
    CFxHistoryStack* stack = drawing->GetDatabaseHistory()->GetHistory(CFxString("REFEDIT"));
    ASSERT_NE(stack, nullptr);
    // The macro wins over the edit text: "Mode $(+,1,2)" is evaluated to "Mode 3". A macro whose
    // result is empty is shown as written, and the edit text appears when there is no macro.
    const TextCase cases[] = {
        {"reference", true, "", "Editing Reference In-Place"},
        {"block", false, "", "Editing Block In-Place"},
        {"macro first", true, "Mode $(+,1,2)", "Mode 3"},
        {"empty result shows the macro", false, "$(if,0,x)", "$(if,0,x)"},
    };
    // The edit's name lives with the active document's drawing.
    CFxDatabaseEnvironment::Install(CFxDocumentDatabaseEnvironment::Program());
    // The environment and the variable implementations have to be in place before REFEDITNAME is
    // set, since the name is kept with the active document's drawing.
    InstallHostVariableImpls();
    ASSERT_TRUE(host.setREFEDITNAME(OdString("Door")));
    ASSERT_EQ(CFxString(host.getREFEDITNAME()).toUtf8(), "Door");
    for (const TextCase& c : cases) {
        CFxRefEditSettings settings;
        settings.SetXref(c.xref);
        // Pushed and popped within one pass, so a case never sees the settings of the one before.
        stack->Push(settings);
        host.setMODEMACRO(OdString(c.modemacro));
        bar->UpdateModeMacro(drawing.get(), CFxString("MODEMACRO"));
        // An empty mode text is what makes the label fall back to the macro or the edit. A text of
        // its own, as in the last check, is shown unchanged.
        bar->SetText(CFxString(), true);
        EXPECT_EQ(bar->GetText(true).toUtf8(), c.shown) << c.name;
        stack->Pop();
    }
    bar->SetText(CFxString("Prompt"), true);
    EXPECT_EQ(bar->GetText(true).toUtf8(), "Prompt");
}

// While progress runs, the progress bar takes the place of the right label. The value is cut to a
// whole number, so 57.9 shows as 57.
TEST_F(StatusBarTest, ProgressAndTheRightLabelsWidth) {
    bar->StartProgress(CFxString("Loading"));
    EXPECT_TRUE(bar->findChild<QProgressBar*>()->isVisible());
    EXPECT_FALSE(Label("right_label")->isVisible());
    bar->SetProgress(57.9);
    EXPECT_EQ(bar->findChild<QProgressBar*>()->value(), 57);
    EXPECT_EQ(bar->findChild<QProgressBar*>()->text().toStdString(), "Loading  57%")
        << "message beside the percentage";
    bar->StartProgress(CFxString("100%p done"));
    bar->SetProgress(5);
    // QProgressBar replaces %p in its format by the percentage, so a message that contains %p must
    // be kept from being read that way. Zero-width spaces are dropped before the texts are
    // compared.
    EXPECT_EQ(bar->findChild<QProgressBar*>()->text().remove(QChar(0x200B)).toStdString(), "100%p done  5%")
        << "a % of the message stays text";
    bar->StopProgress();
    // Stopping leaves a single blank in both labels, not an empty text.
    EXPECT_EQ(bar->GetText(true).toUtf8(), " ");
    EXPECT_EQ(bar->GetText(false).toUtf8(), " ");
    EXPECT_TRUE(Label("right_label")->isVisible());

    const int start = Label("right_label")->minimumWidth();
    bar->SetText(CFxString("123456789012.0000, 123456789012.0000, 123456789012.0000"), false);
    // The long coordinates force the label wider. The shorter text that follows must keep that
    // width, so the label does not jump as the coordinates change.
    const int grown = Label("right_label")->minimumWidth();
    EXPECT_GT(grown, start);
    bar->SetText(CFxString("1, 2, 3"), false);
    EXPECT_EQ(Label("right_label")->minimumWidth(), grown) << "the width never shrinks";
}

TEST_F(StatusBarTest, CoordinatesAreAbsoluteUnlessRelativeIsAskedAndPossible) {
    const OdGePoint3d point(3, 4, 0);
    const OdGePoint3d base(1, 1, 0);
    CFxString absolute, relative;
    // The expected texts come from the drawing's own formatter with the same arguments, so the
    // test does not depend on how its units are written.
    drawing->GetUnitsFormatter()->PointToString(absolute, point, false, -1, -1, u',');
    drawing->GetUnitsFormatter()->PointToString(relative, OdGePoint3d(-2, -3, 0), true, -1, -1, u',');

    host.setCOORDS(2);
    // Relative output needs three things at once: COORDS 2, the request for it and a base point.
    // The next two checks take away the base point and then COORDS 2, and both fall back to
    // absolute.
    bar->ShowCoordinates(point, true, &base);
    EXPECT_EQ(bar->GetText(false).toUtf8(), relative.toUtf8());
    bar->ShowCoordinates(point, true, nullptr);
    EXPECT_EQ(bar->GetText(false).toUtf8(), absolute.toUtf8());
    host.setCOORDS(1);
    bar->ShowCoordinates(point, true, &base);
    EXPECT_EQ(bar->GetText(false).toUtf8(), absolute.toUtf8());

    // The new document has no drawing attached, so there is no formatter to use and the label
    // keeps its last text.
    services.documents.active = NewDocument();
    bar->ShowCoordinates(OdGePoint3d(9, 9, 9), false, nullptr);
    EXPECT_EQ(bar->GetText(false).toUtf8(), absolute.toUtf8()) << "no drawing, no change";
}

TEST_F(StatusBarTest, CoordinateMenuFollowsCoordsWithoutACommand) {
    // The entry that matches the present state is disabled: Absolute for 1 and 2, Off for 0. "Off
    // (off)" therefore means a disabled entry named Off.
    const std::pair<short, std::vector<std::string>> cases[] = {
        {0, {"Relative (off)", "Absolute", "Off (off)"}},
        {1, {"Relative (off)", "Absolute (off)", "Off"}},
        {2, {"Relative (off)", "Absolute (off)", "Off"}},
    };
    for (const auto& c : cases) {
        host.setCOORDS(c.first);
        EXPECT_EQ(Entries(Label("right_label")), c.second) << "COORDS " << c.first;
    }
    Choose(Label("right_label"), "Off");
    EXPECT_EQ(host.getCOORDS(), 0);
    // Choosing Absolute writes COORDS 1, even though 2 also counts as on. The variable is set
    // directly on the host.
    Choose(Label("right_label"), "Absolute");
    EXPECT_EQ(host.getCOORDS(), 1);
}

TEST_F(StatusBarTest, ButtonMenusSetSnapTypeAndRunTheSettings) {
    EXPECT_EQ(Entries(Button("ORTHO")), (std::vector<std::string>{"On", "Off (off)", "Settings... (off)"}));
    // Choosing a snap kind does two things: it checks the SNAP button and sets SNAPTYPE, 1 for
    // polar and 0 for grid. The kind now in effect is then disabled in the menu.
    Choose(Button("SNAP"), "Polar Snap On");
    EXPECT_TRUE(Button("SNAP")->isChecked());
    EXPECT_EQ(host.getSNAPTYPE(), 1);
    EXPECT_EQ(Entries(Button("SNAP")),
              (std::vector<std::string>{"Grid Snap On", "Polar Snap On (off)", "Off", "Settings..."}));
    Choose(Button("SNAP"), "Grid Snap On");
    EXPECT_EQ(host.getSNAPTYPE(), 0);
    Choose(Button("SNAP"), "Off");
    EXPECT_FALSE(Button("SNAP")->isChecked());
    Choose(Button("GRID"), "On");
    EXPECT_TRUE(drawing->getGRIDMODE());

    commands.clear();
    // The number at the end of the settings command picks the page and follows this order, from 0
    // for SNAP to 4 for ETRACK. LWT has a command of its own.
    for (const char* name : {"SNAP", "GRID", "POLAR", "ESNAP", "ETRACK", "LWT"})
        Choose(Button(name), "Settings...");
    EXPECT_EQ(commands, (std::vector<std::string>{"^P'_+DRAFTINGOPTIONS 0 ^P", "^P'_+DRAFTINGOPTIONS 1 ^P",
                                                  "^P'_+DRAFTINGOPTIONS 2 ^P", "^P'_+DRAFTINGOPTIONS 3 ^P",
                                                  "^P'_+DRAFTINGOPTIONS 4 ^P", "^P'_LINEWEIGHT ^P"}));
    EXPECT_EQ(bar->BuildContextMenu(Button("MODEL")), nullptr);
}

} // namespace

namespace {

// The program's drawing window passes its document's variable changes on to the bar.
TEST_F(StatusBarTest, TheDrawingWindowForwardsVariableChangesOfTheActiveDrawing) {
    // This puts the program's own window factory in place of the ViewFrame one, so it has to come
    // before NewDocument. The document made next must not be cast to ViewFrame.
    FxRegisterUIParts();
    CFxDocumentImpl* shown = NewDocument();
    CFxDatabaseImplPtr shownDrawing = NewDrawing();
    shown->AttachDatabase(shownDrawing.get());
    // The document is made active before its variables change, because changes are passed on to
    // the bar for the active drawing alone.
    services.documents.active = shown;
    shownDrawing->setGRIDMODE(true);
    shownDrawing->setLWDISPLAY(true);
    EXPECT_TRUE(Button("GRID")->isChecked());
    EXPECT_TRUE(Button("LWT")->isChecked());
    shownDrawing->setTILEMODE(false);
    EXPECT_EQ(Button("MODEL")->text(), "SHEET");

    services.documents.active = document;
    // The same drawing changes again, now in the background. The button keeps its old state, and
    // the bar is not asked to refresh here.
    shownDrawing->setGRIDMODE(false);
    EXPECT_TRUE(Button("GRID")->isChecked()) << "a drawing in the background leaves the bar alone";
}

} // namespace
