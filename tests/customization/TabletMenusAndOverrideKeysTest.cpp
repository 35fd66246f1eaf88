// Tablet menus (grid bounds, resizing and the uses it releases, file shapes, CUI cells) and
// temporary override keys (lookup, removal, file and CUI import).
#include "CustomizationModelFixture.h"

#include "CFxUITabletMenuImpl.h"
#include "CFxUITempOverrideKeyImpl.h"
#include "OdError.h"

namespace {

class TabletMenusTest : public CustomizationModelTest {
protected:
    void SetUp() override {
        CustomizationModelTest::SetUp();
        line = Define(group, "ID_LINE", "_LINE");
        ortho = Define(group, "ID_ORTHO", "^O");
        snap = Define(group, "ID_SNAP", "^F");
    }
    // Makes a menu in the group and sizes it before filling, since a cell outside the grid is
    // refused. Each filled cell counts as one use of the definition, so a 3 by 4 grid gives 12.
    // With nullptr as fill the cells stay empty.
    CFxUITabletMenuImpl* Grid(int rows, int columns, CFxUIItemDefinition* fill) {
        auto* menu = static_cast<CFxUITabletMenuImpl*>(ui.CreateTabletMenu());
        EXPECT_TRUE(group->GetTabletMenus()->Add(menu));
        EXPECT_TRUE(menu->SetRowCount(rows));
        EXPECT_TRUE(menu->SetColumnCount(columns));
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column)
                menu->SetCell(row, column, fill);
        }
        return menu;
    }
    // Reads into the existing group, so menus that are already there stay. A test that wants just
    // the new ones has to remove the old ones first.
    void ReadGroup(const std::string& xml) {
        QDomDocument document;
        EXPECT_TRUE(group->ReadGroupElement(Parse(document, xml)));
    }
    CFxUIItemDefinitionImpl* line = nullptr;
    CFxUIItemDefinitionImpl* ortho = nullptr;
    CFxUIItemDefinitionImpl* snap = nullptr;
};

TEST_F(TabletMenusTest, CellsOutsideTheGridAreNullAndCannotBeSet) {
    CFxUITabletMenuImpl* menu = Grid(3, 4, line);
    // Row 2, column 3 is the last cell of a 3 by 4 grid; the checks after it step just past each
    // edge.
    EXPECT_EQ(menu->GetCell(2, 3), line);
    EXPECT_EQ(menu->GetCell(3, 0), nullptr);
    EXPECT_EQ(menu->GetCell(0, 4), nullptr);
    EXPECT_EQ(menu->GetCell(-1, 0), nullptr);
    EXPECT_FALSE(menu->SetCell(3, 0, line));
    EXPECT_FALSE(menu->SetCell(0, -1, line));
    // The two refused calls added no use: the count is still that of the 12 filled cells.
    EXPECT_EQ(line->GetUseCount(), 12);
}

TEST_F(TabletMenusTest, GridsAreBoundedAndShrinkingReleasesTheRemovedCells) {
    CFxUITabletMenuImpl* bounded = Grid(3, 0, nullptr);
    // The limit is on the product of both counts: 3 * 10923 = 32769 is refused and 3 * 10922 =
    // 32766 is accepted. A fourth row would give 43688. A refused call leaves the size as it was,
    // which the product below confirms.
    EXPECT_FALSE(bounded->SetColumnCount(10923));
    EXPECT_TRUE(bounded->SetColumnCount(10922));
    EXPECT_FALSE(bounded->SetRowCount(4));
    EXPECT_FALSE(bounded->SetRowCount(-1));
    EXPECT_EQ(bounded->GetRowCount() * bounded->GetColumnCount(), 32766);

    CFxUITabletMenuImpl* full = Grid(3, 4, line);
    EXPECT_EQ(line->GetUseCount(), 12);
    // Twelve cells become eight with two rows and four with two columns, and each removed cell
    // gives back its use of the definition.
    EXPECT_TRUE(full->SetRowCount(2));
    EXPECT_TRUE(full->SetColumnCount(2));
    EXPECT_EQ(line->GetUseCount(), 4);
    // Growing again does not bring old contents back: the new row is empty, although it held the
    // definition before.
    EXPECT_TRUE(full->SetRowCount(3));
    EXPECT_EQ(full->GetCell(2, 1), nullptr);
    // Removal releases the remaining four uses but leaves the menu itself alive, so it can be
    // tried a second time and is deleted separately.
    EXPECT_TRUE(group->GetTabletMenus()->Remove(full));
    EXPECT_FALSE(group->GetTabletMenus()->Remove(full));
    EXPECT_EQ(line->GetUseCount(), 0);
    ui.DeleteTabletMenu(full);
    // The first grid is still in the collection at index 0, so index 1 is just past the end.
    EXPECT_THROW(group->GetTabletMenus()->GetItem(1), OdError);
}

// A "menu" element of "tablet_menus" and the grid it gives.
struct ShapeCase {
    const char* name;
    const char* element;
    int rows;
    int columns;
    const char* cells; // ids row by row, "-" for an empty cell
};

TEST_F(TabletMenusTest, ReadingGivesTheGridTheShapeOfItsCounts) {
    // The written counts decide the shape. Cells without an element, or with an unknown id such as
    // ID_X, stay empty, and surplus elements are dropped. A count that is not a number becomes 0
    // and leaves the other alone, while a product that is too large or a negative count makes both
    // 0.
    const ShapeCase cases[] = {
        {"as written",
         "<menu rows_num='1' columns_num='2'><row><item definition_ref='ID_LINE'/><item "
         "definition_ref='ID_X'/></row></menu>",
         1, 2, "ID_LINE -"},
        {"fewer elements",
         "<menu rows_num='2' columns_num='2'><row><item definition_ref='ID_LINE'/></row></menu>", 2, 2,
         "ID_LINE - - -"},
        {"more elements",
         "<menu rows_num='1' columns_num='1'><row><item definition_ref='ID_LINE'/><item "
         "definition_ref='ID_SNAP'/></row><row><item definition_ref='ID_SNAP'/></row></menu>",
         1, 1, "ID_LINE"},
        {"bad counts",
         "<menu rows_num='x' columns_num='3'><row><item definition_ref='ID_LINE'/></row></menu>", 0, 3, ""},
        {"too many cells",
         "<menu rows_num='100000' columns_num='100000'><row><item definition_ref='ID_LINE'/></row></menu>", 0,
         0, ""},
        {"negative", "<menu rows_num='-2' columns_num='2'/>", 0, 0, ""},
    };
    for (const ShapeCase& c : cases) {
        // Empties the collection left by the case before, since reading adds to it. Each menu is
        // taken out before it is deleted, so the collection holds no pointer to a destroyed one.
        while (group->GetTabletMenus()->GetCount() > 0) {
            CFxUITabletMenu* menu = group->GetTabletMenus()->GetItem(0);
            group->GetTabletMenus()->Remove(menu);
            ui.DeleteTabletMenu(menu);
        }
        ReadGroup(std::string("<group><tablet_menus>") + c.element + "</tablet_menus></group>");
        ASSERT_EQ(group->GetTabletMenus()->GetCount(), 1) << c.name;
        CFxUITabletMenu* menu = group->GetTabletMenus()->GetItem(0);
        EXPECT_EQ(menu->GetRowCount(), c.rows) << c.name;
        EXPECT_EQ(menu->GetColumnCount(), c.columns) << c.name;
        std::string cells;
        for (int row = 0; row < menu->GetRowCount(); ++row) {
            for (int column = 0; column < menu->GetColumnCount(); ++column) {
                CFxUIItemDefinition* cell = menu->GetCell(row, column);
                // Cells are joined with single blanks, row by row. A grid without cells gives an
                // empty text, as the last three cases expect.
                cells += (cells.empty() ? "" : " ") + (cell ? cell->GetId().toUtf8() : std::string("-"));
            }
        }
        EXPECT_EQ(cells, c.cells) << c.name;
        // Every grid read can be written again.
        EXPECT_TRUE(Written(*group).contains("<tablet_menus>")) << c.name;
    }
}

TEST_F(TabletMenusTest, ACuiTabletMenuFillsItsCellsRowByRow) {
    QDomDocument document;
    auto* menu = static_cast<CFxUITabletMenuImpl*>(ui.CreateTabletMenu());
    // The "%" marks where each id is put in below.
    const std::string item =
        "<TabletMenuItem><MenuItem><MacroRef MenuMacroID='%'/></MenuItem></TabletMenuItem>";
    std::string xml = "<TabletMenu Rows='2' Columns='3'>";
    // Four items for a grid of 2 by 3. ID_NONE is unknown but still takes up its cell, so ID_SNAP
    // lands at the start of the second row and not in the gap. The last two cells have no item and
    // stay empty.
    for (const char* id : {"ID_LINE", "ID_ORTHO", "ID_NONE", "ID_SNAP"}) {
        std::string one = item;
        one.replace(one.find('%'), 1, id);
        xml += one;
    }
    xml += "</TabletMenu>";
    // The menu does not belong to a group here; the group is passed to look up the definitions.
    // Deleting the menu below releases their uses.
    EXPECT_TRUE(menu->ImportCui(Parse(document, xml), group));
    EXPECT_EQ(menu->GetCell(0, 0), line);
    EXPECT_EQ(menu->GetCell(0, 1), ortho);
    EXPECT_EQ(menu->GetCell(0, 2), nullptr);
    EXPECT_EQ(menu->GetCell(1, 0), snap);
    EXPECT_EQ(menu->GetCell(1, 1), nullptr);
    EXPECT_EQ(menu->GetCell(1, 2), nullptr);
    ui.DeleteTabletMenu(menu);
    EXPECT_EQ(line->GetUseCount(), 0);
}

TEST_F(TabletMenusTest, AMenuJoiningAnotherGroupTakesCopiesOfItsCellsDefinitions) {
    CFxUITabletMenuImpl* menu = Grid(1, 2, line);
    CFxUIGroupImpl* other = AddGroup("Other");
    group->GetTabletMenus()->Remove(menu);
    // Removal from the group released the cells, so one is set again to have a definition of the
    // old group in the menu when it moves.
    menu->SetCell(0, 0, line);
    other->GetTabletMenus()->Add(menu);
    // Changing the group replaces the foreign definition in the cell by one with the same id in
    // the new group. The original loses its use, so the old group can change or delete it without
    // affecting this menu.
    menu->SetGroup(other);
    CFxUIItemDefinition* copy = other->GetItemDefinitions()->Find(CFxString("ID_LINE"));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, line);
    EXPECT_EQ(menu->GetCell(0, 0), copy);
    EXPECT_EQ(line->GetUseCount(), 0);
}

// Takes over the three definitions and ReadGroup from the tablet menu tests; the collections of
// keys are reached through the same group.
class OverrideKeysTest : public TabletMenusTest {};

TEST_F(OverrideKeysTest, FindByKeyGivesTheFirstMatchAndRemoveIsAlwaysTrue) {
    CFxUITempOverrideKeysCollection* keys = group->GetTempOverrideKeys();
    CFxUITempOverrideKey* made[3];
    // The last two keys are equal, so the search has to choose: it gives the one added first, and
    // the other once that has been removed.
    const QKeySequence accelerators[] = {QKeySequence(Qt::Key_F8), QKeySequence(Qt::SHIFT + Qt::Key_F3),
                                         QKeySequence(Qt::SHIFT + Qt::Key_F3)};
    for (int i = 0; i < 3; ++i) {
        made[i] = ui.CreateTempOverrideKey();
        made[i]->SetAccelerator(accelerators[i]);
        EXPECT_TRUE(keys->Add(made[i]));
    }
    EXPECT_FALSE(keys->Add(nullptr));
    EXPECT_EQ(keys->FindByKey(QKeySequence(Qt::SHIFT + Qt::Key_F3)), made[1]);
    EXPECT_EQ(keys->FindByKey(QKeySequence(Qt::Key_F9)), nullptr);
    // This key was not added. Removing it still reports true and leaves the count at three, so the
    // result does not tell whether something was removed.
    CFxUITempOverrideKeyImpl absent;
    EXPECT_TRUE(keys->Remove(&absent));
    EXPECT_EQ(keys->GetCount(), 3);
    EXPECT_TRUE(keys->Remove(made[1]));
    EXPECT_EQ(keys->FindByKey(QKeySequence(Qt::SHIFT + Qt::Key_F3)), made[2]);
    EXPECT_THROW(keys->GetItem(2), OdError);
    // The key was taken out of the collection above, so it is deleted here by hand.
    ui.DeleteTempOverrideKey(made[1]);
}

TEST_F(OverrideKeysTest, ACuiOverrideTakesItsKeyInHexadecimalAndTheExactKeyStates) {
    QDomDocument document;
    CFxUITempOverrideKeyImpl key;
    // Two items have the exact state "down" and the later one replaces the earlier, which gives
    // "^F" of ID_SNAP. "Down" with a capital is ignored, so "^O" does not appear. The unknown
    // ID_NONE leaves the macro for "up" empty, and the import still succeeds.
    EXPECT_TRUE(key.ImportCui(Parse(document, R"(<Override><Name>Snap</Name><Key Code="10"/>
        <Description>Object snap</Description>
        <OverrideItem KeyState="down"><MenuItem><MacroRef MenuMacroID="ID_LINE"/></MenuItem></OverrideItem>
        <OverrideItem KeyState="down"><MenuItem><MacroRef MenuMacroID="ID_SNAP"/></MenuItem></OverrideItem>
        <OverrideItem KeyState="Down"><MenuItem><MacroRef MenuMacroID="ID_ORTHO"/></MenuItem></OverrideItem>
        <OverrideItem KeyState="up"><MenuItem><MacroRef MenuMacroID="ID_NONE"/></MenuItem></OverrideItem>
        </Override>)"),
                              group));
    EXPECT_EQ(key.GetName(), CFxString("Snap"));
    EXPECT_EQ(key.GetDescription(), CFxString("Object snap"));
    // The code "10" is read in base 16, so the key is 16 and not 10.
    EXPECT_EQ(key.GetAccelerator(), QKeySequence(16));
    EXPECT_EQ(key.GetMacroDown(), CFxString("^F"));
    EXPECT_EQ(key.GetMacroUp(), CFxString());
}

TEST_F(OverrideKeysTest, KeysAreWrittenWithEveryAttributeAndObsoleteOnesAreDroppedOnReading) {
    ReadGroup(R"(<group><temp_override_keys>
        <key name="Ortho" description="d" accelerator="Shift+F8" macrodown="^O" macroup="^O"/>
        <key name="Gone" obsolete="TRUE"/><key/></temp_override_keys></group>)");
    // Three elements give two keys: the obsolete one is dropped, and the bare one is kept with an
    // empty name.
    ASSERT_EQ(group->GetTempOverrideKeys()->GetCount(), 2);
    CFxUITempOverrideKey* ortho = group->GetTempOverrideKeys()->GetItem(0);
    EXPECT_EQ(ortho->GetAccelerator(), QKeySequence(Qt::SHIFT + Qt::Key_F8));
    EXPECT_EQ(group->GetTempOverrideKeys()->GetItem(1)->GetName(), CFxString());
    QDomDocument document;
    // The group is written and parsed again, so the checks below look at the XML itself and not at
    // what the reader makes of it.
    const QDomElement key = Parse(document, Written(*group).toStdString())
                                .firstChildElement("group")
                                .firstChildElement("temp_override_keys")
                                .firstChildElement("key");
    const std::pair<const char*, const char*> attributes[] = {{"name", "Ortho"},
                                                              {"description", "d"},
                                                              {"accelerator", "Shift+F8"},
                                                              {"macrodown", "^O"},
                                                              {"macroup", "^O"}};
    // The default "absent" tells an attribute that was left out from one that was written empty.
    for (const auto& attribute : attributes)
        EXPECT_EQ(key.attribute(attribute.first, "absent").toStdString(), attribute.second)
            << attribute.first;
    EXPECT_FALSE(key.hasAttribute("obsolete"));
}

} // namespace
