// Menu items and their lists: the "menu" element's edge cases, UIDs, removal from workspaces,
// context-menu lookup, copies and use counts, automation items and CUI entries.
#include "CustomizationModelFixture.h"

#include "CFxUICOMMenuItemImpl.h"
#include "CFxUIWorkspaceImpl.h"

namespace {

// Every test starts with one definition of its own, ID_LINE with the macro _LINE, in the fixture's
// group. Nothing uses it yet, so the use counts checked below start from zero.
class MenuItemsTest : public CustomizationModelTest {
protected:
    void SetUp() override {
        CustomizationModelTest::SetUp();
        line = Define(group, "ID_LINE", "_LINE");
    }
    // Reads the "menus" (or another list) element into the group's pull-down menus.
    void ReadMenus(const std::string& menus) {
        // Parse hands back an element of this document, so the document is kept alive here until
        // ReadXml has returned.
        QDomDocument document;
        EXPECT_TRUE(group->Menus().ReadXml(Parse(document, menus), group));
    }
    // The item is in no list until a test adds it. Its last two strings are empty, so whether it
    // has a UID afterwards depends on its type: type 0 has none, type 2 gets one at creation.
    CFxUIMenuItemImpl* NewItem(int type = 0, const char* objectClass = "") {
        return static_cast<CFxUIMenuItemImpl*>(
            ui.CreateMenuItem(type, CFxString(objectClass), CFxString(), CFxString()));
    }
    CFxUIItemDefinitionImpl* line = nullptr;
};

// One "menu" element and what reading it gives.
struct ReadCase {
    const char* name;
    const char* element;
    // Menus left in the group after the read. With 0 the fields below are not checked, because
    // there is no item to look at.
    int count;
    bool separator;
    // The expected class is the text behind the OBJECT_ prefix of an alias, or empty if no alias
    // has that prefix.
    const char* objectClass;
    int type;
};

// An element becomes a separator when it has neither a name nor a definition the group knows,
// whatever its type. The last OBJECT_ alias gives the class and only the prefix is cut off, so
// OBJECT_CIRCLE_2 gives CIRCLE_2. The prefix must be in upper case, while obsolete also accepts
// TRUE. A type that is not a number reads as 0.
TEST_F(MenuItemsTest, ReadingAMenuElementCoversTheEdgeCases) {
    const ReadCase cases[] = {
        {"unknown ref and empty name", "<menu definition_ref='ID_NONE'/>", 1, true, "", 0},
        {"known ref", "<menu definition_ref='ID_LINE'/>", 1, false, "", 0},
        {"two OBJECT_ aliases",
         "<menu type='5'><aliases><alias Alias='OBJECT_LINE'/><alias "
         "Alias='OBJECT_CIRCLE_2'/></aliases></menu>",
         1, true, "CIRCLE_2", 5},
        {"lower-case object_", "<menu><aliases><alias Alias='object_LINE'/></aliases></menu>", 1, true, "",
         0},
        {"TRUE obsolete", "<menu name='x' obsolete='TRUE'/>", 0, false, "", 0},
        {"yes is not obsolete", "<menu name='x' obsolete='yes'/>", 1, false, "", 0},
        {"bad type", "<menu name='x' type='abc'/>", 1, false, "", 0},
        {"second aliases ignored",
         "<menu type='3'><aliases/><aliases><alias Alias='OBJECT_X'/></aliases></menu>", 1, true, "", 3},
    };
    for (const ReadCase& c : cases) {
        // Reading adds to the list, so the menus of the case before must go first or the count
        // would include them.
        group->Menus().Clear(true);
        ReadMenus(std::string("<menus>") + c.element + "</menus>");
        ASSERT_EQ(group->GetMenus()->GetCount(), c.count) << c.name;
        if (c.count == 0)
            continue;
        CFxUIMenuItemImpl* item = Item(group->GetMenus(), 0);
        EXPECT_EQ(item->IsSeparator(), c.separator) << c.name;
        EXPECT_EQ(item->GetObjectClass(), CFxString(c.objectClass)) << c.name;
        EXPECT_EQ(item->GetType(), c.type) << c.name;
    }
    group->Menus().Clear(true);
    // Although the class comes from one alias only, the item keeps both in their order, and the
    // group finds the same item by either.
    ReadMenus("<menus><menu><aliases><alias Alias='OBJECT_LINE'/><alias "
              "Alias='OBJECT_ARC'/></aliases></menu></menus>");
    CFxUIMenuItemImpl* both = Item(group->GetMenus(), 0);
    EXPECT_EQ(both->GetAliases(),
              (std::vector<CFxString>{CFxString("OBJECT_LINE"), CFxString("OBJECT_ARC")}));
    EXPECT_EQ(group->FindAliasValue(CFxString("OBJECT_LINE")), both);
    EXPECT_EQ(group->FindAliasValue(CFxString("OBJECT_ARC")), both);
}

// A menu without a definition (a sub-menu, a separator) writes no "definition_ref".
TEST_F(MenuItemsTest, WritingOmitsTheDefaultsButAlwaysWritesTheName) {
    CFxUIMenuItemImpl* menu = NewItem();
    group->GetMenus()->Add(menu);
    QDomDocument document;
    QDomElement parent = document.createElement("menus");
    document.appendChild(parent);
    group->Menus().WriteXml(parent);
    const QDomElement written = parent.firstChildElement("menu");
    EXPECT_EQ(written.attribute("UID"), menu->GetUID().toQString());
    // The item has no name, so this shows the attribute is written even when empty.
    EXPECT_TRUE(written.hasAttribute("name"));
    EXPECT_FALSE(written.hasAttribute("definition_ref"));
    EXPECT_FALSE(written.hasAttribute("type"));
    EXPECT_FALSE(written.hasAttribute("obsolete"));
    EXPECT_TRUE(written.firstChildElement("aliases").isNull());
}

TEST_F(MenuItemsTest, OnlyTopLevelAddGivesAUidAndRemoveLeavesEveryWorkspaceEveryTime) {
    CFxUIMenuItemImpl* menu = NewItem();
    EXPECT_TRUE(menu->GetUID().isEmpty());
    EXPECT_FALSE(NewItem(2)->GetUID().isEmpty());
    CFxUIMenuItemImpl* entry = NewItem();
    // Adding to a sub-menu succeeds but gives no UID; only adding to the group's own list does.
    EXPECT_TRUE(menu->GetSubItems()->Add(entry));
    EXPECT_TRUE(entry->GetUID().isEmpty());
    EXPECT_FALSE(group->GetMenus()->Add(nullptr));
    EXPECT_TRUE(group->GetMenus()->Add(menu));
    EXPECT_EQ(menu->GetUID().length(), 38);
    // The entry joined the menu before the menu had a group, so adding the menu must pass the
    // group down to its sub-items.
    EXPECT_EQ(entry->GetGroup(), group);

    auto* first = new CFxUIWorkspaceImpl(&ui, CFxString("One"), CFxString());
    auto* second = new CFxUIWorkspaceImpl(&ui, CFxString("Two"), CFxString());
    ui.AddWorkspace(first);
    ui.AddWorkspace(second);
    first->GetMenus()->Add(menu);
    // The same menu is listed twice in one workspace on purpose: a single removal from the group
    // has to take out both places, not just the first.
    first->GetMenus()->Add(menu);
    second->GetMenus()->Add(menu);
    EXPECT_FALSE(first->GetMenus()->Remove(entry));
    EXPECT_TRUE(group->GetMenus()->Remove(menu));
    EXPECT_EQ(first->GetMenus()->GetCount(), 0);
    EXPECT_EQ(second->GetMenus()->GetCount(), 0);
    EXPECT_FALSE(group->GetMenus()->Remove(menu));
    // Remove only takes the menu out of the lists and does not free it, so it is deleted here.
    ui.DeleteMenuItem(menu);
}

TEST_F(MenuItemsTest, InsertAfterPutsItemsBehindTheirNeighbourOrAtTheFront) {
    CFxUIMenuItemCollectionImpl list;
    CFxUIMenuItemImpl a(0, CFxString(), CFxString(), CFxString("a")),
        b(0, CFxString(), CFxString(), CFxString("b")), c(0, CFxString(), CFxString(), CFxString("c")),
        absent(0, CFxString(), CFxString(), CFxString());
    EXPECT_TRUE(list.Add(&a));
    EXPECT_TRUE(list.InsertAfter(&a, &b));
    // A null neighbour means the front. The list goes from a to a, b and then to c, a, b, which
    // the index checks below rely on.
    EXPECT_TRUE(list.InsertAfter(nullptr, &c));
    EXPECT_FALSE(list.InsertAfter(&absent, &c));
    EXPECT_EQ(list.GetItem(0), &c);
    EXPECT_EQ(list.GetItem(2), &b);
    EXPECT_EQ(list.GetItem(3), nullptr);
    EXPECT_EQ(list.GetItem(-1), nullptr);
    EXPECT_EQ(list.FindByUID(CFxString("b")), &b);
    EXPECT_EQ(list.FindByUID(CFxString("B")), nullptr);
    // The items live on the stack, so the list is emptied without deleting them.
    list.Clear(false);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(MenuItemsTest, FindContextMenuMatchesByTypeAndForObjectsByClassInAnyCase) {
    CFxUIMenuItemImpl* edit = NewItem(3);
    CFxUIMenuItemImpl* command = NewItem(4);
    CFxUIMenuItemImpl* circle = NewItem(5, "Circle");
    CFxUIMenuItemImpl* line5 = NewItem(5, "LINE");
    for (CFxUIMenuItemImpl* item : {edit, command, circle, line5})
        group->GetContextMenus()->Add(item);
    const CFxUIMenuItemCollectionImpl& menus = group->ContextMenus();
    // Type 5 needs a class: without one nothing is found, although two items of that type are
    // listed.
    EXPECT_EQ(menus.FindContextMenu(5, CFxString(), CFxString()), nullptr);
    EXPECT_EQ(menus.FindContextMenu(5, CFxString("line"), CFxString()), line5);
    EXPECT_EQ(menus.FindContextMenu(5, CFxString("ARC"), CFxString()), nullptr);
    // For the other types the type alone decides, so a name that matches nothing still finds the
    // item.
    EXPECT_EQ(menus.FindContextMenu(4, CFxString(), CFxString("ANYTHING")), command);
    EXPECT_EQ(menus.FindContextMenu(3, CFxString(), CFxString()), edit);
    EXPECT_EQ(menus.FindContextMenu(2, CFxString(), CFxString()), nullptr);
}

// Each copied entry counts as one more user of its definition, and destroying the copy gives that
// use back.
TEST_F(MenuItemsTest, CopiesHoldUsesOfTheirOwnSoADefinitionInUseIsNeverRemoved) {
    CFxUIMenuItemImpl* menu = NewItem(2);
    group->GetContextMenus()->Add(menu);
    CFxUIMenuItemImpl* entry = NewItem();
    menu->GetSubItems()->Add(entry);
    entry->SetName(CFxString("Line"));
    entry->SetDefinition(line);
    EXPECT_EQ(line->GetUseCount(), 1);
    {
        // Copying the menu copies its entry too, which takes the count from 1 to 2. The copied
        // list below makes it 3, and leaving the block returns it to 1.
        CFxUIMenuItemImpl shown(*menu);
        EXPECT_EQ(line->GetUseCount(), 2);
        CFxUIMenuItemCollectionImpl copies(group->ContextMenus());
        EXPECT_EQ(line->GetUseCount(), 3);
        EXPECT_FALSE(copies.IsTopLevel());
    }
    EXPECT_EQ(line->GetUseCount(), 1);
    // The original entry still uses the definition, so removal is refused.
    EXPECT_FALSE(ui.RemoveItemDefinition(line));

    CFxUIMenuItemCollectionImpl appended;
    // The flag is set first to show that appending copies clears it.
    appended.SetTopLevel(true);
    appended.AppendCopies(group->ContextMenus());
    EXPECT_FALSE(appended.IsTopLevel());
    EXPECT_EQ(line->GetUseCount(), 2);
    appended.Clear(true);
    EXPECT_EQ(line->GetUseCount(), 1);

    // Turning the entry into a separator drops its definition. The count falls from 1 to 0, and
    // only then can the definition be removed.
    entry->MakeSeparator();
    EXPECT_TRUE(entry->IsSeparator());
    EXPECT_EQ(line->GetUseCount(), 0);
    EXPECT_TRUE(ui.RemoveItemDefinition(line));
    // Removal takes the definition out of the model without freeing it, so it is deleted
    // separately. The pointer must not be used after this.
    ui.DeleteItemDefinition(line);
}

TEST_F(MenuItemsTest, AnEntryTakesADefinitionOfAnotherGroupAsItsGroupsOwnCopy) {
    CFxUIGroupImpl* other = AddGroup("Other");
    CFxUIItemDefinitionImpl* foreign = Define(other, "ID_ARC", "_ARC");
    CFxUIMenuItemImpl* menu = NewItem();
    group->GetMenus()->Add(menu);
    CFxUIMenuItemImpl* entry = NewItem();
    // The entry has to reach its group through the menu before the definition is set, since that
    // group decides whether a copy is needed.
    menu->GetSubItems()->Add(entry);
    entry->SetDefinition(foreign);
    CFxUIItemDefinitionImpl* own = Find(group, "ID_ARC");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(entry->GetDefinition(), own);
    // The use is counted on the group's copy, so the other group's definition stays unused.
    EXPECT_EQ(foreign->GetUseCount(), 0);
    EXPECT_EQ(own->GetGroup(), group);
}

TEST_F(MenuItemsTest, AnAutomationItemHasItsOwnDefinitionAndIsNotWritten) {
    auto* item = new CFxUICOMMenuItemImpl;
    EXPECT_TRUE(item->IsCOMItem());
    ASSERT_NE(item->GetDefinition(), nullptr);
    EXPECT_EQ(item->GetDefinition(), item->GetOwnDefinition());
    group->GetMenus()->Add(item);
    EXPECT_EQ(static_cast<CFxUIItemDefinitionImpl*>(item->GetDefinition())->GetUseCount(), 1);
    // The space after the tag name matters: without it the enclosing menus element would match as
    // well.
    EXPECT_FALSE(Written(*group).contains("<menu "));
}

TEST_F(MenuItemsTest, CuiEntriesNeedAKnownMacroUnlessTheyAreSeparators) {
    QDomDocument document;
    CFxUIMenuItemImpl entry(0, CFxString(), CFxString(), CFxString());
    EXPECT_TRUE(entry.ImportCui(Parse(document, "<PopMenuItem UID='S' IsSeparator='true'/>"), group));
    EXPECT_TRUE(entry.IsSeparator());
    CFxUIMenuItemImpl upper(0, CFxString(), CFxString(), CFxString());
    // Unlike obsolete, IsSeparator must be exactly true in lower case. This entry therefore counts
    // as an ordinary one, and without a macro it is refused.
    EXPECT_FALSE(upper.ImportCui(Parse(document, "<PopMenuItem IsSeparator='TRUE'/>"), group));
    CFxUIMenuItemImpl known(0, CFxString(), CFxString(), CFxString());
    EXPECT_TRUE(known.ImportCui(
        Parse(document,
              "<PopMenuItem UID='K'><NameRef>Line</NameRef><MacroRef MenuMacroID='ID_LINE'/></PopMenuItem>"),
        group));
    EXPECT_EQ(known.GetUID(), CFxString("K"));
    EXPECT_EQ(known.GetName(), CFxString("Line"));
    // The macro ID is looked up in the group, so the entry shares the existing definition instead
    // of getting a new one.
    EXPECT_EQ(known.GetDefinition(), line);
}

} // namespace
