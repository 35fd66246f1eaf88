/*
 * Checks toolbar items, the collections that hold them and their XML forms. The first tests build
 * items by hand and look at what follows from what was set: alias, group, kind, icon. The XML
 * tests read a literal text into a group that already knows the definition ID_Line, so a button's
 * reference can either resolve or stay a bare name. What was read is then written to a new tree,
 * compared attribute by attribute and read again. The last two tests install local system services
 * through a global pointer, so that a settings profile or a manager stands behind the items, and
 * clear that pointer before the services go away.
 */
#include "CFxUIGroupImpl.h"
#include "CFxUIImpl.h"
#include "CFxUIItemDefinitionImpl.h"
#include "CFxUIToolbarItemImpl.h"
#include "FakeSystemServices.h"
#include "MemorySettings.h"

#include <QAction>
#include <QDomDocument>
#include <QDomElement>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One button is added before the toolbar joins the group and one after it. Both must know the
// group at the end, so joining has to pass it down to the buttons already there, and the toolbar
// has to pass it on to later ones.
TEST(ToolbarItemsTest, AGroupsToolbarsTakeItsIdInTheirAliasAndPassTheGroupOn) {
    CFxUIGroupImpl group(CFxString("Main"));
    group.SetId(CFxString("Main"));
    auto* toolbar = new CFxUIToolbarItemImpl;
    toolbar->SetUID(CFxString("ID_Draw"));
    auto* early = new CFxUIToolbarItemImpl;
    toolbar->GetSubItems()->Add(early);
    ASSERT_TRUE(group.GetToolbars()->Add(toolbar));
    auto* late = new CFxUIToolbarItemImpl;
    toolbar->GetSubItems()->Add(late);

    // The alias is the group's id, an underscore and the toolbar's UID: "Main" and "ID_Draw" give
    // "Main_ID_Draw".
    EXPECT_EQ(toolbar->GetAlias().toUtf8(), "Main_ID_Draw");
    EXPECT_EQ(toolbar->GetGroup(), &group);
    EXPECT_EQ(early->GetGroup(), &group);
    EXPECT_EQ(late->GetGroup(), &group);
    EXPECT_EQ(group.GetToolbarsInline()->FindByUID(CFxString("ID_Draw")), toolbar);
    // Lookup by UID minds the case, so the same letters in lower case find nothing.
    EXPECT_EQ(group.GetToolbars()->FindByUID(CFxString("id_draw")), nullptr);
}

TEST(ToolbarItemsTest, CollectionsRefuseNullAndDoublesAndAnswerNullOutsideTheirRange) {
    CFxUIToolbarItemImpl item;
    // The collection is given the address of a local item, so it must not delete what it holds.
    CFxUIToolbarItemCollectionImpl workspace(false, nullptr);
    EXPECT_FALSE(workspace.Add(nullptr));
    EXPECT_TRUE(workspace.Add(&item));
    EXPECT_FALSE(workspace.Add(&item));
    EXPECT_EQ(workspace.GetCount(), 1);
    // With one item only index 0 is valid; 1 and -1 lie just outside on either side and must give
    // null, not a read past the list.
    EXPECT_EQ(workspace.GetItem(1), nullptr);
    EXPECT_EQ(workspace.GetItem(-1), nullptr);
    EXPECT_TRUE(workspace.Remove(&item));
    EXPECT_FALSE(workspace.Remove(&item));
    EXPECT_EQ(workspace.GetCount(), 0);
}

TEST(ToolbarItemsTest, KindsOfSubItems) {
    // Declared before the items and therefore destroyed after them, as button still refers to it
    // when the test ends.
    CFxUIItemDefinitionImpl line(CFxString("ID_Line"), nullptr);
    // The kind follows from what is set. Nothing at all makes a separator, while a name alone is
    // enough not to be one. A resolved definition makes a command, and a reference without a
    // definition makes a flyout.
    CFxUIToolbarItemImpl separator, button, flyout, unnamed;
    button.SetDefinition(&line);
    flyout.SetDefinitionRef(CFxString("ID_Draw"));
    unnamed.SetName(CFxString("Name only"));
    EXPECT_TRUE(separator.IsSeparator());
    EXPECT_FALSE(button.IsSeparator());
    EXPECT_FALSE(unnamed.IsSeparator());
    EXPECT_FALSE(flyout.IsSeparator());
    EXPECT_EQ(flyout.GetType(), CFxUIToolbarItem::kFlyout);
    EXPECT_EQ(button.GetType(), CFxUIToolbarItem::kCommand);
    EXPECT_TRUE(button.IsExpandedInMatrix());
    // A new item is expanded and has no place in the matrix yet, which the index shows as -1.
    EXPECT_EQ(button.GetMatrixIndex(), -1);
    // Without a main window, showing changes nothing and nothing is taken out of a matrix.
    button.SetVisible(true);
    EXPECT_FALSE(button.IsVisible());
    button.SetInMatrix(true);
    // The failed detach leaves the flag as it was: being marked as in the matrix does not depend
    // on a window.
    EXPECT_FALSE(button.DetachFromMatrix());
    EXPECT_TRUE(button.IsInMatrix());
}

// A button's action shows the definition's icon for the size: a large icon even when missing, a
// small one falling back to the large one.
TEST(ToolbarItemsTest, UpdateActionIconRefreshesTheButtonsAction) {
    CFxUIItemDefinitionImpl line(CFxString("ID_Line"), nullptr);
    line.SetName(CFxString("Line"));
    line.SetDescription(CFxString("Draws lines"));
    // The folder removes itself with red.png when the test ends, so it has to live as long as the
    // icon is looked up.
    QTemporaryDir folder;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    const QString redFile = folder.filePath("red.png");
    ASSERT_TRUE(red.save(redFile));
    // Only the large icon gets a path. The non-null icon expected below for the small size can
    // therefore come only from the fallback.
    line.SetLargeIcon(CFxString(redFile), CFxString());
    CFxUIToolbarItemImpl button;
    button.SetDefinition(&line);
    // No action has been set yet, so there is nothing to refresh and the result is null, although
    // the definition is there.
    EXPECT_EQ(button.UpdateActionIcon(false), nullptr);

    QAction action("Line");
    button.SetName(CFxString("My line"));
    button.SetAction(&action);
    // Setting the action gives it the button's own name as tooltip. The refresh below replaces
    // that with the definition's name, so "My line" turns into "Line", and takes the status tip
    // from the description.
    EXPECT_EQ(action.toolTip(), "My line");
    EXPECT_EQ(button.UpdateActionIcon(false), &action);
    EXPECT_FALSE(action.icon().isNull());
    EXPECT_EQ(action.toolTip(), "Line");
    EXPECT_EQ(action.statusTip(), "Draws lines");

    CFxUIToolbarItemImpl flyout;
    flyout.SetDefinitionRef(CFxString("ID_Draw"));
    flyout.SetAction(&action);
    // The flyout has an action but no definition to take an icon from, so it answers null.
    EXPECT_EQ(flyout.UpdateActionIcon(true), nullptr);
}

} // namespace

namespace {

// EXPECT is used because ASSERT works only in functions that return void. Malformed XML marks the
// test as failed, but the caller still goes on with the element returned.
QDomElement Parse(QDomDocument& document, const char* xml) {
    EXPECT_TRUE(document.setContent(QByteArray(xml)));
    return document.documentElement();
}

// The "toolbar" children of element, in order.
std::vector<QDomElement> Toolbars(const QDomElement& element) {
    // Only direct children are collected. Buttons share the tag name "toolbar" with the toolbars
    // that hold them, so a search through all levels would mix the two.
    std::vector<QDomElement> found;
    for (QDomElement child = element.firstChildElement("toolbar"); !child.isNull();
         child = child.nextSiblingElement("toolbar"))
        found.push_back(child);
    return found;
}

// Reading and writing XML is done on the concrete collection. The cast is unchecked and holds only
// while the group's toolbars are of that type.
CFxUIToolbarItemCollectionImpl& Own(CFxUIGroupImpl& group) {
    return *static_cast<CFxUIToolbarItemCollectionImpl*>(group.GetToolbars());
}

// GoogleTest builds the fixture anew for each test, so the group starts without toolbars and
// ID_Line starts with no uses.
class ToolbarXmlTest : public ::testing::Test {
protected:
    void SetUp() override {
        group.SetId(CFxString("Main"));
        auto* line = new CFxUIItemDefinitionImpl(CFxString("ID_Line"), nullptr);
        ASSERT_TRUE(group.GetItemDefinitions()->Add(line));
    }
    // A toolbar index outside the list gives null. The tests dereference the result directly, so
    // they assert the counts first.
    CFxUIToolbarItemImpl* Sub(int toolbar, int index) {
        auto* item = static_cast<CFxUIToolbarItemImpl*>(group.GetToolbars()->GetItem(toolbar));
        return item ? static_cast<CFxUIToolbarItemImpl*>(item->GetSubItems()->GetItem(index)) : nullptr;
    }
    CFxUIGroupImpl group{CFxString("Main")};
};

// tb_draw has values that differ from a new item's and one button per case: a reference without a
// definition, the same with an explicit type 0, a reference that resolves, and an empty one.
// tb_bare leaves the toolbar-level attributes out, and tb_old has its obsolete flag in capitals to
// show that case does not matter there.
const char* const kToolbarsXml = R"(<toolbars>
  <toolbar UID="tb_draw" name="Draw" on_by_default="true" movable="false" orientation="4"
           def_x_location="7" rows="2" dock_row="1" dock_column="3">
    <toolbar name="Shapes" definition_ref="tb_shapes" orientation="4"/>
    <toolbar name="Kept" definition_ref="ID_Nowhere" type="0"/>
    <toolbar name="Line" definition_ref="ID_Line"/>
    <toolbar definition_ref=""/>
  </toolbar>
  <toolbar UID="tb_bare" name="Bare"/>
  <toolbar UID="tb_old" name="Old" obsolete="TRUE"/>
</toolbars>)";

TEST_F(ToolbarXmlTest, ReadingKeepsReferencesKindsAndTheToolbarLevelAttributes) {
    QDomDocument document;
    ASSERT_TRUE(Own(group).ReadXml(Parse(document, kToolbarsXml), &group, true));
    ASSERT_EQ(group.GetToolbars()->GetCount(), 2); // the obsolete toolbar is dropped
    auto* draw = static_cast<CFxUIToolbarItemImpl*>(group.GetToolbars()->GetItem(0));
    auto* bare = static_cast<CFxUIToolbarItemImpl*>(group.GetToolbars()->GetItem(1));
    EXPECT_EQ(draw->GetAlias().toUtf8(), "Main_tb_draw");
    EXPECT_TRUE(draw->IsOnByDefault());
    EXPECT_FALSE(draw->IsMovable());
    EXPECT_EQ(draw->GetOrientation(), 4);
    EXPECT_EQ(draw->GetDefXLocation(), 7);
    // def_y_location is missing in the XML, so it reads as 0 even beside attributes that are
    // given.
    EXPECT_EQ(draw->GetDefYLocation(), 0);
    EXPECT_EQ(draw->GetRows(), 2);
    EXPECT_EQ(draw->GetDockRow(), 1);
    EXPECT_EQ(draw->GetDockColumn(), 3);
    // Missing toolbar-level attributes read as false and 0, unlike a new item's values.
    EXPECT_FALSE(bare->IsOnByDefault());
    // The movable attribute is the exception: when missing it reads as true.
    EXPECT_TRUE(bare->IsMovable());
    EXPECT_EQ(bare->GetOrientation(), 0);
    EXPECT_EQ(bare->GetRows(), 0);
    EXPECT_EQ(CFxUIToolbarItemImpl().GetOrientation(), CFxUIToolbarItemImpl::kFloating);
    EXPECT_EQ(CFxUIToolbarItemImpl().GetDefXLocation(), 200);
    EXPECT_EQ(CFxUIToolbarItemImpl().GetRows(), 1);

    ASSERT_EQ(draw->GetSubItems()->GetCount(), 4);
    // Neither tb_shapes nor ID_Nowhere names a definition of the group. Without a type the
    // reference is taken for a flyout; the explicit type 0 keeps the second one a command, and its
    // reference text is kept too.
    EXPECT_EQ(Sub(0, 0)->GetType(), CFxUIToolbarItem::kFlyout);
    EXPECT_EQ(Sub(0, 0)->GetDefinitionRef().toUtf8(), "tb_shapes");
    // A button's orientation is not read: it keeps a new item's.
    EXPECT_EQ(Sub(0, 0)->GetOrientation(), CFxUIToolbarItemImpl::kFloating);
    EXPECT_EQ(Sub(0, 1)->GetType(), CFxUIToolbarItem::kCommand);
    EXPECT_EQ(Sub(0, 1)->GetDefinitionRef().toUtf8(), "ID_Nowhere");
    EXPECT_FALSE(Sub(0, 1)->IsSeparator());
    ASSERT_NE(Sub(0, 2)->GetDefinition(), nullptr);
    EXPECT_EQ(Sub(0, 2)->GetDefinition()->GetId().toUtf8(), "ID_Line");
    // One button resolved to ID_Line, and it counts as exactly one use.
    EXPECT_EQ(static_cast<CFxUIItemDefinitionImpl*>(Sub(0, 2)->GetDefinition())->GetUseCount(), 1);
    EXPECT_TRUE(Sub(0, 3)->IsSeparator());
    EXPECT_EQ(Sub(0, 3)->GetGroup(), &group);
}

TEST_F(ToolbarXmlTest, WritingGivesBackWhatWasReadAndLeavesRuntimeItemsOut) {
    QDomDocument document;
    ASSERT_TRUE(Own(group).ReadXml(Parse(document, kToolbarsXml), &group, true));
    // The list now holds three toolbars, but only the two that were read may reach the XML.
    auto* runtime = new CFxUIRuntimeToolbarItemImpl;
    runtime->SetName(CFxString("Program's"));
    ASSERT_TRUE(group.GetToolbars()->Add(runtime));

    QDomDocument written;
    QDomElement root = written.createElement("toolbars");
    written.appendChild(root);
    ASSERT_TRUE(Own(group).WriteXml(root, true));
    const std::vector<QDomElement> tops = Toolbars(root);
    ASSERT_EQ(tops.size(), 2u);
    EXPECT_EQ(tops[0].attribute("on_by_default"), "true");
    EXPECT_EQ(tops[0].attribute("movable"), "false");
    EXPECT_EQ(tops[0].attribute("orientation"), "4");
    EXPECT_EQ(tops[0].attribute("dock_column"), "3");
    EXPECT_FALSE(tops[0].hasAttribute("type"));
    // What was missing in the input is written out explicitly, here as "false" and "0".
    EXPECT_EQ(tops[1].attribute("on_by_default"), "false");
    EXPECT_EQ(tops[1].attribute("orientation"), "0");
    const std::vector<QDomElement> subs = Toolbars(tops[0]);
    ASSERT_EQ(subs.size(), 4u);
    EXPECT_EQ(subs[0].attribute("definition_ref"), "tb_shapes");
    // The flyout had no type in the input; its kind is now stated as 2.
    EXPECT_EQ(subs[0].attribute("type"), "2");
    EXPECT_EQ(subs[1].attribute("definition_ref"), "ID_Nowhere");
    EXPECT_FALSE(subs[1].hasAttribute("type"));
    EXPECT_EQ(subs[2].attribute("definition_ref"), "ID_Line");
    // The separator had no name attribute when read, yet both attributes are written for it.
    EXPECT_TRUE(subs[3].hasAttribute("definition_ref"));
    EXPECT_TRUE(subs[3].hasAttribute("name"));
    // Position and start-up attributes and the UID belong to the toolbar level and must not appear
    // on buttons.
    for (const QDomElement& sub : subs) {
        EXPECT_FALSE(sub.hasAttribute("orientation"));
        EXPECT_FALSE(sub.hasAttribute("on_by_default"));
        EXPECT_FALSE(sub.hasAttribute("UID"));
    }

    // Read back, the written file gives the same toolbars.
    CFxUIGroupImpl again(CFxString("Main"));
    // The second group needs its own ID_Line, otherwise the third button's reference would find no
    // definition.
    again.GetItemDefinitions()->Add(new CFxUIItemDefinitionImpl(CFxString("ID_Line"), nullptr));
    ASSERT_TRUE(Own(again).ReadXml(root, &again, true));
    ASSERT_EQ(again.GetToolbars()->GetCount(), 2);
    auto* draw = static_cast<CFxUIToolbarItemImpl*>(again.GetToolbars()->GetItem(0));
    EXPECT_EQ(draw->GetOrientation(), 4);
    EXPECT_EQ(draw->GetSubItems()->GetItem(0)->GetType(), CFxUIToolbarItem::kFlyout);
}

TEST_F(ToolbarXmlTest, AddRefusesAnItemTwiceAndRemoveReleasesTheButtonsDefinition) {
    auto* toolbar = new CFxUIToolbarItemImpl;
    toolbar->SetUID(CFxString("tb"));
    ASSERT_TRUE(group.GetToolbars()->Add(toolbar));
    EXPECT_FALSE(group.GetToolbars()->Add(toolbar));
    EXPECT_EQ(group.GetToolbars()->GetCount(), 1);

    auto* line =
        static_cast<CFxUIItemDefinitionImpl*>(group.GetItemDefinitions()->Find(CFxString("ID_Line")));
    auto* button = new CFxUIToolbarItemImpl;
    button->SetDefinition(line);
    ASSERT_TRUE(toolbar->GetSubItems()->Add(button));
    // Setting the definition and adding the button to a toolbar count as one use together, not
    // two.
    EXPECT_EQ(line->GetUseCount(), 1);
    ASSERT_TRUE(toolbar->GetSubItems()->Remove(button));
    // Removal clears the button's definition and gives its use back, so the count returns from 1
    // to 0.
    EXPECT_EQ(button->GetDefinition(), nullptr);
    EXPECT_EQ(line->GetUseCount(), 0);
    // The toolbar no longer holds the button after Remove, so the test has to delete it.
    delete button;
}

// A CUI toolbar takes its name, aliases and buttons; a button whose macro names no definition of
// the group is left out, a separator stays.
TEST_F(ToolbarXmlTest, CuiToolbarsImportTheirButtons) {
    QDomDocument document;
    const QDomElement element = Parse(document, R"(<Toolbar UID="TB_1" ToolbarVisible="show">
        <Alias>TB_1</Alias><Alias>Drawing</Alias><Name>Draw</Name>
        <ToolbarButton UID="B1"><Name>Line</Name><MacroRef MenuMacroID="ID_Line"/></ToolbarButton>
        <ToolbarButton UID="B2" IsSeparator="true"/>
        <ToolbarButton UID="B3"><Name>Gone</Name><MacroRef MenuMacroID="ID_Gone"/></ToolbarButton>
      </Toolbar>)");
    CFxUIToolbarItemImpl toolbar;
    // The result is false although the toolbar is filled, so false must not be read as "nothing
    // imported".
    EXPECT_FALSE(toolbar.ImportCui(element, &group));
    EXPECT_EQ(toolbar.GetName().toUtf8(), "Draw");
    // The alias is built from the group's id and the UID. The two Alias elements go into the
    // separate alias list.
    EXPECT_EQ(toolbar.GetAlias().toUtf8(), "Main_TB_1");
    EXPECT_EQ(toolbar.GetAliases().size(), 2u);
    ASSERT_EQ(toolbar.GetSubItems()->GetCount(), 2);
    EXPECT_EQ(toolbar.GetSubItems()->GetItem(0)->GetName().toUtf8(), "Line");
    EXPECT_NE(toolbar.GetSubItems()->GetItem(0)->GetDefinition(), nullptr);
    EXPECT_TRUE(toolbar.GetSubItems()->GetItem(1)->IsSeparator());
    toolbar.SubItems().Clear(true);
}

} // namespace

namespace {

// System services whose current profile keeps its settings in memory; no main window.
class ProfileServices : public FakeSystemServices {
public:
    // The profile is a member, so the test can fill its settings and look into them directly.
    CFxProfileManager* GetProfileManager() override { return &profile; }
    MemoryProfile profile;
};

// A toolbar's Tool Matrix place comes from the current profile when read and goes back there when
// written; a toolbar outside the matrix loses its entry.
TEST_F(ToolbarXmlTest, ToolMatrixEntriesTravelThroughTheCurrentProfile) {
    ProfileServices services;
    // The pointer is global and must be set before reading, since ReadXml reaches the profile
    // through it. It is cleared in the last line because services is a local object.
    SetFxSystemServices(&services);
    MemorySettings& settings = services.profile.settings;
    // The section ends in the toolbar's UID. The values 0 and 3 differ from a new item's expanded
    // state and index of -1, so they can only have come from the settings.
    settings.SetInt(CFxString("preferences_matrixtoolbar/toolbars/tb_draw"), CFxString("expanded"), 0);
    settings.SetInt(CFxString("preferences_matrixtoolbar/toolbars/tb_draw"), CFxString("index"), 3);
    settings.SetInt(CFxString("preferences_matrixtoolbar/toolbars/tb_draw"), CFxString("visible"), 1);
    QDomDocument document;
    ASSERT_TRUE(Own(group).ReadXml(Parse(document, kToolbarsXml), &group, true));
    auto* draw = static_cast<CFxUIToolbarItemImpl*>(group.GetToolbars()->GetItem(0));
    auto* bare = static_cast<CFxUIToolbarItemImpl*>(group.GetToolbars()->GetItem(1));
    EXPECT_TRUE(draw->IsInMatrix());
    EXPECT_FALSE(draw->IsExpandedInMatrix());
    EXPECT_EQ(draw->GetMatrixIndex(), 3);
    EXPECT_TRUE(draw->IsVisibleInMatrix());
    // Having an entry is what puts a toolbar in the matrix; tb_bare has none and keeps a new
    // item's state.
    EXPECT_FALSE(bare->IsInMatrix());
    EXPECT_TRUE(bare->IsExpandedInMatrix());

    // Written without a Tool Matrix, the index is -1; the bare toolbar writes no entry.
    bare->SetInMatrix(false);
    // Changed after reading, so that the stored 1 shows the item's state was written and not the
    // old 0 left in place.
    draw->SetExpandedInMatrix(true);
    QDomDocument written;
    QDomElement root = written.createElement("toolbars");
    written.appendChild(root);
    Own(group).WriteXml(root, true);
    // Looks up section and key in the stored values. The fallback text tells a removed entry from
    // one with an empty value.
    const auto stored = [&](const char* uid, const char* key) {
        return settings.values.value(QString("preferences_matrixtoolbar/toolbars/%1/%2").arg(uid, key),
                                     "<none>");
    };
    EXPECT_EQ(stored("tb_draw", "index"), "-1");
    EXPECT_EQ(stored("tb_draw", "expanded"), "1");
    EXPECT_EQ(stored("tb_bare", "index"), "<none>");

    draw->SetInMatrix(false);
    // Only the settings are examined after this second write, so it can reuse the same root.
    Own(group).WriteXml(root, true);
    EXPECT_EQ(stored("tb_draw", "index"), "<none>");
    SetFxSystemServices(nullptr);
}

} // namespace

namespace {

// Puts a real manager behind the global services, where toolbar items can reach it.
class ManagerServices : public FakeSystemServices {
public:
    CFxUI* GetUI() override { return &manager; }
    CFxUIImpl manager;
};

// A button moved into another group refers to that group's copy of its definition; the manager
// holds the copy like the definitions it makes, so that the button's actions run it.
TEST(ToolbarItemsTest, AButtonsDefinitionCopiedIntoItsGroupIsHeldByTheManager) {
    ManagerServices services;
    SetFxSystemServices(&services);
    {
        // The inner block destroys both groups while the manager is still alive and still set in
        // the global services.
        CFxUIGroupImpl first(CFxString("First"));
        CFxUIGroupImpl second(CFxString("Second"));
        CFxUIItemDefinition* line = services.manager.CreateItemDefinition(CFxString("ID_Line"), nullptr);
        ASSERT_TRUE(first.GetItemDefinitions()->Add(line));
        auto* button = new CFxUIToolbarItemImpl;
        button->SetDefinition(line);
        auto* toolbar = new CFxUIToolbarItemImpl;
        ASSERT_TRUE(toolbar->GetSubItems()->Add(button));
        // Here the button changes groups: it sits in the toolbar already, so joining second passes
        // the new group down to it and swaps its definition for a copy.
        ASSERT_TRUE(second.GetToolbars()->Add(toolbar));
        CFxUIItemDefinition* copy = button->GetDefinition();
        ASSERT_NE(copy, line);
        EXPECT_EQ(second.GetItemDefinitions()->Find(CFxString("ID_Line")), copy);
        EXPECT_TRUE(services.manager.HoldsItemDefinition(copy));
        // The button now uses the copy, so the original has lost its only use.
        EXPECT_EQ(static_cast<CFxUIItemDefinitionImpl*>(line)->GetUseCount(), 0);
    }
    SetFxSystemServices(nullptr);
}

} // namespace
