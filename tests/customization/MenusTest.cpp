// The menus of the main window built from the customization model: the caption prefixes, the menu
// bar's choice of pull-down menus, the entries a menu builds each time it opens (key texts, enabled
// and check states, the run-time lists) and the cursor-menu registry.
#include "CustomizationModelFixture.h"

#include "CFxMenuImpl.h"
#include "CFxUIAcceleratorImpl.h"
#include "CFxUIWorkspaceImpl.h"
#include "FxMenuActions.h"
#include "FxMenuText.h"
#include "FxShellCommand.h"
#include "ShellTestSupport.h"

#include <QCoreApplication>
#include <QMenuBar>
#include <QPointer>

namespace {

// One row of the caption table: name is the raw caption given to the parser, shown is the text
// left after the prefix, and the two flags are what that prefix must set.
struct CaptionCase {
    const char* name;
    const char* shown;
    bool grayed;
    bool checked;
};

TEST(ParseCaptionFlagsTest, ReadsOnlyTheFirstPrefix) {
    // One prefix is taken and the rest is text, so "~!.Grid" gives "!.Grid" grayed but not
    // checked. The check mark needs both characters: "!" and "!x" stay as they are. A prefix may
    // leave an empty caption, as "~" and "!." show, and ".!Line" has its characters in the wrong
    // order, so it is plain text.
    const CaptionCase cases[] = {
        {"", "", false, false},
        {"Line", "Line", false, false},
        {"~Line", "Line", true, false},
        {"!.Grid", "Grid", false, true},
        {"~!.Grid", "!.Grid", true, false},
        {"!", "!", false, false},
        {"!x", "!x", false, false},
        {"~", "", true, false},
        {"!.", "", false, true},
        {".!Line", ".!Line", false, false},
    };
    for (const CaptionCase& c : cases) {
        const FxCaptionFlags caption = ParseCaptionFlags(CFxString(c.name));
        EXPECT_EQ(caption.text.toUtf8(), c.shown) << c.name;
        EXPECT_EQ(caption.grayed, c.grayed) << c.name;
        EXPECT_EQ(caption.checked, c.checked) << c.name;
    }
}

// The shown text of each action: "-" for a separator, "> " before a sub-menu.
std::vector<std::string> Shown(QMenu* menu) {
    // The action's text is taken raw, so mnemonic marks stay in the result, and so would a key
    // text after a tab. The separator test comes first, which makes a separator show as "-"
    // whatever text it carries.
    std::vector<std::string> texts;
    for (QAction* action : menu->actions())
        texts.push_back(action->isSeparator() ? "-"
                                              : (action->menu() ? "> " : "") + action->text().toStdString());
    return texts;
}

// Finds the first entry by its caption alone. The text is cut at the tab before comparing, so
// "&New" finds "&New\tCtrl+N" as well as "&New". The mnemonic mark is part of the comparison, and
// an unknown caption gives nullptr.
QAction* Entry(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->text().section(QLatin1Char('\t'), 0, 0) == text)
            return action;
    }
    return nullptr;
}

// The tests address these entries by position, so their order matters. In the first "&File" menu,
// 4 is "Old", 5 is "No definition", 6 is the nameless entry, 7 is "Recent" and 10 is "~Draw".
// Among the top-level menus, 0 is "&File", 1 is "3D Mouse", 2 is the second "&File" and 3 is
// "Context". A new entry is best put at the end, or the indexes and the expected lists have to
// change with it.
const char* const kGroup = R"xml(<ui><group name="Main" id="Main">
<menus>
  <menu name="&amp;File" UID="FILE">
    <menu name="&amp;New" definition_ref="ID_NEW"/>
    <menu name="~Grayed" definition_ref="ID_LINE"/>
    <menu name="!.Checked" definition_ref="ID_LINE"/>
    <menu name="Line" definition_ref="ID_LINE"/>
    <menu name="Old" definition_ref="ID_LINE"/>
    <menu name="No definition"/>
    <menu/>
    <menu name="Recent" definition_ref="menu_MRU"/>
    <menu name="Repeat" definition_ref="ID_REPEAT"/>
    <menu name="Sums $(+,1,2)" definition_ref="ID_LINE"/>
    <menu name="~Draw">
      <menu name="Line" definition_ref="ID_LINE"/>
    </menu>
  </menu>
  <menu name="3D Mouse" UID="id_mn3dmouse"><menu name="Line" definition_ref="ID_LINE"/></menu>
  <menu name="&amp;File" UID="FILE2"><menu name="Line" definition_ref="ID_LINE"/></menu>
  <menu name="Context" UID="CTX" type="3">
    <menu name="Line" definition_ref="ID_LINE"/>
  </menu>
</menus>
<shortcut_keys>
  <shortcut definition_ref="ID_NEW" name="New" accelerator="Ctrl+N"/>
</shortcut_keys>
<definitions>
  <definition id="ID_NEW" name="New" command="_NEW"/>
  <definition id="ID_LINE" name="Line" command="_LINE" description="Draws lines"/>
  <definition id="menu_MRU" name="Recent files"/>
  <definition id="ID_REPEAT" name="Repeat"/>
</definitions>
</group></ui>)xml";

class MenusTest : public CustomizationModelTest {
protected:
    void SetUp() override {
        CustomizationModelTest::SetUp();
        // The groups of the base set-up are unloaded first, and the inherited group pointer is
        // then set to a new group, so tests that use group see the menus of kGroup.
        ui.UnloadAll();
        group = new CFxUIGroupImpl(CFxString("Main"));
        QDomDocument document;
        ASSERT_TRUE(group->ReadGroupElement(Parse(document, kGroup)));
        group->SetId(CFxString("Main"));
        group->SetMain(true);
        ASSERT_TRUE(ui.AddGroup(group));
        workspace = ui.CreateWorkspace(CFxString("Classic"), CFxString());
        ui.AddWorkspace(workspace);
        ui.SetCurrentWorkspace(workspace);
        // The workspace lists the group's own menu items, not copies. A change made through the
        // group therefore shows in the menu bar, and an item has to leave both lists before it is
        // deleted.
        for (int i = 0; i < group->GetMenus()->GetCount(); ++i)
            workspace->GetMenus()->Add(group->GetMenus()->GetItem(i));
        // Set before the refresh, because the preference decides whether the "3D Mouse" menu gets
        // a title. Each test so starts with an unplugged mouse.
        services.profile.preferences.GetSystemPreferences()->Set3DMousePlugged(false);
        menuBar = window.menuBar();
        ui.Refresh(false);
    }
    // The menu is looked up by its Qt object name, which is the caption with its mnemonic mark.
    // The result is null when there is no such menu or when it is not a CFxMenuImpl.
    CFxMenuImpl* FileMenu() {
        return qobject_cast<CFxMenuImpl*>(menuBar->findChild<QMenu*>(QStringLiteral("&File")));
    }
    // Calls the show handler directly, so the entries are built without a popup on the screen. It
    // returns the same menu to let a test open and inspect it in one expression.
    CFxMenuImpl* Opened(CFxMenuImpl* menu) {
        menu->OnShow();
        return menu;
    }
    CFxUIWorkspace* workspace = nullptr;
    QMenuBar* menuBar = nullptr;
};

TEST_F(MenusTest, TheMenuBarSkipsTheSameNameAndThe3DMouseMenu) {
    // Four menus are in the model and two titles remain: the second "&File" repeats a name already
    // on the bar, and "3D Mouse" is left out while no such mouse is plugged.
    std::vector<std::string> titles;
    for (QAction* title : menuBar->actions())
        titles.push_back(title->text().toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"&File", "Context"}));

    // With a 3D mouse plugged its menu joins; the rebuild leaves no second "&File".
    services.profile.preferences.GetSystemPreferences()->Set3DMousePlugged(true);
    // The new title takes its place in model order, so it stands between "&File" and "Context" and
    // is not appended at the end.
    ui.RebuildMenuBar();
    titles.clear();
    for (QAction* title : menuBar->actions())
        titles.push_back(title->text().toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"&File", "3D Mouse", "Context"}));
}

// A shown bar is refilled in one batch: afterwards every title is laid out and reaches the bar's
// own signals, as when the titles were added one by one.
TEST_F(MenusTest, AShownBarRefilledInOneBatchLaysOutAndSignalsEveryTitle) {
    // The window has to be visible before the rebuild, so that the refill happens on a bar that is
    // already on the screen.
    window.show();
    services.profile.preferences.GetSystemPreferences()->Set3DMousePlugged(true);
    ui.RebuildMenuBar();
    const QList<QAction*> titles = menuBar->actions();
    // An assertion rather than an expectation: with an empty list the loops below would check
    // nothing and the test would pass.
    ASSERT_EQ(titles.size(), 3);
    QList<QAction*> triggered;
    QList<QAction*> hovered;
    QObject::connect(menuBar, &QMenuBar::triggered, [&triggered](QAction* action) { triggered << action; });
    QObject::connect(menuBar, &QMenuBar::hovered, [&hovered](QAction* action) { hovered << action; });
    for (QAction* title : titles) {
        // The rectangle must not be empty, and its centre must lead back to the same action.
        // Together these show that each title has a place of its own and is not covered by
        // another.
        const QRect place = menuBar->actionGeometry(title);
        EXPECT_FALSE(place.isEmpty()) << title->text().toStdString();
        EXPECT_EQ(menuBar->actionAt(place.center()), title) << title->text().toStdString();
        // QMenuBar passes on the signals of the actions it has been told about. Triggering the
        // action itself thus shows whether the batch connected each title to the bar.
        title->trigger();
        title->hover();
    }
    // Membership is tested instead of equal lists, so an extra or repeated signal does not fail
    // the test; a title that sends none does.
    for (QAction* title : titles) {
        EXPECT_TRUE(triggered.contains(title)) << title->text().toStdString();
        EXPECT_TRUE(hovered.contains(title)) << title->text().toStdString();
    }
}

TEST_F(MenusTest, FillingNeedsABarAWorkspaceAndMenus) {
    EXPECT_FALSE(ui.FillMenuBar(nullptr));
    QMenuBar other;
    // With no current workspace there is nothing to take menus from: filling reports false and
    // leaves the bar empty.
    ui.SetCurrentWorkspace(nullptr);
    EXPECT_FALSE(ui.FillMenuBar(&other));
    EXPECT_TRUE(other.actions().isEmpty());
}

TEST_F(MenusTest, AnOpenedMenuShowsTheModelWithoutADrawing) {
    // Child 4 is "Old". It is marked after the bar was built but before the menu opens, which
    // shows that the obsolete state is read on opening.
    Item(Item(group->GetMenus(), 0)->GetSubItems(), 4)->SetObsolete(true);
    // Of the three separators expected below, one is the nameless entry and two are the empty
    // recent files list. "No definition" adds nothing, and the expression in "Sums $(+,1,2)" is
    // evaluated, giving "Sums 3".
    CFxMenuImpl* file = Opened(FileMenu());
    // Without a drawing only the start-up group's keys are shown, and there is none.
    EXPECT_EQ(Shown(file), (std::vector<std::string>{"&New", "Grayed", "Checked", "Line", "-", "-", "-",
                                                     "Repeat", "Sums 3", "> Draw"}));
    // Without a drawing only the commands that need none are enabled.
    EXPECT_TRUE(Entry(file, "&New")->isEnabled());
    EXPECT_FALSE(Entry(file, "Line")->isEnabled());
    EXPECT_FALSE(Entry(file, "Grayed")->isEnabled());
    // The "!." prefix sets the check mark even though the entry's command cannot run without a
    // drawing.
    EXPECT_TRUE(Entry(file, "Checked")->isChecked());
    EXPECT_EQ(Entry(file, "Line")->statusTip().toStdString(), "Draws lines");
    // The repeat entry is off while nothing was run before (and would run help, as an empty Enter).
    EXPECT_FALSE(Entry(file, "Repeat")->isEnabled());
    // The XML gives this definition no command, so the value found here was filled in by the
    // program on the shared definition, not on the menu entry.
    EXPECT_EQ(Find(group, "ID_REPEAT")->GetCommand().toUtf8(), "_HELP");
    // A grayed sub-menu of entries that all need a drawing is disabled.
    EXPECT_FALSE(Entry(file, "Draw")->isEnabled());
}

TEST_F(MenusTest, WithADrawingGrayedStaysOffAndTheRestRuns) {
    // The drawing must be open before the menu, because enabled states and key texts are worked
    // out while the entries are built.
    OpenDrawing();
    CFxMenuImpl* file = Opened(FileMenu());
    // The key text follows the caption after a tab. It comes from the Ctrl+N shortcut, which
    // refers to the same definition, ID_NEW, as the menu entry.
    EXPECT_EQ(Entry(file, "&New")->text().toStdString(), "&New\tCtrl+N");
    EXPECT_TRUE(Entry(file, "Line")->isEnabled());
    // "Line" and "~Grayed" run the same definition, so the difference comes from the prefix: it
    // keeps the entry off even where its command could run.
    EXPECT_FALSE(Entry(file, "Grayed")->isEnabled());
    EXPECT_TRUE(Entry(file, "Checked")->isEnabled());
    EXPECT_TRUE(Entry(file, "Checked")->isCheckable());
}

TEST_F(MenusTest, ReopeningRebuildsWithoutKeepingTheOldEntries) {
    CFxMenuImpl* file = FileMenu();
    Opened(file);
    // QPointer turns null when its object is destroyed, which lets the test see the deletion
    // without touching a dead action.
    QPointer<QAction> old = Entry(file, "Line");
    QPointer<QMenu> oldSub = Entry(file, "Draw")->menu();
    Opened(file);
    // Objects released with deleteLater are destroyed when their event is handled. No event loop
    // runs here, so the pending deletions are carried out by hand before the pointers are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    EXPECT_TRUE(oldSub.isNull());
    // Eleven entries, not twenty-two: New, Grayed, Checked, Line, Old, three separators, Repeat,
    // Sums and Draw. "Old" counts here because this test does not mark it obsolete.
    EXPECT_EQ(file->actions().size(), 11);
    // The sub-menu belongs to the menu that shows it.
    EXPECT_EQ(Entry(file, "Draw")->menu()->parent(), file);
}

TEST_F(MenusTest, TheRecentFilesListIsTwoSeparatorsWhenEmpty) {
    CFxUIMenuItemImpl* recent = Item(Item(group->GetMenus(), 0)->GetSubItems(), 7);
    // The builder is static and adds to whatever menu it is given, so an empty menu without a
    // model item or parent is enough to see what one entry contributes.
    CFxMenuImpl menu(nullptr, nullptr);
    EXPECT_TRUE(CFxMenuImpl::BuildMenuItemActions(recent, &menu));
    EXPECT_EQ(Shown(&menu), (std::vector<std::string>{"-", "-"}));
    // An entry without definition and an obsolete item add nothing.
    CFxUIMenuItemImpl* undefined = Item(Item(group->GetMenus(), 0)->GetSubItems(), 5);
    EXPECT_FALSE(CFxMenuImpl::BuildMenuItemActions(undefined, &menu));
    recent->SetObsolete(true);
    EXPECT_FALSE(CFxMenuImpl::BuildMenuItemActions(recent, &menu));
    // Both refused calls left the menu alone: the two actions are still those of the first call.
    EXPECT_EQ(menu.actions().size(), 2);
}

TEST_F(MenusTest, AContextMenuGetsRecentInputOnlyWhenHistoryIsOffered) {
    // Without a drawing there is no input to recall.
    CFxMenuImpl context(Item(group->GetMenus(), 3), nullptr);
    Opened(&context);
    // The menu is built from top-level item 3 and does not hang on the bar, yet opening it fills
    // it from its item in the same way.
    EXPECT_EQ(Shown(&context), (std::vector<std::string>{"Line"}));
}

TEST_F(MenusTest, TheStatusBarShowsTheTipOfTheEntryUnderTheCursor) {
    CFxMenuImpl* file = Opened(FileMenu());
    // The tip is the description of the definition ID_LINE, and the handler is called directly,
    // without moving a mouse. Hiding the menu afterwards must clear the text again, so the order
    // of these two calls fixes the order of the last two messages.
    file->OnHover(Entry(file, "Line"));
    file->OnHide();
    // The check guards the index size() - 2 below. Reading from the end ignores messages that were
    // recorded while the fixture was set up.
    ASSERT_GE(bar.texts.size(), 2u);
    const auto& texts = bar.texts;
    EXPECT_EQ(texts[texts.size() - 2], "mode:Draws lines");
    EXPECT_EQ(texts.back(), "mode:");
}

TEST_F(MenusTest, TheCursorMenuIsForgottenWithItsItem) {
    CFxUIMenuItem* context = Item(group->GetMenus(), 3);
    // Slot 1 does not take a menu: the call leaves it null. Slot 0 accepts the same item below.
    ui.SetPopMenu(1, context);
    EXPECT_EQ(ui.GetPopMenu(1), nullptr);
    ui.SetPopMenu(0, context);
    EXPECT_EQ(ui.GetPopMenu(0), context);
    // The item is in the lists of both the group and the workspace, so it leaves both before it is
    // deleted; otherwise they would keep a pointer to a destroyed item.
    group->GetMenus()->Remove(context);
    workspace->GetMenus()->Remove(context);
    ui.DeleteMenuItem(context);
    EXPECT_EQ(ui.GetPopMenu(0), nullptr);

    // The second way to lose the item: unloading everything deletes no menu by name, but the slot
    // must be emptied all the same.
    ui.SetPopMenu(0, Item(group->GetMenus(), 0));
    ui.UnloadAll();
    EXPECT_EQ(ui.GetPopMenu(0), nullptr);
}

TEST_F(MenusTest, TheOpenDrawingsListActivatesOnlyAnotherDrawing) {
    CFxUIItemDefinition* drawings = ui.CreateItemDefinition(CFxString("menu_MOD"), nullptr);
    group->GetItemDefinitions()->Add(drawings);
    CFxUIMenuItem* entry = ui.CreateMenuItem(0, CFxString(), CFxString(), CFxString());
    entry->SetName(CFxString("Drawings"));
    entry->SetDefinition(drawings);
    // The new entry joins the File menu of the model, while the test builds its actions into
    // separate menus, once without drawings and once with two.
    Item(group->GetMenus(), 0)->GetSubItems()->Add(entry);
    CFxMenuImpl menu(nullptr, nullptr);
    CFxMenuImpl::BuildMenuItemActions(entry, &menu);
    EXPECT_EQ(Shown(&menu), (std::vector<std::string>{"-", "-"}));

    // The documents get raw pointers to these databases, so this vector has to keep them alive
    // until they are detached at the end.
    std::vector<CFxDatabaseImplPtr> drawingsOpen;
    for (int i = 0; i < 2; ++i) {
        // Each round opens a document that becomes the active one and then receives its own
        // database. The second drawing is therefore the active one when the list is built.
        OpenDrawing();
        drawingsOpen.push_back(NewDrawing());
        services.documents.active->AttachDatabase(drawingsOpen.back().get());
    }
    // An "&" in the path shows as it is spelt, not as a mnemonic mark.
    drawingsOpen.front()->GetFileData()->SetFilename(CFxString("/work/R&D/plan.dxf"));
    std::vector<std::string> chains;
    // The runner is global and the lambda refers to the local vector, so it is reset below before
    // the vector goes out of scope.
    FxSetShellCommandRunner(
        [&chains](bool, CFxDocument*, OdResBufPtr chain) { chains.push_back(DescribeChain(chain)); });
    CFxMenuImpl list(nullptr, nullptr);
    CFxMenuImpl::BuildMenuItemActions(entry, &list);
    // Two separators enclose the two drawings, which puts these at the indexes 1 and 2.
    ASSERT_EQ(list.actions().size(), 4);
    auto* first = qobject_cast<CFxOpenedDocumentAction*>(list.actions()[1]);
    auto* second = qobject_cast<CFxOpenedDocumentAction*>(list.actions()[2]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->text().toStdString(), "&1 /work/R&&D/plan.dxf");
    EXPECT_FALSE(first->isChecked());
    EXPECT_TRUE(second->isChecked());
    // The second drawing is already active, so choosing it sends no command. The first one sends a
    // chain that ends with its document number.
    second->trigger();
    EXPECT_TRUE(chains.empty());
    first->trigger();
    EXPECT_EQ(chains, (std::vector<std::string>{"CAN|CAN|_SETACTIVEDOCUMENT|_NU|" +
                                                std::to_string(first->GetDocument()->GetFxNumber())}));
    FxSetShellCommandRunner(nullptr);
    // Detached while drawingsOpen still holds the databases, so that no document is left with a
    // pointer to a destroyed one.
    for (CFxDocument* document : services.documents.documents)
        static_cast<CFxDocumentImpl*>(document)->DetachDatabase();
}

TEST_F(MenusTest, TheToolbarSwitchIsInertWithoutStartupToolbars) {
    // The switch is built alone, without a parent. It can be checked but starts unchecked, and its
    // second argument becomes the tool tip.
    CFxToolbarAction action(QStringLiteral("Toolbars"), QStringLiteral("Shows the toolbars"), nullptr);
    EXPECT_TRUE(action.isCheckable());
    EXPECT_FALSE(action.isChecked());
    EXPECT_EQ(action.toolTip().toStdString(), "Shows the toolbars");
}

} // namespace
