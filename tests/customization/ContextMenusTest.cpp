// Right clicks, mouse buttons and double clicks: when a right click is Enter or typed text and
// when it shows which context menu, how the menu is assembled from the groups and the extensions,
// the buttons and double-click actions of the groups, and menu-state requests.
#include "CustomizationModelFixture.h"

#include "CFxKeywordAction.h"
#include "CFxKeywordsResolver.h"
#include "CFxMenuImpl.h"
#include "CFxUIButtonImpl.h"
#include "CFxUIDoubleClickActionImpl.h"
#include "FxClickState.h"
#include "OdDbAttribute.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"
#include "OdDbSymbolTable.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// Records the definitions it is asked to run.
struct RecordingContext : CFxUIContext {
    // Keeps the id instead of running the macro, so a test can compare what ran, and in which
    // order, with plain strings.
    void Execute(CFxUIItemDefinition* definition) override { ran.push_back(definition->GetId().toUtf8()); }
    std::vector<std::string> ran;
};

// Logs both calls in one list, so a test also sees that "end" follows "get". The item stays null
// unless a test sets it, which makes the extension one that offers nothing. The fake does not own
// the item.
struct FakeExtension : CFxUIContextMenuExtension {
    CFxUIMenuItem* GetContextMenu(const CFxString& className, const std::vector<OdDbObjectId>& ids) override {
        // An empty class name leaves two spaces in a row, so a call without class and objects
        // reads "get  0".
        calls.push_back("get " + className.toUtf8() + " " + std::to_string(ids.size()));
        return item;
    }
    void EndContextMenu() override { calls.push_back("end"); }
    CFxUIMenuItem* item = nullptr;
    std::vector<std::string> calls;
};

// Fixture that replaces both ends of a click: the state it reads comes from `state`, and the input
// it would send ends up in `sent`. Definitions that run are recorded by `context`. A test sets the
// fields, calls the UI and compares the records.
class ContextMenusTest : public CustomizationModelTest {
protected:
    void SetUp() override {
        CustomizationModelTest::SetUp();
        OpenDrawing();
        state.document = services.documents.active;
        // The lambda reads the member when it is called, so a test may change `state` after SetUp
        // and the next click sees the change.
        FxSetClickStateSource([this] { return state; });
        CFxUIImpl::SetInputRunner([this](bool ignore, CFxDocument*, int type, const CFxString& text) {
            // The brackets make a trailing space visible: LINE sent with type 5005 and the ignore
            // flag set becomes "plain 5005 [LINE ]".
            sent.push_back((ignore ? "plain " : "macro ") + std::to_string(type) + " [" + text.toUtf8() +
                           "]");
        });
    }
    void TearDown() override {
        // Popups go first, while the model behind their menus still exists. The two hooks are
        // reset next because their lambdas hold a pointer to this fixture and must not outlive it.
        ClosePopups();
        FxSetClickStateSource(nullptr);
        CFxUIImpl::SetInputRunner(nullptr);
        CustomizationModelTest::TearDown();
    }
    static void ClosePopups() {
        // Closing one popup can make another one active, so this repeats until none is left.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        // Widgets released with deleteLater would otherwise wait for an event loop, which these
        // tests do not run. Sending the deferred deletes here lets a test count deletions right
        // after closing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Makes a definition whose id and name are both `id`, bound to the recording context, so
    // running it adds `id` to `context.ran`. A refused Add fails the test but does not stop it.
    CFxUIItemDefinition* Command(CFxUIGroupImpl* into, const char* id) {
        CFxUIItemDefinition* definition = ui.CreateItemDefinition(CFxString(id), &context);
        definition->SetName(CFxString(id));
        definition->SetCommand(CFxString("_") + CFxString(id));
        EXPECT_TRUE(into->GetItemDefinitions()->Add(definition));
        return definition;
    }
    // A context menu of the group with one entry per id.
    CFxUIMenuItemImpl* AddContextMenu(CFxUIGroupImpl* into, int type, const char* objectClass,
                                      std::vector<const char*> ids) {
        auto* menu = new CFxUIMenuItemImpl(type, CFxString(objectClass), CFxString(), CFxString());
        for (const char* id : ids) {
            // The entries are plain items of type 0; the type and the object class belong to the
            // menu that holds them. The id doubles as the entry's name, which is what Names
            // reports.
            auto* entry = new CFxUIMenuItemImpl(0, CFxString(), CFxString(), CFxString());
            entry->SetName(CFxString(id));
            entry->SetDefinition(Command(into, id));
            menu->GetSubItems()->Add(entry);
        }
        into->GetContextMenus()->Add(menu);
        return menu;
    }
    // Flattens the first level of a menu for comparison, with "-" for a separator, as in ERASE, -,
    // EDITATT. A null menu gives an empty list, so a menu that was not shown fails the comparison
    // instead of crashing.
    static std::vector<std::string> Names(CFxUIMenuItem* menu) {
        std::vector<std::string> names;
        for (int i = 0; menu && i < menu->GetSubItems()->GetCount(); ++i) {
            CFxUIMenuItem* entry = menu->GetSubItems()->GetItem(i);
            names.push_back(entry->IsSeparator() ? "-" : entry->GetName().toUtf8());
        }
        return names;
    }
    // The model item of the open context menu, null when none is open.
    static CFxUIMenuItem* Shown() {
        // The cast gives null both when no popup is active and when the active one is of another
        // class.
        auto* menu = qobject_cast<CFxMenuImpl*>(QApplication::activePopupWidget());
        return menu ? menu->GetItem() : nullptr;
    }
    // Binds a new definition to a mouse button in the list of one modifier: 0 is a click without a
    // modifier, 1 a Shift click. The button is returned so that a test can mark it obsolete.
    CFxUIButton* Bind(CFxUIGroupImpl* into, int modifier, int number, const char* id) {
        CFxUIButton* button = ui.CreateButton(Command(into, id), number);
        into->Buttons(false, modifier)->Add(button);
        return button;
    }

    FxClickState state;
    RecordingContext context;
    std::vector<std::string> sent;
};

TEST_F(ContextMenusTest, ShortcutMenuAndStateChooseMenuOrInput) {
    // One menu of each type is present, so the type of the popup tells which way the click went.
    AddContextMenu(group, CFxUIMenuItem::kDefaultMenu, "", {"ZOOM"});
    AddContextMenu(group, CFxUIMenuItem::kEditMenu, "", {"ERASE"});
    AddContextMenu(group, CFxUIMenuItem::kCommandMenu, "", {"CANCEL"});
    // A single default id is enough, since these cases depend on whether something is selected and
    // not on what it is.
    const std::vector<OdDbObjectId> one(1);
    struct Case {
        const char* name;
        short shortcutMenu;
        bool command;
        bool selected;
        bool keywords;
        const char* typed;
        bool handled;
        int menu;          // the type of the menu shown, 0 for none
        const char* input; // what was sent, "" for nothing
    };
    // The setting is a sum of bits: 11 is 1 + 2 + 8, so it offers the default menu, the edit menu,
    // and the command menu when the prompt has keywords. With 4 the keywords do not matter. 3 has
    // neither 4 nor 8, so a click during a command is left alone. Typed text goes before the bits
    // when idle, which is why LINE is sent even with 0.
    const Case cases[] = {
        {"idle shows the default menu", 11, false, false, false, "", true, 2, ""},
        {"idle with typed text sends it", 11, false, false, false, "LINE", true, 0, "plain 5005 [LINE ]"},
        {"typed text goes even with 0", 0, false, false, false, "LINE", true, 0, "plain 5005 [LINE ]"},
        {"0 leaves an idle click alone", 0, false, false, false, "", false, 0, ""},
        {"a selection shows the edit menu", 11, false, true, false, "", true, 3, ""},
        {"bit 2 clear leaves a selection alone", 1, false, true, false, "", false, 0, ""},
        {"a prompt without keywords is Enter", 11, true, false, false, "", true, 0, "plain 5005 []"},
        {"typed input is entered", 11, true, false, false, "12,3", true, 0, "macro 1000 [12,3 ]"},
        {"a prompt with keywords shows the command menu", 11, true, false, true, "", true, 4, ""},
        {"bit 4 shows it without keywords", 4, true, false, false, "", true, 4, ""},
        {"neither bit 4 nor 8 leaves it alone", 3, true, false, true, "", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The check below looks at the first record, so a leftover from the case before would hide
        // what this one sent.
        sent.clear();
        // Each pass sets all the fields the cases vary, so no case depends on the one before it.
        state.shortcutMenu = c.shortcutMenu;
        state.commandRunning = c.command;
        state.selection = c.selected ? one : std::vector<OdDbObjectId>();
        state.promptHasKeywords = c.keywords;
        state.typedText = CFxString(c.typed);
        EXPECT_EQ(ui.ShowContextMenu(), c.handled);
        // The types 2, 3 and 4 in the table are the default, edit and command menus; 0 means that
        // no popup is open.
        EXPECT_EQ(Shown() ? Shown()->GetType() : 0, c.menu);
        EXPECT_EQ(sent.empty() ? std::string() : sent.front(), std::string(c.input));
        // A popup left open would be reported by Shown in the next case.
        ClosePopups();
    }
}

TEST_F(ContextMenusTest, PanAndMissingDrawingOrMenus) {
    // A click during a pan counts as handled although no menu exists yet and nothing is sent.
    state.commandRunning = true;
    state.commandName = CFxString("_PAN");
    EXPECT_TRUE(ui.ShowContextMenu()) << "handled during pan";
    EXPECT_TRUE(sent.empty());
    state.commandName = CFxString("_LINE");
    // 4 asks for the command menu whatever the prompt holds, so the refusal can only come from
    // there being no menu to show.
    state.shortcutMenu = 4;
    EXPECT_FALSE(ui.ShowContextMenu()) << "no group menu and no extension";
    // With a menu available, the next two refusals are due to the missing drawing and the missing
    // main window alone.
    AddContextMenu(group, CFxUIMenuItem::kCommandMenu, "", {"CANCEL"});
    state.document = nullptr;
    EXPECT_FALSE(ui.ShowContextMenu()) << "no drawing";
    state.document = services.documents.active;
    services.hasFrame = false;
    EXPECT_FALSE(ui.ShowContextMenu()) << "no main window";
    services.hasFrame = true;
    // With the setting at 0 no bit asks for a menu, so the flag of the command is what opens it
    // here.
    state.commandFlag = true;
    state.shortcutMenu = 0;
    EXPECT_TRUE(ui.ShowContextMenu()) << "the command's own flag offers its menu";
    EXPECT_EQ(Names(Shown()), (std::vector<std::string>{"CANCEL"}));
}

TEST_F(ContextMenusTest, GroupsJoinInNameOrderAndTheObjectMenuFollowsTheEditMenu) {
    // Zeta is added before Alpha, so the expected order A1, A2, Z1 shows sorting by name and not
    // by the order of adding.
    CFxUIGroupImpl* second = AddGroup("Zeta");
    CFxUIGroupImpl* first = AddGroup("Alpha");
    AddContextMenu(second, CFxUIMenuItem::kDefaultMenu, "", {"Z1"});
    AddContextMenu(first, CFxUIMenuItem::kDefaultMenu, "", {"A1", "A2"});
    AddContextMenu(first, CFxUIMenuItem::kDefaultMenu, "", {"ignored: only the first of a group"});
    // The arguments are the menu type, the class name, the command name and the selected ids. The
    // caller holds the returned menu and has to hand it to DeleteAssembledMenu.
    CFxUIMenuItem* menu = ui.ShowContextMenuForState(2, CFxString(), CFxString(), {});
    EXPECT_EQ(Names(menu), (std::vector<std::string>{"A1", "A2", "Z1"}));
    ui.DeleteAssembledMenu(menu);

    // With objects selected: the edit menu, a separator and the object menu of their class.
    state.selection.resize(2);
    // The keys are tried in this order and the first one with a menu ends the search: EXPLODE,
    // under the second key, is not shown. The menu is registered as "attblockref", so the
    // comparison ignores letter case.
    state.classKeys = {CFxString("ATTBLOCKREF"), CFxString("OdDbBlockReference")};
    AddContextMenu(first, CFxUIMenuItem::kObjectMenu, "attblockref", {"EDITATT"});
    AddContextMenu(first, CFxUIMenuItem::kObjectMenu, "OdDbBlockReference", {"EXPLODE"});
    EXPECT_TRUE(ui.ShowContextMenu()) << "an object menu without any edit menu is shown alone";
    // No separator is placed before the object menu when there is no edit menu for it to divide
    // from.
    EXPECT_EQ(Names(Shown()), (std::vector<std::string>{"EDITATT"}));
    ClosePopups();
    // The edit menu belongs to Zeta and the object menu to Alpha, yet ERASE comes first: edit
    // before object outranks the order of the groups.
    AddContextMenu(second, CFxUIMenuItem::kEditMenu, "", {"ERASE"});
    EXPECT_TRUE(ui.ShowContextMenu());
    EXPECT_EQ(Names(Shown()), (std::vector<std::string>{"ERASE", "-", "EDITATT"}));
}

TEST_F(ContextMenusTest, ExtensionsAddTheirItemsBetweenSeparatorsAndKeepThem) {
    AddContextMenu(group, CFxUIMenuItem::kCommandMenu, "", {"CANCEL"});
    // This item lives on the stack, so the assembled menu must never delete it.
    CFxUIMenuItemImpl own(0, CFxString(), CFxString(), CFxString());
    own.SetName(CFxString("Own"));
    FakeExtension command, silent, other;
    command.item = &own;
    // Registered as "line" and asked for as "LINE" below, so command names match in any letter
    // case.
    ui.SetCommandContextMenuExtension(CFxString("line"), &command);
    ui.SetCommandContextMenuExtension(CFxString("CIRCLE"), &other);
    // A general extension takes part in the default menu, so it must stay silent while the command
    // menu is assembled.
    ui.AddContextMenuExtension(&silent);
    CFxUIMenuItem* menu = ui.ShowContextMenuForState(4, CFxString(), CFxString("LINE"), {});
    // The closing separator is there even though nothing follows the extension's item.
    EXPECT_EQ(Names(menu), (std::vector<std::string>{"CANCEL", "-", "Own", "-"}));
    EXPECT_EQ(command.calls, (std::vector<std::string>{"get  0", "end"}));
    EXPECT_TRUE(other.calls.empty() && silent.calls.empty()) << "another command, the default menu";
    // The counter is a running total, so the test compares it before and after.
    const int erased = counter.erased;
    ui.DeleteAssembledMenu(menu);
    // The menu has four entries but three deletions: the copy of CANCEL and the two separators.
    // The extension's own item is not among them.
    EXPECT_EQ(counter.erased - erased, 3) << "the copy and both separators go";
    EXPECT_EQ(own.GetName().toUtf8(), "Own") << "the extension keeps its item";

    // A null item adds nothing, and the menu is still told that it is complete.
    EXPECT_EQ(ui.ShowContextMenuForState(2, CFxString(), CFxString(), {}), nullptr);
    // The "end" call comes even when no menu results, so an extension can release what it prepared
    // in GetContextMenu.
    EXPECT_EQ(silent.calls, (std::vector<std::string>{"get  0", "end"}));

    // Object extensions match the class in any letter case; the edit menu only an empty key.
    FakeExtension object, edit;
    // The same item can serve a second extension because the first menu has been taken apart
    // without deleting it.
    object.item = &own;
    ui.SetObjectContextMenuExtension(CFxString("odDbLine"), &object);
    ui.SetObjectContextMenuExtension(CFxString(), &edit);
    std::vector<OdDbObjectId> ids(2);
    // Type 5 asks for an object menu and passes on the class name and both ids, which the
    // extension logs as "get OdDbLine 2". It was registered under another letter case.
    ui.DeleteAssembledMenu(ui.ShowContextMenuForState(5, CFxString("OdDbLine"), CFxString(), ids));
    ui.DeleteAssembledMenu(ui.ShowContextMenuForState(3, CFxString(), CFxString(), ids));
    EXPECT_EQ(object.calls, (std::vector<std::string>{"get OdDbLine 2", "end"}));
    EXPECT_EQ(edit.calls, (std::vector<std::string>{"get  2", "end"}));
    ui.RemoveContextMenuExtension(&silent);
}

TEST_F(ContextMenusTest, ThePopupGivesItsMenuBackWhenItCloses) {
    AddContextMenu(group, CFxUIMenuItem::kDefaultMenu, "", {"ZOOM", "PAN"});
    ASSERT_TRUE(ui.ShowContextMenu());
    // Taken while the popup is open, so the difference covers what closing it deletes: the copies
    // of ZOOM and PAN.
    const int erased = counter.erased;
    ClosePopups();
    EXPECT_EQ(counter.erased - erased, 2) << "the copied entries are deleted";
}

TEST_F(ContextMenusTest, ClassKeysOfBlockReferences) {
    // Block names ignore case within a drawing, so the lower-case one gets a drawing of its own.
    CFxDatabaseImplPtr db = NewDrawing(), other = NewDrawing();
    // Adds a block of the given name to the drawing and one reference to it in model space, and
    // returns the id of the reference. A path makes the block an external reference.
    auto insert = [](CFxDatabaseImpl* into, const char* name, const char* path, bool attributed) {
        OdDbSymbolTablePtr blocks =
            OdDbSymbolTable::cast(into->getBlockTableId().safeOpenObject(OdDb::kForWrite));
        OdDbBlockTableRecordPtr model =
            OdDbBlockTableRecord::cast(into->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(OdString(name));
        block->setPathName(OdString(path));
        // The block goes into the table before its id is used, because an object has no valid id
        // until it belongs to a drawing.
        blocks->add(block);
        OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
        reference->setBlockTableRecord(block->objectId());
        const OdDbObjectId id = model->appendOdDbEntity(reference);
        if (attributed)
            reference->appendAttribute(OdDbAttributePtr(OdDbAttribute::createObject()));
        return id;
    };
    const std::string reference = "OdDbBlockReference";
    struct Case {
        const char* name;
        OdDbObjectId id;
        std::vector<std::string> keys;
    };
    // The expected keys run from the most special to the class name. VNOTE also has an attribute
    // and so gives all three of its keys, while "vnote" gives just the class name, which shows
    // that this name is compared with its letter case. The references are made while the table is
    // filled, before the loop starts.
    const Case cases[] = {
        {"VNOTE", insert(db.get(), "VNOTE", "", true), {"VNOTE", "ATTBLOCKREF", reference}},
        {"vnote is not special", insert(other.get(), "vnote", "", false), {reference}},
        {"attributes", insert(db.get(), "B1", "", true), {"ATTBLOCKREF", reference}},
        {"external reference", insert(db.get(), "X1", "/tmp/other.dwg", false), {"XREF", reference}},
        {"plain block", insert(db.get(), "B2", "", false), {reference}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CFxString> keys;
        EXPECT_TRUE(FxClassKeys(OdDbBlockReference::desc(), c.id, keys));
        std::vector<std::string> texts;
        for (const CFxString& key : keys)
            texts.push_back(key.toUtf8());
        EXPECT_EQ(texts, c.keys);
    }
    std::vector<CFxString> keys;
    // A null id is accepted for a line, as the class alone decides its key. Only block references
    // need a look at the object.
    EXPECT_TRUE(FxClassKeys(OdDbLine::desc(), OdDbObjectId(), keys)) << "other classes are not opened";
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].toUtf8(), "OdDbLine");
    // Here the class says block reference but the id is that of a line. The call fails and the
    // list still holds one key.
    EXPECT_FALSE(FxClassKeys(OdDbBlockReference::desc(), AddLine(db.get()), keys)) << "not a reference";
    EXPECT_EQ(keys.size(), 1u);
}

TEST_F(ContextMenusTest, MouseButtonsAreEnterByShortcutMenuElseTheFirstGroupsBinding) {
    CFxUIGroupImpl* a = AddGroup("A");
    CFxUIGroupImpl* b = AddGroup("B");
    // Button 3 is bound in both groups, so the result shows which group wins. Plain button 2 is
    // bound in B alone, so finding it takes the search past A.
    Bind(a, 0, 3, "A3");
    Bind(a, 1, 2, "AS2");
    Bind(b, 0, 2, "B2");
    Bind(b, 0, 3, "B3");
    Bind(b, 2, 2, "BC2")->SetObsolete(true);
    // The typed text makes Enter recognizable: it arrives as "plain 1000 [4 ]".
    state.typedText = CFxString("4");
    struct Case {
        const char* name;
        short shortcutMenu;
        bool command;
        bool selected;
        int button;
        int modifier;
        const char* result;
    };
    // With 11 the click goes to the binding, idle or not. With 0 it is Enter for buttons 2 and 3
    // alike. 1 lacks bit 2, so a click with a selection is Enter too. Shift goes to the bindings
    // even with 0, and a Shift click on button 3, which has none, does nothing.
    const Case cases[] = {
        {"11 idle dispatches", 11, false, false, 2, 0, "B2"},
        {"11 with a selection dispatches", 11, false, true, 2, 0, "B2"},
        {"11 during a command dispatches", 11, true, false, 2, 0, "B2"},
        {"0 is Enter", 0, false, false, 2, 0, "enter"},
        {"0 makes the middle button Enter too", 0, true, false, 3, 0, "enter"},
        {"1 with a selection is Enter", 1, false, true, 2, 0, "enter"},
        {"Shift is never Enter", 0, false, false, 2, 1, "AS2"},
        {"Shift without a binding does nothing", 11, false, false, 3, 1, ""},
        {"the first group wins", 11, false, false, 3, 0, "A3"},
        {"an obsolete button does nothing", 11, false, false, 2, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        context.ran.clear();
        state.shortcutMenu = c.shortcutMenu;
        state.commandRunning = c.command;
        state.selection = c.selected ? std::vector<OdDbObjectId>(1) : std::vector<OdDbObjectId>();
        ui.RunMouseButtonAction(c.button, c.modifier);
        // Reduces both records to one word. Sent input comes before a definition that ran, and
        // input other than the expected Enter is reported as it is, so a failure shows what was
        // sent.
        const std::string result = !sent.empty()
                                       ? (sent.front() == "plain 1000 [4 ]" ? "enter" : sent.front())
                                   : context.ran.empty() ? ""
                                                         : context.ran.front();
        EXPECT_EQ(result, c.result);
    }
    state.document = nullptr;
    // 0 would make this click Enter, as in the table, so an empty record is due to the missing
    // drawing.
    state.shortcutMenu = 0;
    sent.clear();
    ui.RunMouseButtonAction(2, 0);
    EXPECT_TRUE(sent.empty()) << "nothing without a drawing";
}

TEST_F(ContextMenusTest, MiddleDoubleClickRunsTheFirstGroupsDefinition) {
    // B is added before A, yet ZOOMA is expected: the order of the names decides, and one
    // definition runs, not one per group.
    CFxUIGroupImpl* b = AddGroup("B");
    CFxUIGroupImpl* a = AddGroup("A");
    // No group has a definition for this click yet, so nothing may run.
    ui.RunMiddleButtonDoubleClick();
    EXPECT_TRUE(context.ran.empty());
    b->SetMiddleButtonDoubleClick(Command(b, "ZOOMB"));
    a->SetMiddleButtonDoubleClick(Command(a, "ZOOMA"));
    ui.RunMiddleButtonDoubleClick();
    EXPECT_EQ(context.ran, std::vector<std::string>{"ZOOMA"});
}

TEST_F(ContextMenusTest, DoubleClickActionsBySpecialKeyThenClassName) {
    CFxUIGroupImpl* a = AddGroup("A");
    CFxUIGroupImpl* b = AddGroup("B");
    // Adds an action for one class key to a group and gives it a new definition with the id to
    // look for in `context.ran`.
    auto act = [&](CFxUIGroupImpl* into, const char* key, const char* id) {
        CFxUIDoubleClickAction* action = ui.CreateDoubleClickAction(CFxString(key));
        action->SetDefinition(Command(into, id));
        into->GetDoubleClickActions()->Add(action);
        return action;
    };
    // Group B answers to both keys of the selected object, so the result shows which key is tried
    // first.
    act(b, "VNOTE", "BVNOTE");
    act(b, "OdDbBlockReference", "BREF");
    state.selection.resize(1);
    state.classKeys = {CFxString("VNOTE"), CFxString("OdDbBlockReference")};
    ui.RunDoubleClickAction();
    EXPECT_EQ(context.ran, std::vector<std::string>{"BVNOTE"}) << "the special key before the class name";
    // The search goes group by group and tries all the keys within one. A has no VNOTE action but
    // does have the class name, so AREF runs before B's VNOTE is looked at.
    act(a, "OdDbBlockReference", "AREF");
    context.ran.clear();
    ui.RunDoubleClickAction();
    EXPECT_EQ(context.ran, std::vector<std::string>{"AREF"}) << "an earlier group's class name wins";

    context.ran.clear();
    // Each change alone must stop the action. The state is restored after each one so that they do
    // not add up, and the record is not cleared in between, so a run in any pass is still seen at
    // the end.
    for (auto change : std::vector<std::function<void()>>{
             [&] { state.selection.resize(2); }, [&] { state.selection.clear(); },
             [&] { state.commandRunning = true; }, [&] { state.classKeysFailed = true; },
             [&] { state.document = nullptr; }}) {
        const FxClickState saved = state;
        change();
        ui.RunDoubleClickAction();
        state = saved;
    }
    EXPECT_TRUE(context.ran.empty()) << "two objects, none, a command, no reference, no drawing";
    // B still has usable actions for both keys, so the empty record shows that an obsolete match
    // ends the search instead of passing it on.
    a->GetDoubleClickActions()->GetItem(0)->SetObsolete(true);
    ui.RunDoubleClickAction();
    EXPECT_TRUE(context.ran.empty()) << "an obsolete action runs nothing";
}

TEST_F(ContextMenusTest, ButtonsAndDoubleClickActionsInFilesAndCuiImports) {
    // The XML below has no definitions of its own, so the ones it refers to are made first.
    Command(group, "D1");
    Command(group, "D2");
    QDomDocument document;
    const QDomElement element = Parse(document, R"(<group name="Main" id="Main">
        <mouse_clicks><click name="no number" definition_ref="D1"/><click name="x" button_num="x"/>
            <click name="old" button_num="2" obsolete="TRUE"/></mouse_clicks>
        <mouse_shift_clicks><click name="pan" definition_ref="D2" button_num="3"/></mouse_shift_clicks>
        <double_click_actions><action name="Edit" class="OdDbLine" definition_ref="D1"/>
            <action name="Gone" class="OdDbCircle" obsolete="True"/><other/></double_click_actions>
        </group>)");
    ASSERT_TRUE(group->ReadGroupElement(element));
    auto* plain = group->Buttons(false, 0);
    // Three clicks are read and two stay, as the obsolete one is dropped. The flag is written
    // "TRUE" here and "True" in the actions, and both count.
    ASSERT_EQ(plain->GetCount(), 2);
    EXPECT_EQ(plain->GetItem(0)->GetButtonNumber(), 0) << "no button_num";
    EXPECT_EQ(plain->GetItem(0)->GetDefinition(), group->GetItemDefinitions()->Find(CFxString("D1")));
    EXPECT_EQ(plain->GetItem(1)->GetButtonNumber(), 0) << "not a number";
    EXPECT_EQ(group->Buttons(false, 1)->FindByButtonNumber(3)->GetName().toUtf8(), "pan");
    // Of the three children, one is obsolete and one is not an action element.
    ASSERT_EQ(group->GetDoubleClickActions()->GetCount(), 1) << "obsolete actions are dropped";
    EXPECT_EQ(group->GetDoubleClickActions()->FindByClassName(CFxString("OdDbLine"))->GetName().toUtf8(),
              "Edit");
    // Written and read back the same.
    QDomDocument rewritten;
    const QDomElement again = Parse(rewritten, Written(*group).toStdString()).firstChildElement("group");
    CFxUIGroupImpl* copy = AddGroup("Copy");
    // References are resolved within the group that reads them, so the copy needs definitions of
    // its own. The check on D2 below compares with the copy's and not with those of the first
    // group.
    Command(copy, "D1");
    Command(copy, "D2");
    ASSERT_TRUE(copy->ReadGroupElement(again));
    // Both buttons have the number 0 and both survive, so a number need not be unique in a list.
    EXPECT_EQ(copy->Buttons(false, 0)->GetCount(), 2);
    CFxUIButton* pan = copy->Buttons(false, 1)->FindByButtonNumber(3);
    ASSERT_NE(pan, nullptr);
    EXPECT_EQ(pan->GetName().toUtf8(), "pan");
    EXPECT_EQ(pan->GetDefinition(), copy->GetItemDefinitions()->Find(CFxString("D2")));
    CFxUIDoubleClickAction* edit = copy->GetDoubleClickActions()->FindByClassName(CFxString("OdDbLine"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetName().toUtf8(), "Edit");

    // CUI: buttons numbered from 2 by the items that import, actions without a class key.
    CFxUIGroupImpl* imported = AddGroup("Imported");
    // D1 and D3 exist in the group and "missing" does not, so one item of the first button group
    // cannot be imported.
    Command(imported, "D1");
    Command(imported, "D3");
    auto item = [](const char* id) {
        return std::string("<ButtonItem><MenuItem><MacroRef MenuMacroID=\"") + id +
               "\"/></MenuItem></ButtonItem>";
    };
    QDomDocument cui;
    const QDomElement menuGroup =
        Parse(cui, "<MenuGroup><MenuRoot><MouseButtonRoot><ButtonGroup><Alias>A</Alias>" + item("D1") +
                       item("missing") + item("D3") + "</ButtonGroup><ButtonGroup>" + item("D3") +
                       "</ButtonGroup></MouseButtonRoot><DoubleClickRoot>"
                       "<DoubleClickAction><Name>Edit</Name><MenuItem><MacroRef "
                       "MenuMacroID=\"D1\"/></MenuItem></DoubleClickAction>"
                       "</DoubleClickRoot></MenuRoot></MenuGroup>");
    imported->ImportCuiGroup(menuGroup);
    auto* buttons = imported->Buttons(false, 0);
    // The numbers count the items that were imported, not their places: D1 gets 2 and D3 gets 3,
    // although D3 stands third in its group.
    ASSERT_EQ(buttons->GetCount(), 2);
    EXPECT_EQ(buttons->GetItem(0)->GetButtonNumber(), 2);
    EXPECT_EQ(buttons->GetItem(1)->GetButtonNumber(), 3);
    EXPECT_EQ(buttons->GetItem(1)->GetName().toUtf8(), "D3");
    // The place of a button group gives its modifier: the first is the plain list, the second the
    // Shift list. There is no third, so that list stays empty.
    EXPECT_EQ(imported->Buttons(false, 1)->GetCount(), 1);
    EXPECT_EQ(imported->Buttons(false, 2)->GetCount(), 0);
    ASSERT_EQ(imported->GetDoubleClickActions()->GetCount(), 1);
    EXPECT_TRUE(imported->GetDoubleClickActions()->GetItem(0)->GetClassName().isEmpty());
    state.selection.resize(1);
    // The key equals the class name of the imported action, so a plain comparison would find it.
    // It must still not run.
    state.classKeys = {CFxString("")};
    ui.RunDoubleClickAction();
    EXPECT_TRUE(context.ran.empty()) << "an imported action is never chosen";
}

TEST_F(ContextMenusTest, MenuStateRequests) {
    CFxUIWorkspace* workspace = ui.CreateWorkspace(CFxString("W"), CFxString());
    group->SetMain(true);
    // File holds Open, while Top has no entries. That gives the requests a nested entry, a
    // top-level one and a menu with entries to address.
    auto* file = new CFxUIMenuItemImpl(0, CFxString(), CFxString(), CFxString());
    file->SetName(CFxString("File"));
    file->SetDefinition(Command(group, "ID_FILE"));
    auto* open = new CFxUIMenuItemImpl(0, CFxString(), CFxString(), CFxString());
    open->SetName(CFxString("Open"));
    open->SetDefinition(Command(group, "ID_OPEN"));
    file->GetSubItems()->Add(open);
    auto* top = new CFxUIMenuItemImpl(0, CFxString(), CFxString(), CFxString());
    top->SetName(CFxString("Top"));
    top->SetDefinition(Command(group, "ID_TOP"));
    group->GetMenus()->Add(file);
    group->GetMenus()->Add(top);
    // A recognizable start value shows which requests leave the result alone.
    CFxString result("untouched");
    EXPECT_EQ(ui.MenuStateRequest(CFxString("P1.1=~"), result), 5000) << "no workspace is current";
    EXPECT_EQ(open->GetName().toUtf8(), "Open");
    ASSERT_TRUE(ui.AddWorkspace(workspace));
    // The P requests address the menus of the current workspace by position, while the G requests
    // look in the group, so File is put in both.
    workspace->GetMenus()->Add(file);
    ui.SetCurrentWorkspace(workspace);

    struct Case {
        const char* request;
        int code;
        const char* top;  // the caption of the group's top-level entry afterwards
        const char* open; // the caption of File/Open afterwards
        const char* result;
    };
    // The rows build on each other: captions and result carry over from one to the next. "~" is
    // put before the caption, a second one gives "~~Top", and an empty value takes one mark off
    // again. "?" returns the mark and "#?" the whole request with it, both with 5100. The two
    // characters of "!." count as one mark. A position, group or entry that is not found still
    // answers 5000 and changes nothing, as do "+" and "-".
    const Case cases[] = {
        {"", 5100, "Top", "Open", "untouched"},
        {"g Main.id_top=~", 5000, "Top", "Open", "untouched"},
        {"GMain.id_top=~", 5000, "~Top", "Open", "untouched"},
        {"GMain.ID_TOP= ~ ", 5000, "~~Top", "Open", "untouched"},
        {"GMain.ID_TOP=", 5000, "~Top", "Open", "untouched"},
        {"GMain.ID_TOP=#?", 5100, "~Top", "Open", "GMain.ID_TOP=~"},
        {"GMain.ID_TOP=?", 5100, "~Top", "Open", "~"},
        {"GMain.ID_TOP=", 5000, "Top", "Open", "~"},
        {"GMain.ID_OPEN=~", 5000, "Top", "Open", "~"},
        {"GNone.ID_TOP=~", 5000, "Top", "Open", "~"},
        {"P1.1=!.", 5000, "Top", "!.Open", "~"},
        {"P1.1=?", 5100, "Top", "!.Open", "!."},
        {"P1.1=", 5000, "Top", "Open", "!."},
        {"P1.1=~", 5000, "Top", "~Open", "!."},
        {"P0.1=", 5000, "Top", "~Open", "!."},
        {"Pa.1=", 5000, "Top", "~Open", "!."},
        {"P1.2=", 5000, "Top", "~Open", "!."},
        {"P1=", 5000, "Top", "~Open", "!."},
        {"P1.1=+", 5000, "Top", "~Open", "!."},
        {"P1.1=-", 5000, "Top", "~Open", "!."},
        {"P1.1=?", 5100, "Top", "~Open", "~"},
        {"M=no dollar", 5000, "Top", "~Open", "~"},
        {"M=$(+,1,2)", 5100, "Top", "~Open", "3"},
        {"M=$(getvar,nosuchvariable)", -5001, "Top", "~Open", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        // The same `result` is passed in each pass, so a request that writes none is expected to
        // leave the value of an earlier row. The last row is the exception: its unknown variable
        // gives an error code and an empty result.
        EXPECT_EQ(ui.MenuStateRequest(CFxString(c.request), result), c.code);
        EXPECT_EQ(top->GetName().toUtf8(), c.top);
        EXPECT_EQ(open->GetName().toUtf8(), c.open);
        EXPECT_EQ(result.toUtf8(), c.result);
    }
    EXPECT_EQ(ui.MenuStateRequest(CFxString("GMain.ID_FILE=~"), result), 5000);
    EXPECT_EQ(file->GetName().toUtf8(), "File") << "a menu with entries is not changed";
    // File hangs in the group's menus as well, so it is taken out of the workspace here and one
    // list is left to hold it at teardown.
    workspace->GetMenus()->Clear(false);
}

TEST_F(ContextMenusTest, KeywordActionsOfThePrompt) {
    auto* document = static_cast<CFxDocumentImpl*>(services.documents.active);
    FakeUserIO& io = UserIO(document);
    CFxKeywordsResolver resolver;
    io.resolver = &resolver;
    // Builds the actions for the menu or the toolbar and returns whether any were offered, with
    // each as "shown text=keyword sent". The texts are copied before the actions are deleted.
    auto build = [](bool toolbar) {
        QList<QAction*> actions;
        const bool offered = BuildKeywordActions(actions, toolbar);
        std::vector<std::string> texts;
        for (QAction* action : actions) {
            auto* keyword = static_cast<CFxKeywordAction*>(action);
            texts.push_back(keyword->GetText().toUtf8() + "=" + keyword->GetKeyword().toUtf8());
        }
        qDeleteAll(actions);
        return std::make_pair(offered, texts);
    };
    using Texts = std::vector<std::string>;
    EXPECT_FALSE(build(false).first) << "no keywords in the request";

    // The request has three keywords, but the brackets in the prompt decide which of them are
    // offered below.
    resolver.SetKeywords({CFxString("_Undo"), CFxString("_Up"), CFxString("_Close")},
                         {CFxString("Undo"), CFxString("Up"), CFxString("Close")});
    io.prompt = CFxString("\nNext point or [Undo/Close]: ");
    // Up also starts with U but is not in this prompt, so it does not stand in the way of the
    // short form of Undo.
    EXPECT_EQ(build(false), std::make_pair(true, Texts{"Undo=U", "Close=C"})) << "unique abbreviations";
    io.prompt = CFxString("Next point or [Undo/Up]: ");
    // With Undo and Up both offered, U would fit either, so each sends its whole keyword.
    EXPECT_EQ(build(true), std::make_pair(true, Texts{"Undo=Undo", "Up=Up"}))
        << "ambiguous: the whole keyword";
    // _FENCE is in the prompt but not among the keywords of the request, and the menu and the
    // toolbar treat that differently.
    io.prompt = CFxString("[_FENCE/Close]");
    EXPECT_EQ(build(false).second.size(), 2u) << "the menu offers _FENCE";
    EXPECT_EQ(build(true), std::make_pair(true, Texts{"Close=C"})) << "the toolbar does not";

    io.prompt = CFxString("\nof ");
    // This prompt has no brackets to take keywords from, although the resolver still holds three.
    EXPECT_FALSE(build(false).first) << "the prompt of an object snap is empty";
    EXPECT_FALSE(build(true).first) << "no fallback applies";
    io.pending = true;
    hostServices.setINITGETFLAG(1);
    EXPECT_EQ(build(true).second.size(), 3u) << "a pending request with INITGETFLAG 1 offers its own";
    // Both conditions are undone, so the selection flag set next is the one thing that can bring
    // the keywords back.
    hostServices.setINITGETFLAG(0);
    io.pending = false;
    io.prompt = CFxString("Select objects: ");
    io.flags = CFxUserIO::kEntitySelection;
    // Shortening goes by all the keywords on offer: Undo and Up collide on U, while Close is still
    // sent as C.
    EXPECT_EQ(build(true), std::make_pair(true, Texts{"Undo=Undo", "Up=Up", "Close=C"}))
        << "a selection request gets its own keywords on the toolbar";
    EXPECT_FALSE(build(false).first) << "but not in the menu";
    io.flags = 0;
    // The resolver is a local variable, so the pointer to it is taken back before the function
    // ends.
    io.resolver = nullptr;
}

} // namespace
